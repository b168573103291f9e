/*
 * Compares nodes made by the InferenceNode builder with nodes made from hand-written argument
 * lists. Each case is built both ways on one server and checked by argument count first, then by
 * hash, name, sizes and order of the finished nodes.
 */
#include <ATen/ATen.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GraphTestSupport.h"
#include "graph/InferenceNode.h"
#include "graph/InferenceOp.h"
#include "graph/MakeNode.h"

namespace quarn {
namespace {

using NodeList = std::vector<std::shared_ptr<NodeOp>>;

// Each form of the builder against the argument list written out slot by slot: the same node
// (identity and name) and the same count of arguments.
TEST(InferenceNodeTest, EachFormGivesTheArgumentListItStandsFor) {
    const auto server = graphtest::probeServer();
    // The two constants share shape and order, so their ids 1 and 2 keep their hashes apart, and a
    // builder that swapped or dropped an input would give another hash.
    const auto a = graphtest::constantNode(QuarnTensor(at::ones({1, 3, 4, 4}), orderBchw, colorRgb), 1);
    const auto b = graphtest::constantNode(QuarnTensor(at::zeros({1, 3, 4, 4}), orderBchw, colorRgb), 2);
    RunFlags flags;
    flags.writeLogs = true;
    InferenceOptions options;
    options.outputOrder = orderBchw;
    options.seed = 3;
    // Unlike the 4 by 4 inputs, so a form that ignored the given sizes and took them from the
    // first input would be noticed.
    const std::vector<std::int64_t> sizes{1, 3, 8, 8};

    struct Case {
        const char* name;
        InferenceNode built;
        std::vector<OpArgument> written;
    };
    // Slots are positional: seven for a plain node, nine with sizes and order, ten with a method
    // name last. The output index stays in slot 6 even where output() is called after method().
    const Case cases[] = {
        {"plain", InferenceNode("probe", {a, b}, flags, options).server(server),
         {modelNameArgument("probe"), NodeList{a, b}, flags, options, reservedArgument(), server,
          std::int32_t{0}}},
        {"output 1", InferenceNode("probe", {a, b}, flags, options).output(1).server(server),
         {modelNameArgument("probe"), NodeList{a, b}, flags, options, reservedArgument(), server,
          std::int32_t{1}}},
        {"shaped", InferenceNode("probe", {b}, flags, options).shape(sizes, orderBhwc).server(server),
         {modelNameArgument("probe"), NodeList{b}, flags, options, reservedArgument(), server, std::int32_t{0},
          sizes, orderBhwc}},
        {"method",
         InferenceNode("probe", {a, b}, flags, options).method("encode", sizes, orderBchw).output(1).server(server),
         {modelNameArgument("probe"), NodeList{a, b}, flags, options, reservedArgument(), server, std::int32_t{1},
          sizes, orderBchw, textArgument("encode")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.built.arguments().size(), c.written.size());
        const auto built = c.built.make();
        const auto written = makeNode<InferenceOp>(c.written);
        EXPECT_EQ(built->hash(), written->hash());
        EXPECT_EQ(built->name(), written->name());
        EXPECT_EQ(built->sizes(), written->sizes());
        EXPECT_EQ(built->order(), written->order());
    }
}

}  // namespace
}  // namespace quarn
