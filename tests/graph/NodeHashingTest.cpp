/*
 * Pins down how a node's hash is built from its name and its arguments, with a byte rule for each
 * argument kind. The table test makes each case twice and expects equal hashes, then changes one
 * argument at a time and expects a different one. Other tests replay the rule by hand: they feed a
 * HashState with the node's name and then the arguments in order, and compare NodeHash::of with
 * the node's hash. The hash is computed while makeNode runs, so an argument that cannot be hashed
 * makes the construction throw, not a later call of hash().
 */
#include <ATen/ATen.h>
#include <ATen/TensorIndexing.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "GraphTestSupport.h"
#include "support/LogCapture.h"
#include "graph/ArithmeticOps.h"
#include "graph/GeneratorOps.h"
#include "graph/InferenceOp.h"
#include "graph/LayoutOps.h"
#include "model/ModelServer.h"

namespace quarn {
namespace {

using namespace at::indexing;
using quarn::testing::LogCapture;
using graphtest::randNode;
using Maker = std::function<std::shared_ptr<NodeOp>(std::vector<OpArgument>)>;

// Wraps makeNode for one op type in a plain callable, so that ops of different types fit into one
// table and are made the same way.
template <class Op>
Maker maker() {
    return [](std::vector<OpArgument> args) { return makeNode<Op>(std::move(args)); };
}

// Two calls with one seed must give nodes with equal hashes, although they are separate objects.
// The table test relies on this when it builds the same arguments again.
std::shared_ptr<NodeOp> input(std::int32_t seed) { return randNode({1, 3, 4, 4}, seed); }

// Gives a different order with the same number of dimensions, so that the sizes beside it still
// fit: {1, 48} is valid under orderBc and under orderHw. The default suits orders with four
// dimensions; a case whose sizes must fit an order of another length needs its own branch.
DataOrder otherOrder(DataOrder order) {
    switch (order) {
        case orderBchw: return orderBhwc;
        case orderHwc: return orderChw;
        case orderBc: return orderHw;
        default: return orderBchw;
    }
}

// The same kind of argument with another value that still makes a valid node.
OpArgument changed(const OpArgument& argument) {
    switch (argumentIndex(argument)) {
        // Adding one keeps the cases constructible: the arange from 0 to 5 becomes 1 to 5 or 0 to
        // 6, and the cat dimension 1 becomes 2. The changed nodes are made and hashed but not
        // evaluated.
        case argInt: return std::get<argInt>(argument) + 1;
        case argOrder: return otherOrder(std::get<argOrder>(argument));
        case argDevice: return std::get<argDevice>(argument) == deviceCpu ? deviceCuda : deviceCpu;
        case argTensorType: return std::get<argTensorType>(argument) == typeFp32 ? typeFp16 : typeFp32;
        // Argb turns into bgra and every other format into bgr. A case that already holds colorBgr
        // would get its own value back and fail the inequality, so the table has to use other
        // formats.
        case argColor: return std::get<argColor>(argument) == colorArgb ? colorBgra : colorBgr;
        case argNode: return input(999);
        case argFloat: return std::get<argFloat>(argument) + 0.25f;
        case argDouble: return std::get<argDouble>(argument) + 0.25;
        case argBool: return !std::get<argBool>(argument);
        case argInt64List: {
            auto list = std::get<argInt64List>(argument);
            // Changing the last element keeps the length, which has to fit the order: {1, 3, 4, 5}
            // becomes {1, 3, 4, 6}. The list must not be empty, since back() has no element to
            // return then.
            list.back() += 1;
            return list;
        }
        case argTriple: {
            auto triple = std::get<argTriple>(argument);
            triple[0] += 1.0;
            return triple;
        }
        case argIndices: {
            auto indices = std::get<argIndices>(argument).indices;
            // The last index must be a slice; Slice(1, 3) becomes Slice(1, 4), which still lies
            // within the input's size of 4. The new Slice is complete before the assignment
            // replaces the element that this reference points to.
            const auto& last = indices.back().slice();
            indices.back() = Slice(last.start(), last.stop() + 1);
            return TensorIndexList(indices);
        }
        // Whatever mode the case holds becomes bicubic, so a case that starts with interpBicubic
        // would not change at all.
        case argInterpolation: return interpBicubic;
        case argNodeList: {
            auto list = std::get<argNodeList>(argument);
            // This changes the list just when reversing it puts a different node somewhere, so a
            // case needs at least two nodes with different hashes, as input(1) and input(2) have.
            std::reverse(list.begin(), list.end());  // the same nodes in another order
            return list;
        }
        case argOptions: {
            auto options = std::get<argOptions>(argument);
            options.seed += 1;
            return options;
        }
        case argRunFlags: {
            auto flags = std::get<argRunFlags>(argument);
            flags.writeLogs = !flags.writeLogs;
            return flags;
        }
        // A model name counts by the hash that the server gives for it, so the probe server must
        // report another hash for this name than for "probe".
        case argModelName: return modelNameArgument("probe two");
        case argText: return textArgument(std::get<argText>(argument) + "x");
        // ADD_FAILURE records the failure without leaving the function, so the argument goes back
        // unchanged. A kind newly added to the table needs a branch above.
        default: ADD_FAILURE() << "no change for kind " << argumentIndex(argument); return argument;
    }
}

// One row of the table. Building the arguments and making the node are separate steps, so that the
// test can replace one argument between them.
struct HashCase {
    const char* name;
    std::function<std::vector<OpArgument>()> args;  // fresh input nodes on every call
    Maker make;
};

class NodeHashTableTest : public ::testing::Test {
protected:
    // Kept in the fixture because both inference cases put it into their argument lists; a model
    // name cannot be hashed without a server among the arguments.
    std::shared_ptr<ModelServer> server = graphtest::probeServer();

