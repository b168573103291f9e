/*
 * Builds small nodes through makeNode and checks which size lists an order accepts, which trace
 * lines a finished node writes, and what a failed construction throws and logs. The zeros helper
 * fixes device, type and color, so those cases vary in sizes and order alone. Tests that read the
 * log create their LogCapture before the make they check, because the lines in question are
 * written during construction.
 */
#include <gtest/gtest.h>

#include "GraphTestSupport.h"
#include "support/LogCapture.h"
#include "common/LogFormatters.h"
#include "graph/ArithmeticOps.h"
#include "graph/GeneratorOps.h"

namespace quarn {
namespace {

using quarn::testing::LogCapture;

std::shared_ptr<NodeOp> zeros(std::vector<std::int64_t> sizes, DataOrder order) {
    return makeNode<ZerosOp>({std::move(sizes), order, deviceCpu, typeFp32, colorRaw});
}

TEST(MakeNodeTest, SizesMustFitTheOrder) {
    struct Case {
        std::vector<std::int64_t> sizes;
        DataOrder order;
        bool accepted;
    };
    // Acceptance depends on the number of sizes. Three sizes are refused for bchw, which takes
    // four, and an empty list fits orderEmpty but not orderC, which wants one.
    const std::vector<Case> table = {
        {{1, 3, 8}, orderBchw, false}, {{1, 3, 8, 8}, orderBchw, true}, {{}, orderEmpty, true},
        {{1}, orderEmpty, false},      {{4}, orderC, true},             {{}, orderC, false},
        {{2, 4}, orderC, false},       {{8, 8, 3}, orderHwc, true},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(orderName(c.order) + " with " + std::to_string(c.sizes.size()) + " sizes");
        LogCapture log;
        if (c.accepted) {
            EXPECT_NO_THROW(zeros(c.sizes, c.order));
            EXPECT_TRUE(log.has(spdlog::level::trace, "dims match"));
        } else {
            EXPECT_THROW(zeros(c.sizes, c.order), std::exception);
            EXPECT_TRUE(log.has(spdlog::level::err, "dims don't match"));
        }
    }
    // Orders without a dimension count make no node at all.
    EXPECT_THROW(zeros({8, 3}, orderWc), std::invalid_argument);
    EXPECT_THROW(zeros({8}, orderRaw), std::invalid_argument);
}

TEST(MakeNodeTest, TracesTheNewNodesIdentityInOrder) {
    LogCapture log;
    const auto node = zeros({1, 3, 4, 5}, orderBchw);
    const auto lines = log.lines(spdlog::level::trace);
    const std::vector<std::string> expected = {
        "created Zeros", "sizes (1, 3, 4, 5, )", "order bchw", "device 0", fmt::format("hash {}", node->hash()),
        "dims match",    "\n"};
    // Other trace output, such as the hash lines of the arguments, may come in between, so it is
    // filtered out first. Repeats stay in the list, so the comparison checks the order and also
    // that no identity line is written twice.
    std::vector<std::string> identity;
    for (const auto& line : lines)
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) identity.push_back(line);
    EXPECT_EQ(identity, expected);
}

TEST(MakeNodeTest, AFailedConstructionWritesNoIdentity) {
    LogCapture log;
    // Inherits the first-input constructor but has no input: fails while it is still a base node.
    EXPECT_THROW(makeNode<AddOp>({1.0, 2.0}), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err,
                        "could not get op to evaluate for input op. Did you forget to set input? base"));
    EXPECT_FALSE(log.has(spdlog::level::trace, "created Add"));
    // A missing argument of a generator fails in its getter.
    EXPECT_THROW(makeNode<OnesOp>({std::vector<std::int64_t>{1}}), std::out_of_range);
    // Position 0 holds an integer where the size list belongs, so this fails on the kind held
    // there and not on the missing trailing arguments.
    EXPECT_THROW(makeNode<OnesOp>({1, orderC, deviceCpu}), std::bad_variant_access);
}

TEST(MakeNodeTest, FirstInputDescriptionIsInheritedAndChecked) {
    const auto source = zeros({1, 3, 4, 5}, orderBchw);
    const auto sum = makeNode<SumOp>({source, std::vector<std::int64_t>{1}, false});
    // The sum runs over dimension 1 and drops it, yet the node repeats its input's four sizes.
    // Height and width are therefore positions 2 and 3 of the input, 4 and 5.
    EXPECT_EQ(sum->sizes(), (std::vector<std::int64_t>{1, 3, 4, 5}));
    EXPECT_EQ(sum->order(), orderBchw);
    EXPECT_EQ(sum->height(), 4);
    EXPECT_EQ(sum->width(), 5);
    // A node whose order has no height fails as the dimension query does.
    EXPECT_THROW(zeros({}, orderEmpty)->height(), std::invalid_argument);
    EXPECT_THROW(zeros({5}, orderW)->width(), std::invalid_argument);
}

}  // namespace
}  // namespace quarn
