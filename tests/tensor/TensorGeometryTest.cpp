// Flips, border extension, padding, resampling and the jitter frame.
#include <gtest/gtest.h>

#include "TensorTestSupport.h"

namespace quarn {
namespace {

using testing::expectFailureLogged;
using testing::floats;
using testing::LogCapture;
using testing::sizesOf;
using testing::valuesOf;

// One row of columns a, b, c, d = 1, 2, 3, 4.
QuarnTensor row4() { return floats({1, 2, 3, 4}, {1, 1, 1, 4}, orderBchw, colorGray); }
// One column of rows 1, 2, 3, 4.
QuarnTensor column4() { return floats({1, 2, 3, 4}, {1, 1, 4, 1}, orderBchw, colorGray); }

TEST(TensorFlip, FlipsWidthOrHeightInTheReceiversOrder) {
    // 2 x 3 grey image in "hwc".
    const QuarnTensor hwc = floats({1, 2, 3, 4, 5, 6}, {2, 3, 1}, orderHwc, colorGray);
    // The rows are 1 2 3 and 4 5 6. fliplr reverses within each row, while flipud swaps the rows
    // and keeps the columns.
    EXPECT_EQ(valuesOf(hwc.fliplr()), (std::vector<float>{3, 2, 1, 6, 5, 4}));
    EXPECT_EQ(valuesOf(hwc.flipud()), (std::vector<float>{4, 5, 6, 1, 2, 3}));
    EXPECT_EQ(hwc.fliplr().order, orderHwc);

    const QuarnTensor bchw = hwc.convertOrder(orderBchw);
    // Width is dimension 3 here and was dimension 1 before, so the same values show that the flip
    // finds its dimension through the order label.
    const QuarnTensor flipped = bchw.fliplr();
    EXPECT_EQ(flipped.order, orderBchw);
    EXPECT_EQ(sizesOf(flipped), (std::vector<std::int64_t>{1, 1, 2, 3}));
    EXPECT_EQ(valuesOf(flipped), (std::vector<float>{3, 2, 1, 6, 5, 4}));
}

// The flips as they were worked out before, through "hwc" (a batch of 1 only): the oracle.
at::Tensor flippedThroughHwc(const QuarnTensor& t, bool leftRight) {
    // LibTorch's fliplr reverses dimension 1 and its flipud dimension 0. Those are width and
    // height only in "hwc", which is why the oracle converts first and converts back at the end.
    const QuarnTensor hwc = t.convertOrder(orderHwc);
    QuarnTensor flipped = hwc;
    flipped.tensor = leftRight ? hwc.tensor.fliplr() : hwc.tensor.flipud();
    return flipped.convertOrder(t.order).tensor;
}

TEST(TensorFlip, ABatchOfOneFlipsAsThroughHwc) {
    const at::Tensor pixels = at::rand({1, 3, 5, 7}, at::kFloat);
    for (DataOrder order : {orderBchw, orderBhwc, orderChw, orderHwc, orderHw}) {
        SCOPED_TRACE(static_cast<int>(order));
        // "hw" has no channel dimension, so for that order the pixels are cut down to one channel
        // before the conversion.
        const QuarnTensor bchw(order == orderHw ? pixels.narrow(1, 0, 1) : pixels, orderBchw, colorRgb);
        const QuarnTensor t = bchw.convertOrder(order);
        for (bool leftRight : {true, false}) {
            const QuarnTensor flipped = leftRight ? t.fliplr() : t.flipud();
            EXPECT_EQ(flipped.order, order);
            EXPECT_TRUE(at::equal(flipped.tensor, flippedThroughHwc(t, leftRight)));
        }
    }
}

TEST(TensorFlip, EveryItemOfABatchFlipsAlone) {
    const QuarnTensor batch(at::rand({3, 2, 4, 5}, at::kFloat), orderBchw, colorRgb);
    for (DataOrder order : {orderBchw, orderBhwc}) {
        const QuarnTensor t = batch.convertOrder(order);
        for (bool leftRight : {true, false}) {
            // The flip runs in the order under test. The result then goes back to "bchw" so that
            // the items can be cut out along dimension 0.
            const QuarnTensor flipped = (leftRight ? t.fliplr() : t.flipud()).convertOrder(orderBchw);
            // A fatal check, because the narrow calls below would throw on a result with fewer
            // items.
            ASSERT_EQ(sizesOf(flipped), sizesOf(batch));
            for (std::int64_t k = 0; k < 3; ++k) {
                const QuarnTensor item(batch.tensor.narrow(0, k, 1), orderBchw, colorRgb);
                const QuarnTensor alone = leftRight ? item.fliplr() : item.flipud();
                EXPECT_TRUE(at::equal(flipped.tensor.narrow(0, k, 1), alone.tensor)) << "item " << k;
            }
        }
    }
}

TEST(TensorMirrorExtend, SidesAndAmounts) {
    struct Row {
        QuarnTensor (*input)();
        std::int32_t side, amount;
        std::vector<std::int64_t> sizes;
        std::vector<float> values;
    };
    // Sides 0, 1, 2 and 3 are left, top, right and bottom. The border repeats the edge pixel: 1 2
    // 3 4 extended on the left by 2 starts 2 1 1 2, where padReflect would start 3 2 1 2. An
    // unknown side or an amount of 0 or less returns the image unchanged. Extending on the left by
    // 6 first gives 4 3 2 1 1 2 3 4 and then mirrors its first two columns to 3 4 in front.
    const std::vector<Row> table = {
        {&row4, 0, 2, {1, 1, 1, 6}, {2, 1, 1, 2, 3, 4}},
        {&row4, 2, 2, {1, 1, 1, 6}, {1, 2, 3, 4, 4, 3}},
        {&row4, 0, 4, {1, 1, 1, 8}, {4, 3, 2, 1, 1, 2, 3, 4}},
        {&column4, 1, 1, {1, 1, 5, 1}, {1, 1, 2, 3, 4}},
        {&column4, 3, 3, {1, 1, 7, 1}, {1, 2, 3, 4, 4, 3, 2}},
        {&row4, 5, 2, {1, 1, 1, 4}, {1, 2, 3, 4}},
        {&row4, -1, 2, {1, 1, 1, 4}, {1, 2, 3, 4}},
        {&row4, 1, 1, {1, 1, 2, 4}, {1, 2, 3, 4, 1, 2, 3, 4}},
        {&row4, 2, 0, {1, 1, 1, 4}, {1, 2, 3, 4}},
        {&row4, 2, -2, {1, 1, 1, 4}, {1, 2, 3, 4}},
        // Longer than the image: the extended image is mirrored again.
        {&row4, 0, 6, {1, 1, 1, 10}, {3, 4, 4, 3, 2, 1, 1, 2, 3, 4}},
        {&row4, 2, 9, {1, 1, 1, 13}, {1, 2, 3, 4, 4, 3, 2, 1, 1, 2, 3, 4, 4}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE("side " + std::to_string(row.side) + " by " + std::to_string(row.amount));
        const QuarnTensor result = row.input().mirrorExtend(row.side, row.amount);
        EXPECT_EQ(sizesOf(result), row.sizes);
        EXPECT_EQ(valuesOf(result), row.values);
        EXPECT_EQ(result.colorFormat, colorGray);
    }
}

TEST(TensorMirrorExtend, EveryItemOfABatchExtendsAlone) {
    const QuarnTensor batch(at::rand({3, 2, 4, 5}, at::kFloat), orderBchw, colorRgb);
    for (std::int32_t side = 0; side < 4; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        // 6 is more than the height of 4 and the width of 5, so the repeated mirroring is also
        // checked for every item of the batch.
        const QuarnTensor extended = batch.mirrorExtend(side, 6);
        for (std::int64_t k = 0; k < 3; ++k) {
            const QuarnTensor item(batch.tensor.narrow(0, k, 1), orderBchw, colorRgb);
            EXPECT_TRUE(at::equal(extended.tensor.narrow(0, k, 1), item.mirrorExtend(side, 6).tensor)) << "item " << k;
        }
    }
}

TEST(TensorMirrorExtend, ReturnsTheReceiversOrder) {
    const QuarnTensor hwc = row4().convertOrder(orderHwc);  // {1, 4, 1}
    // Side 2 still means the right border in "hwc", where the width is dimension 1: {1, 4, 1}
    // grows to {1, 6, 1}.
    const QuarnTensor result = hwc.mirrorExtend(2, 2);
    EXPECT_EQ(result.order, orderHwc);
    EXPECT_EQ(sizesOf(result), (std::vector<std::int64_t>{1, 6, 1}));
    EXPECT_EQ(valuesOf(result), (std::vector<float>{1, 2, 3, 4, 4, 3}));
}

TEST(TensorPadToMultiple, ExtendsBottomAndRightToTheMultiple) {
    struct Row {
        std::int64_t h, w;
        std::int32_t multiple;
        std::int64_t expectedH, expectedW;
    };
    // 30 x 17 with multiple 8 rounds up to 32 x 24, a size that already fits stays as it is, and
    // multiple 1 changes nothing. The 1 x 1 image needs 63 more rows and columns, far more than
    // one mirroring can supply.
    const std::vector<Row> table = {
        {30, 17, 8, 32, 24}, {32, 24, 8, 32, 24}, {5, 3, 8, 8, 8}, {30, 17, 1, 30, 17}, {1, 1, 64, 64, 64},
    };
    for (const auto& row : table) {
        const QuarnTensor t(at::rand({1, 3, row.h, row.w}), orderBchw, colorRgb);
        const QuarnTensor result = t.padToMultiple(row.multiple);
        EXPECT_EQ(sizesOf(result), (std::vector<std::int64_t>{1, 3, row.expectedH, row.expectedW}));
        // The original stays in the top-left corner.
        EXPECT_TRUE(result.tensor.narrow(2, 0, row.h).narrow(3, 0, row.w).equal(t.tensor));
    }
    const QuarnTensor bhwc = QuarnTensor(at::zeros({1, 3, 30, 17}), orderBchw, colorRgb).convertOrder(orderBhwc);
    EXPECT_EQ(sizesOf(bhwc.padToMultiple(8)), (std::vector<std::int64_t>{1, 32, 24, 3}));
    // The right border is mirrored: columns 3, 2, 1 after a, b, c = 1, 2, 3.
    const QuarnTensor three = floats({1, 2, 3}, {1, 1, 1, 3}, orderBchw, colorGray);
    // A width of 3 rounds up to 4, so a single column is added, and it is the repeated edge value
    // 3. The indexing strips batch, channel and row to leave one dimension, which the orderW label
    // needs.
    EXPECT_EQ(valuesOf(QuarnTensor(three.padToMultiple(4).tensor.index({0, 0, 0}), orderW, colorGray)),
              (std::vector<float>{1, 2, 3, 3}));
    // There is no multiple of 0 to round up to, so the call is refused instead of returning the
    // image unchanged.
    expectFailureLogged([&] { three.padToMultiple(0); }, "pad multiple must be at least 1");
}

TEST(TensorExtend, RepeatsTheLastColumn) {
    const QuarnTensor t = floats({1, 2, 3, 4, 5, 6}, {1, 2, 3, 1}, orderBhwc, colorArgb);  // 2 rows, 3 columns
    // The argument is the width to reach and not the number of columns to add, so widths up to the
    // present 3 leave the tensor as it is.
    for (const std::int32_t width : {0, 2, 3}) EXPECT_TRUE(t.extend(width).tensor.equal(t.tensor)) << width;
    const QuarnTensor wider = t.extend(6);
    EXPECT_EQ(wider.order, orderBhwc);
    EXPECT_EQ(wider.colorFormat, colorArgb);
    EXPECT_EQ(sizesOf(wider), (std::vector<std::int64_t>{1, 2, 6, 1}));
    // Three columns are appended to reach 6, and each row repeats its own last value, 3 in the
    // first row and 6 in the second.
    EXPECT_EQ(valuesOf(wider), (std::vector<float>{1, 2, 3, 3, 3, 3, 4, 5, 6, 6, 6, 6}));
}

TEST(TensorPad, ReplicateReflectAndRefusedModes) {
    const QuarnTensor t = floats({1, 2, 3}, {1, 1, 1, 3}, orderBchw, colorGray);
    // The amounts are in the order left, right, top, bottom. Replicate repeats the edge value,
    // whereas reflect in the next check mirrors around the edge without repeating it.
    EXPECT_EQ(valuesOf(t.pad({2, 2, 0, 0}, padReplicate)), (std::vector<float>{1, 1, 1, 2, 3, 3, 3}));
    EXPECT_EQ(valuesOf(t.pad({2, 2, 0, 0}, padReflect)), (std::vector<float>{3, 2, 1, 2, 3, 2, 1}));
    const QuarnTensor topBottom = t.pad({0, 0, 1, 2}, padReplicate);
    // Top 1 and bottom 2 around a single row give a height of 4, and the width stays at 3.
    EXPECT_EQ(sizesOf(topBottom), (std::vector<std::int64_t>{1, 1, 4, 3}));
    // Reflect cannot mirror more than the image minus its edge.
    EXPECT_THROW(t.pad({3, 0, 0, 0}, padReflect), std::exception);
    expectFailureLogged([&] { t.pad({1, 1, 1, 1}, 2); }, "pad mode not implemented");
}

TEST(TensorInterpolate, Modes) {
    // Golden values from Python torch 1.13 (F.interpolate of [[[[0, 1]]]] to 1 x 4).
    struct Row {
        InterpolationMode mode;
        std::vector<float> expected;
    };
    const std::vector<Row> table = {
        {interpNearest, {0, 0, 1, 1}},
        {interpBilinear, {0, 0.25, 0.75, 1}},
        {interpBicubic, {-0.10546875, 0.2265625, 0.7734375, 1.10546875}},
        {interpArea, {0, 0, 1, 1}},
    };
    // Without aligned corners, output column i samples the input at (i + 0.5) / 2 - 0.5, that is
    // at -0.25, 0.25, 0.75 and 1.25. Bilinear holds the outer two at the edges and gives 0, 0.25,
    // 0.75, 1. Bicubic overshoots below 0 and above 1, and its result is not clamped.
    const QuarnTensor t = floats({0, 1}, {1, 1, 1, 2}, orderBchw, colorGray);
    for (const auto& row : table) {
        const QuarnTensor result = t.interpolate({1, 4}, row.mode, false, false);
        EXPECT_EQ(sizesOf(result), (std::vector<std::int64_t>{1, 1, 1, 4}));
        const auto values = valuesOf(result);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(values[i], row.expected[i], 1e-6) << row.mode;
    }
    const auto aligned = valuesOf(t.interpolate({1, 4}, interpBilinear, true, false));
    // With aligned corners the outer pixel centres coincide, so column 1 samples at 1 * (2 - 1) /
    // (4 - 1) = 1/3.
    EXPECT_NEAR(aligned[1], 1.0 / 3.0, 1e-6);

    // Linear needs 3 dimensions, trilinear 5, and nearest refuses align corners: LibTorch says no.
    EXPECT_THROW(t.interpolate({1, 4}, interpLinear, false, false), std::exception);
    EXPECT_THROW(t.interpolate({1, 4}, interpTrilinear, false, false), std::exception);
    EXPECT_THROW(t.interpolate({1, 4}, interpNearest, true, false), std::exception);
}

TEST(TensorInterpolate, AntialiasOnlyForBilinearAndBicubic) {
    // Python torch 1.13: F.interpolate(squares 0..49, size (1, 2), antialias=True).
    const QuarnTensor t = floats({0, 1, 4, 9, 16, 25, 36, 49}, {1, 1, 1, 8}, orderBchw, colorGray);
    LogCapture log;
    // Shrinking 8 columns to 2 with antialias widens the filter to match the scale of 4, so many
    // columns count towards each result.
    const auto bilinear = valuesOf(t.interpolate({1, 2}, interpBilinear, false, true));
    EXPECT_NEAR(bilinear[0], 5.464285850524902, 1e-4);
    EXPECT_NEAR(bilinear[1], 27.96428680419922, 1e-4);
    EXPECT_TRUE(log.has(spdlog::level::debug, "antialias (1, 1, 1, 8, )"));
    const auto bicubic = valuesOf(t.interpolate({1, 2}, interpBicubic, false, true));
    EXPECT_NEAR(bicubic[0], 3.8909192085266113, 1e-4);
    EXPECT_NEAR(bicubic[1], 29.37004280090332, 1e-4);
    const auto plain = valuesOf(t.interpolate({1, 2}, interpBilinear, false, false));
    // Without antialias only two neighbours count: the first output samples at 0.5 * 4 - 0.5 =
    // 1.5, halfway between 1 and 4, which is 2.5.
    EXPECT_NEAR(plain[0], 2.5, 1e-6);
    // Ignored for nearest (LibTorch would refuse it there).
    EXPECT_NO_THROW(t.interpolate({1, 2}, interpNearest, false, true));
}

TEST(TensorInterpolate, OrderTypeAndUnknownModes) {
    const QuarnTensor hwc(at::rand({4, 6, 3}), orderHwc, colorRgb);
    const QuarnTensor resized = hwc.interpolate({8, 12}, interpBilinear, false, false);
    EXPECT_EQ(resized.order, orderHwc);
    EXPECT_EQ(sizesOf(resized), (std::vector<std::int64_t>{8, 12, 3}));

    // Modes without a resampling behind them give the input back at its old size and raise
    // nothing, so a caller cannot rely on the requested size. The one exception is
    // interpPilBicubic, which is refused with a message.
    for (const std::int32_t mode : {9, 7, -1}) {
        const QuarnTensor same = hwc.interpolate({8, 12}, static_cast<InterpolationMode>(mode), false, false);
        EXPECT_TRUE(same.tensor.equal(hwc.tensor)) << mode;
    }
    expectFailureLogged([&] { hwc.interpolate({8, 12}, interpPilBicubic, false, false); },
                        "do not use pil bicubic anymore");

    const QuarnTensor half = hwc.toDtype(typeFp16);
    const QuarnTensor area = half.interpolate({2, 3}, interpArea, false, false);
    // Both the label and the type of the data are checked, because they are separate and either
    // could be left in another type after resampling.
    EXPECT_EQ(area.dtype, typeFp16);
    EXPECT_EQ(area.tensor.scalar_type(), at::kHalf);
    EXPECT_EQ(sizesOf(area), (std::vector<std::int64_t>{2, 3, 3}));
}

TEST(TensorJitter, ResizeAndPadPlacesTheImageAtTheOffset) {
    const std::int32_t e = 4;
    const QuarnTensor t(at::rand({1, 3, 10, 12}), orderBchw, colorRgb);
    // x = 0, y = e: all the padding on the right and at the top.
    const QuarnTensor padded = t.resizeAndPad(0, e, e, padReplicate, false, interpBilinear);
    // Without shrinking, the frame grows by e in both directions, from 10 x 12 to 14 x 16. The
    // offset is the padding at the left and top, and what is left of e goes to the right and
    // bottom.
    EXPECT_EQ(sizesOf(padded), (std::vector<std::int64_t>{1, 3, 14, 16}));
    EXPECT_TRUE(padded.tensor.narrow(2, e, 10).narrow(3, 0, 12).equal(t.tensor));

    // With shrinking, the image is first resized to (10 - 4) x (12 - 4) = 6 x 8 and then padded
    // back to 10 x 12. An offset of x = 1, y = 3 puts 1 column on the left, 3 on the right, 3 rows
    // on top and 1 below.
    const QuarnTensor shrunk = t.resizeAndPad(1, 3, e, padReflect, true, interpBilinear);
    EXPECT_EQ(sizesOf(shrunk), (std::vector<std::int64_t>{1, 3, 10, 12}));
    const QuarnTensor small = t.interpolate({6, 8}, interpBilinear, false, false);
    // The window at row 3 and column 1 must match a plain resize exactly, so the padding may not
    // touch the image itself.
    EXPECT_TRUE(shrunk.tensor.narrow(2, 3, 6).narrow(3, 1, 8).equal(small.tensor));

    const QuarnTensor hwc = t.convertOrder(orderHwc).resizeAndPad(2, 2, e, padReplicate, false, interpBilinear);
    EXPECT_EQ(hwc.order, orderHwc);
    EXPECT_EQ(sizesOf(hwc), (std::vector<std::int64_t>{14, 16, 3}));
}

TEST(TensorJitter, DejitterUndoesThePadding) {
    // Offsets run from 0 to e, and at either end all the padding is on one side. Reflect can then
    // need 8 rows at once, which a height of 10 still allows because the limit is 9.
    const std::int32_t e = 8;
    const QuarnTensor t(at::rand({1, 3, 10, 12}), orderBchw, colorLab);
    struct Offset {
        std::int32_t x, y;
    };
    for (const Offset o : {Offset{0, 0}, Offset{3, 5}, Offset{e, e}, Offset{0, e}}) {
        const QuarnTensor padded = t.resizeAndPad(o.x, o.y, e, padReflect, false, interpBilinear);
        // The padded frame is 18 x 20. dejitter takes e off each dimension and starts at row y and
        // column x, which cuts out the original 10 x 12 window when it gets the same x, y and e as
        // the padding did.
        const QuarnTensor back = padded.dejitter(o.x, o.y, e);
        EXPECT_TRUE(back.tensor.equal(t.tensor)) << o.x << "," << o.y;
        EXPECT_EQ(back.colorFormat, colorLab);
    }
    const QuarnTensor chw = t.convertOrder(orderChw).dejitter(1, 2, 4);
    EXPECT_EQ(chw.order, orderChw);
    // On an image that was never padded it is a plain crop: 10 - 4 = 6 rows and 12 - 4 = 8
    // columns.
    EXPECT_EQ(sizesOf(chw), (std::vector<std::int64_t>{3, 6, 8}));

    // The window must keep at least one row and one column.
    expectFailureLogged([&] { t.dejitter(0, 0, 12); }, "error in dejitter");
    // With e = 10 two columns would remain but no row, so one dimension reaching 0 is enough to
    // refuse the call.
    expectFailureLogged([&] { t.dejitter(0, 0, 10); }, "error in dejitter");
    // The smallest window along the height: e = 9 leaves 10 - 9 = 1 row and 12 - 9 = 3 columns.
    EXPECT_EQ(sizesOf(t.dejitter(0, 0, 9)), (std::vector<std::int64_t>{1, 3, 1, 3}));
}

}  // namespace
}  // namespace quarn
