// Memory-order conversion, checked against the layout column of each order.
#include <gtest/gtest.h>

#include <string>

#include "TensorTestSupport.h"

namespace quarn {
namespace {

using testing::expectFailureLogged;
using testing::expectInvalid;
using testing::LogCapture;
using testing::sizesOf;

struct Layout {
    DataOrder order;
    std::string letters;  // outermost to innermost
};

const std::vector<Layout> convertible = {
    {orderBchw, "bchw"}, {orderBhwc, "bhwc"}, {orderBwhc, "bwhc"}, {orderChw, "chw"}, {orderHwc, "hwc"},
    {orderHw, "hw"},     {orderBc, "bc"},     {orderBhw, "bhw"},   {orderBch, "bch"}, {orderCh, "ch"},
};

// A "bchw" reference whose extents are 1 where the layout lacks the letter.
at::Tensor reference(const std::string& letters) {
    const auto extent = [&](char letter, std::int64_t size) {
        return letters.find(letter) == std::string::npos ? 1 : size;
    };
    const std::int64_t b = extent('b', 2), c = extent('c', 3), h = extent('h', 4), w = extent('w', 5);
    return at::arange(b * c * h * w, at::kFloat).view({b, c, h, w});
}

TEST(ConvertOrder, EveryOrderMatchesItsLayoutAndComesBack) {
    for (const auto& layout : convertible) {
        SCOPED_TRACE(layout.letters);
        const at::Tensor ref = reference(layout.letters);
        const QuarnTensor source(ref, orderBchw, colorLab);
        const QuarnTensor converted = source.convertOrder(layout.order);
        EXPECT_EQ(converted.order, layout.order);
        EXPECT_EQ(converted.colorFormat, colorLab);
        EXPECT_EQ(converted.dtype, typeFp32);
        ASSERT_EQ(converted.tensor.dim(), static_cast<std::int64_t>(layout.letters.size()));

        // Every element sits where the layout says.
        const auto lookup = [&](std::int64_t b, std::int64_t c, std::int64_t h, std::int64_t w) {
            std::vector<at::indexing::TensorIndex> index;
            for (const char letter : layout.letters)
                index.emplace_back(letter == 'b' ? b : letter == 'c' ? c : letter == 'h' ? h : w);
            return converted.tensor.index(index).item<float>();
        };
        for (std::int64_t b = 0; b < ref.size(0); ++b)
            for (std::int64_t c = 0; c < ref.size(1); ++c)
                for (std::int64_t h = 0; h < ref.size(2); ++h)
                    for (std::int64_t w = 0; w < ref.size(3); ++w)
                        ASSERT_EQ(lookup(b, c, h, w), ref[b][c][h][w].item<float>());

        const QuarnTensor back = converted.convertOrder(orderBchw);
        EXPECT_EQ(back.order, orderBchw);
        EXPECT_TRUE(back.tensor.equal(ref));
        // The predicted sizes agree with the conversion ("hw" has no prediction).
        if (layout.order != orderHw) {
            EXPECT_EQ(sizesToOrder(sizesOf(source), orderBchw, layout.order), sizesOf(converted));
        }
    }
}

TEST(ConvertOrder, ChannelsOnlyOrderConvertsFromButNotTo) {
    const QuarnTensor c(at::arange(5, at::kFloat), orderC, colorRaw);
    const QuarnTensor bchw = c.convertOrder(orderBchw);
    EXPECT_EQ(sizesOf(bchw), (std::vector<std::int64_t>{1, 5, 1, 1}));
    expectInvalid([&] { bchw.convertOrder(orderC); }, "not implemented back order");
}

TEST(ConvertOrder, HwcRoundTripKeepsValues) {
    const QuarnTensor hwc(at::rand({4, 6, 3}), orderHwc, colorRgb);
    const QuarnTensor bchw = hwc.convertOrder(orderBchw);
    EXPECT_EQ(sizesOf(bchw), (std::vector<std::int64_t>{1, 3, 4, 6}));
    const QuarnTensor back = bchw.convertOrder(orderHwc);
    EXPECT_EQ(sizesOf(back), (std::vector<std::int64_t>{4, 6, 3}));
    EXPECT_TRUE(back.tensor.equal(hwc.tensor));
}

TEST(ConvertOrder, SqueezesOnlyDimensionsOfOne) {
    const QuarnTensor batch2(at::zeros({2, 3, 4, 5}), orderBchw, colorRgb);
    const QuarnTensor chw = batch2.convertOrder(orderChw);
    EXPECT_EQ(chw.order, orderChw);
    EXPECT_EQ(sizesOf(chw), (std::vector<std::int64_t>{2, 3, 4, 5}));

    const QuarnTensor oneChannel(at::zeros({2, 1, 4, 5}), orderBchw, colorGray);
    EXPECT_EQ(sizesOf(oneChannel.convertOrder(orderBhw)), (std::vector<std::int64_t>{2, 4, 5}));
    expectFailureLogged([&] { batch2.convertOrder(orderBhw); }, "dim 1 wrong");
}

TEST(ConvertOrder, UnsupportedOrdersAreRefused) {
    const QuarnTensor bchw(at::zeros({1, 1, 2, 2}), orderBchw, colorRaw);
    for (const auto order : {orderNonInit, orderWc, orderW, orderC, orderEmpty, orderRaw, static_cast<DataOrder>(30)})
        expectInvalid([&] { bchw.convertOrder(order); }, "not implemented back order");
    for (const auto order : {orderNonInit, orderWc, orderW, orderEmpty, orderRaw, static_cast<DataOrder>(30)})
        expectInvalid([&] { QuarnTensor(at::zeros({2, 2}), order, colorRaw).convertOrder(orderBchw); },
                      "order is not implemented");
}

TEST(ConvertOrder, SameOrderIsASilentCopy) {
    const QuarnTensor t(at::zeros({4, 6, 3}), orderHwc, colorBgr);
    LogCapture log;
    const QuarnTensor same = t.convertOrder(orderHwc);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tensorDataPtr(same), tensorDataPtr(t));
    EXPECT_EQ(same.order, orderHwc);
    EXPECT_EQ(same.colorFormat, colorBgr);

    t.convertOrder(orderBchw);
    EXPECT_TRUE(log.has(spdlog::level::trace, "convert order 4 to 0"));
    EXPECT_TRUE(log.has(spdlog::level::trace, "current sizes (4, 6, 3, )"));
    EXPECT_TRUE(log.has(spdlog::level::trace, "new sizes (1, 3, 4, 6, )"));
}

TEST(ConvertOrder, LeavesTheReceiverUnchanged) {
    const QuarnTensor t(at::zeros({1, 4, 6, 3}), orderBhwc, colorRgb);
    const QuarnTensor converted = t.convertOrder(orderBchw);
    EXPECT_EQ(t.order, orderBhwc);
    EXPECT_EQ(sizesOf(t), (std::vector<std::int64_t>{1, 4, 6, 3}));
    EXPECT_EQ(sizesOf(converted), (std::vector<std::int64_t>{1, 3, 4, 6}));
}

}  // namespace
}  // namespace quarn