    InferenceOptions bchwOptions() const {
        InferenceOptions options;
        options.outputOrder = orderBchw;
        return options;
    }

    // Gives one row for each op and argument form to be checked. Rows of the same op, such as the
    // two for AddOp, must differ in their arguments, because the test wants a distinct hash for
    // each row. Every argument kind used here needs a branch in changed() unless the test skips
    // that kind.
    std::vector<HashCase> cases() {
        const auto indices = [] { return TensorIndexList({Slice(), 0, Slice(1, 3)}); };
        return {
            {"Add", [] { return std::vector<OpArgument>{input(1), input(2)}; }, maker<AddOp>()},
            {"Add float", [] { return std::vector<OpArgument>{input(1), 0.5f}; }, maker<AddOp>()},
            {"Div", [] { return std::vector<OpArgument>{input(1), 2.0}; }, maker<DivOp>()},
            {"mul", [] { return std::vector<OpArgument>{input(1), input(2)}; }, maker<MulOp>()},
            {"FMod", [] { return std::vector<OpArgument>{input(1), 0.5}; }, maker<FModOp>()},
            {"Sin", [] { return std::vector<OpArgument>{input(1)}; }, maker<SinOp>()},
            {"Sum", [] { return std::vector<OpArgument>{input(1), std::vector<std::int64_t>{1}, false}; }, maker<SumOp>()},
            {"Clamp", [] { return std::vector<OpArgument>{input(1), 0.0, 1.0}; }, maker<ClampOp>()},
            {"Norm", [] { return std::vector<OpArgument>{input(1)}; }, maker<NormOp>()},
            {"NormPred", [] { return std::vector<OpArgument>{input(1), -1.0, 1.0, input(2), 1.0}; }, maker<NormPredOp>()},
            {"Ones", [] { return std::vector<OpArgument>{std::vector<std::int64_t>{1, 3, 4, 5}, orderBchw, deviceCpu, typeFp32, colorRgb}; }, maker<OnesOp>()},
            {"Zeros", [] { return std::vector<OpArgument>{std::vector<std::int64_t>{1, 3, 4, 5}, orderBchw, deviceCpu, typeFp32, colorRgb}; }, maker<ZerosOp>()},
            {"Rand", [] { return std::vector<OpArgument>{std::vector<std::int64_t>{1, 3, 4, 5}, orderBchw, deviceCpu, typeFp32, colorRgb, 3}; }, maker<RandOp>()},
            {"Arange", [] { return std::vector<OpArgument>{0, 5, deviceCpu, typeFp32}; }, maker<ArangeOp>()},
            {"FromNumber", [] { return std::vector<OpArgument>{2.5, deviceCpu}; }, maker<FromNumberOp>()},
            {"FromTextOp", [] { return std::vector<OpArgument>{textArgument("hi")}; }, maker<FromTextOp>()},
            {"Cat", [] { return std::vector<OpArgument>{std::vector<std::shared_ptr<NodeOp>>{input(1), input(2)}, 1, colorRgb}; }, maker<CatOp>()},
            {"EnsureOrder", [] { return std::vector<OpArgument>{input(1), orderHwc}; }, maker<EnsureOrderOp>()},
            {"Index", [] { return std::vector<OpArgument>{input(1), TensorIndexList({Slice(), Slice(), Slice(1, 3)}), colorRgb}; }, maker<IndexOp>()},
            {"IndexPut", [&] { return std::vector<OpArgument>{input(1), indices(), 0.7}; }, maker<IndexPutOp>()},
            {"interpolate2D", [] { return std::vector<OpArgument>{input(1), 16, 12, interpBilinear, false, true}; }, maker<Interpolate2DOp>()},
            {"Repeat", [] { return std::vector<OpArgument>{input(1), std::vector<std::int64_t>{1, 1, 2, 2}, colorRgb}; }, maker<RepeatOp>()},
            {"ToColor", [] { return std::vector<OpArgument>{input(1), colorArgb, std::array<double, 3>{100, 50, 110}}; }, maker<ToColorOp>()},
            {"View", [] { return std::vector<OpArgument>{input(1), std::vector<std::int64_t>{1, 48}, orderBc, colorRgb}; }, maker<ViewOp>()},
            {"Inference", [this] { return std::vector<OpArgument>{modelNameArgument("probe"), std::vector<std::shared_ptr<NodeOp>>{input(1), input(2)}, RunFlags{}, bchwOptions(), reservedArgument(), server, 0}; }, maker<InferenceOp>()},
            {"Inference method", [this] { return std::vector<OpArgument>{modelNameArgument("probe"), std::vector<std::shared_ptr<NodeOp>>{input(1), input(2)}, RunFlags{}, bchwOptions(), reservedArgument(), server, 0, std::vector<std::int64_t>{1, 3, 4, 4}, orderBchw, textArgument("encode")}; }, maker<InferenceOp>()},
        };
    }
};

TEST_F(NodeHashTableTest, EqualGraphsHashEqualAndEveryArgumentCounts) {
    // Holds the lanes of the hashes met so far. They are copied into vectors because a std::set
    // needs an ordering, which vectors have; insert then reports false for a hash that is already
    // there.
    std::set<std::vector<std::int64_t>> seen;
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto first = c.make(c.args());
        const auto second = c.make(c.args());
        // Compares the pointers: equal hashes prove something about the content just when these
        // are two separate nodes.
        ASSERT_NE(first, second);
        const NodeHash hash = first->hash();
        EXPECT_EQ(second->hash(), hash);
        // The node's name is part of its identity: no two cases share a hash.
        EXPECT_TRUE(seen.insert({hash.lanes.begin(), hash.lanes.end()}).second);

        // This list serves to count the positions and to read their kinds. The list that gets
        // changed is built anew in the loop.
        const auto args = c.args();
        for (std::size_t position = 0; position < args.size(); ++position) {
            const auto kind = argumentIndex(args[position]);
            if (kind == argModelServer || kind == argReserved) continue;  // not part of the identity
            SCOPED_TRACE("argument " + std::to_string(position));
            // Starting from fresh arguments keeps the changes from adding up, so the new node
            // differs from the first one in exactly this position. If the hashes were equal, the
            // argument would not count.
            auto other = c.args();
            other[position] = changed(other[position]);
            EXPECT_NE(c.make(std::move(other))->hash(), hash);
        }
    }
}

TEST(NodeHashTest, FollowsTheByteRulesOfEachArgumentKind) {
    const auto ones = makeNode<OnesOp>({std::vector<std::int64_t>{1, 3, 4, 5}, orderBchw, deviceCpu, typeFp32, colorRgb});
    HashState expected;
    hashString("Ones", expected);
    // Each size is fed as eight bytes, 32 bytes for these four. The braces hold ints, and the type
    // of the loop variable is what widens them before their bytes are taken.
    for (const std::int64_t size : {1, 3, 4, 5}) hashBytes(&size, 8, expected);
    // These are orderBchw, deviceCpu, typeFp32 and colorRgb in argument order, four bytes each.
    // Renumbering one of these enumerators would change the hash and break this expectation.
    for (const std::int32_t value : {0, 0, 3, 1}) hashBytes(&value, 4, expected);
    EXPECT_EQ(ones->hash(), NodeHash::of(expected));

    // An input counts by its own hash; a bool is one byte, a float four.
    const auto sum = makeNode<SumOp>({ones, std::vector<std::int64_t>{}, true});
    HashState sumState;
    hashString("Sum", sumState);
    hashNodeHash(ones->hash(), sumState);
    // The empty dimension list between the input and this flag adds no bytes, not even a length,
    // so the flag follows the input's hash directly.
    const bool keep = true;
    hashBytes(&keep, 1, sumState);
    EXPECT_EQ(sum->hash(), NodeHash::of(sumState));
}

TEST(NodeHashTest, NeitherTheAlternativeNorTheListLengthsAreFed) {
    const auto text = [] { return textArgument("t"); };
    // The integer 1 and orderBhwc feed the same four bytes, and nothing marks which kind they came
    // from, so the two nodes share a hash.
    EXPECT_EQ(makeNode<FromTextOp>({text(), 1})->hash(), makeNode<FromTextOp>({text(), orderBhwc})->hash());
    // Both pairs of lists feed 1, 2, 3 as eight bytes each, 24 in all. Where the first list ends
    // leaves no trace in the hash.
    EXPECT_EQ(makeNode<FromTextOp>({text(), std::vector<std::int64_t>{1, 2}, std::vector<std::int64_t>{3}})->hash(),
              makeNode<FromTextOp>({text(), std::vector<std::int64_t>{1}, std::vector<std::int64_t>{2, 3}})->hash());
}

TEST(NodeHashTest, IsComputedOnceWhenTheNodeIsMade) {
    LogCapture log;
    const auto node = makeNode<FromNumberOp>({2.5, deviceCpu});
    // Type 7 is the double and type 2 the device, the two arguments of this node. A count of one
    // for each shows that making the node hashes every argument a single time.
    EXPECT_EQ(log.count(spdlog::level::trace, "hash for type 7"), 1u);
    EXPECT_EQ(log.count(spdlog::level::trace, "hash for type 2"), 1u);
    // Drops the lines written during construction, so that the count below covers the calls of
    // hash() alone.
    log.clear();
    const NodeHash first = node->hash();
    EXPECT_EQ(node->hash(), first);
    EXPECT_EQ(log.count(spdlog::level::trace, "hash for type 7"), 0u);
}

TEST(NodeHashTest, EveryOtherKindFeedsTheBytesOfItsRule) {
    const auto server = graphtest::probeServer();
    NodeHash probe;
    // Asks the server for the model's hash up front; the model name row of the table feeds this
    // value as its expectation.
    server->modelHash(probe, "probe");
    InferenceOptions options;
    options.seed = 5;
    RunFlags flags;
    flags.writeLogs = true;
    // Makes a feed that hashes the value as it lies in memory. The type passed in decides the
    // length: 0.5f gives four bytes and 0.5 gives eight, so the literals in the table must have
    // the exact type.
    const auto bytes = [](auto value) {
        return [value](HashState& state) { hashBytes(&value, sizeof(value), state); };
    };
    struct Case {
        const char* name;
        OpArgument argument;
        std::function<void(HashState&)> feed;
    };
    // Each row pairs an argument with the bytes it should add. The numbered rows pick their
    // alternative by index instead of by the value's type. Three of them feed something other than
    // what they hold: the byte 200 goes in as the float 200.0, the 64-bit value as its low half
    // 0x55667788, and the pair {1, 2} as 2 and then 1.
    const std::vector<Case> table = {
        {"float", 0.5f, bytes(0.5f)},
        {"double", 0.5, bytes(0.5)},
        {"three doubles", std::array<double, 3>{1, 2, 3}, [](HashState& s) {
             for (const double v : {1.0, 2.0, 3.0}) hashBytes(&v, 8, s);
         }},
        {"interpolation", interpBicubic, bytes(static_cast<std::int32_t>(interpBicubic))},
        {"options", options, [&](HashState& s) { hashOptions(options, s); }},
        {"run flags", flags, [&](HashState& s) { hashRunFlags(flags, s); }},
        // The model's own hash stands for the name; the name's bytes are not fed.
        {"model name", modelNameArgument("probe"), [&](HashState& s) { hashNodeHash(probe, s); }},
        {"text", textArgument("abc"), [](HashState& s) { hashString("abc", s); }},
        {"reserved", reservedArgument(), [](HashState&) {}},
        {"9", OpArgument(std::in_place_index<argUnused9>, 7u), bytes(7u)},
        {"13", OpArgument(std::in_place_index<argUnused13>, 8u), bytes(8u)},
        {"16", OpArgument(std::in_place_index<argUnused16>, 9u), bytes(9u)},
        {"23 as a float", OpArgument(std::in_place_index<argUnused23>, std::uint8_t{200}), bytes(200.0f)},
        {"25 low half", OpArgument(std::in_place_index<argUnused25>, std::int64_t{0x1122334455667788}),
         bytes(std::uint32_t{0x55667788})},
        {"26 second first", OpArgument(std::in_place_index<argUnused26>, std::pair<std::uint32_t, std::uint32_t>{1, 2}),
         [](HashState& s) {
             for (const std::uint32_t v : {2u, 1u}) hashBytes(&v, 4, s);
         }},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        // The model server at the end feeds nothing.
        const auto node = makeNode<FromTextOp>({textArgument("t"), c.argument, server});
        // Replays the node's hash in the order it was built: the name, the text at position 0,
        // then the bytes of the row's argument. An argument fed in another order would give
        // another hash.
        HashState expected;
        hashString("FromTextOp", expected);
        hashString("t", expected);
        c.feed(expected);
        EXPECT_EQ(node->hash(), NodeHash::of(expected));
    }
}

TEST(NodeHashTest, KindsWithoutARuleCannotBeMade) {
    const std::vector<std::pair<OpArgument, const char*>> table = {
        {OpArgument(at::ones({1})), "17"},
        {OpArgument(std::in_place_index<argUnused18>, std::int64_t{1}), "18"},
    };
    for (const auto& [argument, index] : table) {
        SCOPED_TRACE(index);
        LogCapture log;
        EXPECT_THROW(makeNode<FromTextOp>({textArgument("t"), argument}), std::exception);
        EXPECT_TRUE(log.has(spdlog::level::err, index));
        EXPECT_TRUE(log.has(spdlog::level::err, "type not known"));
        // A node's hash line comes before "dims match" in its trace, so the absence of this line
        // shows that the construction stopped before the size check.
        EXPECT_FALSE(log.has(spdlog::level::trace, "dims match"));
    }
}

TEST(NodeHashTest, AModelNameNeedsAModelServer) {
    LogCapture log;
    // The name is hashed through the server found in the same argument list. In the table of byte
    // rules the server stands after the name, so it need not come first.
    EXPECT_THROW(makeNode<FromTextOp>({textArgument("t"), modelNameArgument("probe")}), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "no model server passed"));
    // A server argument that is present but null is refused as well, not called.
    const std::shared_ptr<ModelServer> none;
    EXPECT_THROW(makeNode<FromTextOp>({textArgument("t"), modelNameArgument("probe"), none}), std::exception);
}

TEST(NodeHashTest, AMissingInputNodeIsRefusedNotFollowed) {
    LogCapture log;
    // The null node is passed in three places: as the first input, inside a node list, and as an
    // extra argument that FromTextOp does not read when it is made.
    const std::shared_ptr<NodeOp> missing;
    EXPECT_THROW(makeNode<SinOp>({missing}), std::exception);
    EXPECT_THROW(makeNode<CatOp>({std::vector<std::shared_ptr<NodeOp>>{missing}, 1, colorKeep}), std::exception);
    EXPECT_THROW(makeNode<FromTextOp>({textArgument("t"), missing}), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "input node is missing"));
}

}  // namespace
}  // namespace quarn
