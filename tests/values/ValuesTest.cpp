#include <ATen/ATen.h>
#include <gtest/gtest.h>
#include <opencv2/core/mat.hpp>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "values/NodeResult.h"
#include "values/QuarnIValue.h"

namespace quarn {
namespace {

QuarnTensor smallTensor() { return QuarnTensor(at::arange(4, at::kFloat).view({1, 1, 2, 2}), orderBchw, colorRaw); }

TEST(QuarnIValueTest, DefaultHoldsNoneAndRefusesToBeATensor) {
    const QuarnIValue value;
    EXPECT_EQ(value.index(), 1);
    EXPECT_TRUE(value.libTorchValue().isNone());
    EXPECT_THROW(value.toTensor(), std::bad_variant_access);
    EXPECT_THROW(value.list(), std::bad_variant_access);
}

TEST(QuarnIValueTest, TextIsCopiedIntoALibTorchString) {
    std::string text = "a prompt";
    const QuarnIValue value(text);
    text[0] = 'X';
    ASSERT_EQ(value.index(), 1);
    ASSERT_TRUE(value.libTorchValue().isString());
    EXPECT_EQ(value.libTorchValue().toStringRef(), "a prompt");
}

TEST(QuarnIValueTest, ConstructorsPickTheirAlternatives) {
    EXPECT_EQ(QuarnIValue(smallTensor()).index(), 0);
    EXPECT_EQ(QuarnIValue(std::uint32_t{1}).index(), 2);
    EXPECT_EQ(QuarnIValue(std::vector<QuarnIValue>{QuarnIValue(), QuarnIValue("x")}).list().size(), 2u);
    EXPECT_EQ(QuarnIValue(std::vector<QuarnTensor>{smallTensor()}).index(), 4);
    EXPECT_EQ(QuarnIValue::fromLibTorch(c10::IValue(2.5)).libTorchValue().toDouble(), 2.5);
}

TEST(QuarnIValueTest, AssigningATensorReplacesAListAndKeepsEveryLabel) {
    QuarnIValue value(std::vector<QuarnIValue>{QuarnIValue("a")});
    QuarnTensor tensor = smallTensor().toDtype(typeFp16);
    tensor.order = orderBhwc;
    tensor.colorFormat = colorBgr;
    value = tensor;
    ASSERT_EQ(value.index(), 0);
    const QuarnTensor back = value.toTensor();
    EXPECT_EQ(back.order, orderBhwc);
    EXPECT_EQ(back.device, deviceCpu);
    EXPECT_EQ(back.dtype, typeFp16);
    EXPECT_EQ(back.colorFormat, colorBgr);
    EXPECT_TRUE(back.tensor.is_same(tensor.tensor));

    // Onto a tensor: replaced in place, labels included.
    QuarnTensor other = smallTensor();
    value = other;
    EXPECT_TRUE(value.toTensor().tensor.is_same(other.tensor));
    EXPECT_EQ(value.toTensor().order, orderBchw);
    EXPECT_EQ(value.toTensor().colorFormat, colorRaw);
}

TEST(NodeResultTest, ACopySharesTheTensorStorage) {
    const NodeResult first(smallTensor());
    const NodeResult second = first;  // NOLINT(performance-unnecessary-copy-initialization)
    ASSERT_EQ(second.index(), nodeResultValueIndex);
    const auto a = std::get<nodeResultValueIndex>(first).toTensor();
    const auto b = std::get<nodeResultValueIndex>(second).toTensor();
    EXPECT_EQ(a.tensor.data_ptr(), b.tensor.data_ptr());
    EXPECT_EQ(NodeResult().index(), nodeResultValueIndex);
    EXPECT_EQ(NodeInput().index(), nodeInputSingleIndex);
}

TEST(UnwrapResultsTest, KeepsTheOrderAndRefusesAMatrixAnywhere) {
    EXPECT_TRUE(unwrapResults({}).empty());

    const auto values = unwrapResults({NodeResult(QuarnIValue("a")), NodeResult(smallTensor())});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].libTorchValue().toStringRef(), "a");
    EXPECT_EQ(values[1].index(), 0);

    for (const auto& first : {NodeResult(smallTensor()), NodeResult(cv::Mat::zeros(2, 2, CV_8U))}) {
        EXPECT_THROW(unwrapResults({first, NodeResult(cv::Mat::ones(2, 2, CV_8U))}), std::bad_variant_access);
    }
}

}  // namespace
}  // namespace quarn
