// The pixel conversions on worlds laid out as a host lays them out: padded rows, all depths.
#include <ATen/ATen.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "TestWorld.h"
#include "aehost/WorldPixels.h"
#include "platform/cuda/CudaCopy.h"

namespace quarn {
namespace {

// Takes batch 0 of a BCHW tensor. The meaning of c follows the tensor's colorFormat, so for
// colorArgb index 0 is alpha and index 3 is blue.
float channel(const QuarnTensor& t, int c, int y, int x) { return t.tensor[0][c][y][x].item<float>(); }

// Height comes before width here, as in the tensor's shape, while TestWorld takes the width first.
// The four channels hold the same value, so a test that uses this looks at sizes and refusals, not
// at channel order.
QuarnTensor constantTensor(float value, std::int64_t height, std::int64_t width, ColorFormat color = colorArgb) {
    return QuarnTensor(at::full({1, 4, height, width}, value), orderBchw, color);
}

TEST(WorldPixels, EightBitReadsScaledAndDropsRowPadding) {
    const auto& f = fmt(PF_PixelFormat_ARGB32);
    TestWorld world(f, 3, 2, 1);  // rowbytes 16, padded width 4
    for (A_long y = 0; y < 2; ++y)
        for (A_long x = 0; x < 3; ++x) {
            auto* px = world.row<std::uint8_t>(y) + 4 * x;
            // The fourth channel encodes its position, so a wrong stride or swapped axes show up:
            // pixel x = 2, y = 1 holds 10 * 2 + 1 = 21. The third is 51 because 51 / 255 is 0.2.
            // Rows start 16 bytes apart, though three pixels fill only 12.
            px[0] = 255, px[1] = 0, px[2] = 51, px[3] = static_cast<std::uint8_t>(10 * x + y);
        }
    const QuarnTensor t = pixelsToTensor(world.record, world.record.data, f, RunFlags{}, InferenceOptions{});
    EXPECT_EQ(t.tensor.sizes().vec(), (std::vector<std::int64_t>{1, 4, 2, 3}));
    EXPECT_EQ(t.order, orderBchw);
    EXPECT_EQ(t.colorFormat, colorArgb);
    EXPECT_EQ(t.tensor.scalar_type(), at::kFloat);
    EXPECT_FLOAT_EQ(channel(t, 0, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(channel(t, 1, 1, 2), 0.0f);
    EXPECT_NEAR(channel(t, 2, 1, 1), 0.2f, 1e-6);
    EXPECT_NEAR(channel(t, 3, 1, 2), 21.0f / 255.0f, 1e-6);
    // The marker bytes of the padding never show up.
    EXPECT_LT(t.tensor.max().item<float>(), 1.0f + 1e-6f);
}

TEST(WorldPixels, SixteenBitReadsUnsignedUpTo32768) {
    const auto& f = fmt(PF_PixelFormat_ARGB64);
    TestWorld world(f, 2, 1, 2);
    auto* px = world.row<std::uint16_t>(0);
    // Two ARGB pixels, the second starting at 32767. Full scale is 32768, which a signed 16-bit
    // read would turn into -32768, so the division is by 32768 and not by 65535: 16384 gives 0.5
    // and 8192 gives 0.25.
    const std::uint16_t values[8] = {32768, 16384, 0, 1, 32767, 32768, 8192, 0};
    std::memcpy(px, values, sizeof(values));
    const QuarnTensor t = pixelsToTensor(world.record, world.record.data, f, RunFlags{}, InferenceOptions{});
    EXPECT_FLOAT_EQ(channel(t, 0, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(channel(t, 1, 0, 0), 0.5f);
    EXPECT_FLOAT_EQ(channel(t, 3, 0, 0), 1.0f / 32768.0f);
    EXPECT_FLOAT_EQ(channel(t, 1, 0, 1), 1.0f);
    EXPECT_FLOAT_EQ(channel(t, 2, 0, 1), 0.25f);
}

TEST(WorldPixels, FloatReadsClampWithoutTouchingTheHostPixels) {
    const auto& f = fmt(PF_PixelFormat_ARGB128);
    TestWorld world(f, 1, 1, 1);
    const float values[4] = {1.5f, -0.25f, 0.5f, 1.0f};
    std::memcpy(world.row<float>(0), values, sizeof(values));
    const QuarnTensor t = pixelsToTensor(world.record, world.record.data, f, RunFlags{}, InferenceOptions{});
    EXPECT_FLOAT_EQ(channel(t, 0, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(channel(t, 1, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(channel(t, 2, 0, 0), 0.5f);
    // The clamp has to work on a copy. Done in place on a tensor that wraps the host's memory, it
    // would change 1.5 to 1.0 in the world itself.
    EXPECT_FLOAT_EQ(world.row<float>(0)[0], 1.5f);
    EXPECT_FLOAT_EQ(world.row<float>(0)[1], -0.25f);
}

// The whole CPU write path: the tensor is first brought to the world's colours, then written to
// its rows. An exception from either step reaches the caller, which is what the refusal tests rely
// on.
void writeHost(const QuarnTensor& t, TestWorld& world, const PixelFormatInfo& f) {
    writeColorsToHostMemory(worldColorTensor(t, world.record, f), world.record, world.record.data, f);
}

TEST(WorldPixels, EightBitWritesTruncateAndPaddingRepeatsTheLastPixel) {
    const auto& f = fmt(PF_PixelFormat_ARGB32);
    TestWorld world(f, 3, 2, 1);
    at::Tensor values = at::zeros({1, 4, 2, 3});
    values[0][0].fill_(1.0f);
    // Tells truncation from rounding: 0.999 * 255 is 254.745, which is stored as 254, where
    // rounding would store 255. In the same way 0.5 * 255 = 127.5 is stored as 127.
    values[0][1].fill_(0.999f);
    values[0][2][1][2] = 0.5f;
    values[0][3].fill_(2.0f);  // clamped to 255
    writeHost(QuarnTensor(values, orderBchw, colorArgb), world, f);
    for (A_long y = 0; y < 2; ++y) {
        const auto* row = world.row<std::uint8_t>(y);
        EXPECT_EQ(row[0], 255);
        EXPECT_EQ(row[1], 254);
        EXPECT_EQ(row[3], 255);
        // Three pixels of 4 bytes end at byte 12, so bytes 12 to 15 are the padding pixel and must
        // equal bytes 8 to 11, the last real pixel.
        EXPECT_EQ(0, std::memcmp(row + 12, row + 8, 4)) << "row " << y;
    }
    EXPECT_EQ(world.row<std::uint8_t>(1)[4 * 2 + 2], 127);
}

// The counterpart of the 16-bit read: values are scaled by 32768, so 0.5 becomes 16384 and 1 /
// 32768 becomes the smallest step, 1. A negative value is clamped to 0 instead of wrapping round
// to a large unsigned number.
TEST(WorldPixels, SixteenBitWritesFullScaleAs0x8000) {
    const auto& f = fmt(PF_PixelFormat_ARGB64);
    TestWorld world(f, 2, 1, 1);
    at::Tensor values = at::zeros({1, 4, 1, 2});
    values[0][0].fill_(1.0f);
    values[0][1].fill_(0.5f);
    values[0][2].fill_(1.0f / 32768.0f);
    values[0][3].fill_(-1.0f);
    writeHost(QuarnTensor(values, orderBchw, colorArgb), world, f);
    const auto* row = world.row<std::uint16_t>(0);
    EXPECT_EQ(row[0], 0x8000);
    EXPECT_EQ(row[1], 16384);
    EXPECT_EQ(row[2], 1);
    EXPECT_EQ(row[3], 0);
    EXPECT_EQ(row[8], 0x8000);  // padding pixel
}

TEST(WorldPixels, FloatWritesAreNotClampedAndRgbGetsAnOpaqueAlpha) {
    const auto& f = fmt(PF_PixelFormat_ARGB128);
    TestWorld world(f, 1, 1, 0);
    // Three channels only, so the write has to supply the alpha: it comes out as 1.0 in sample 0
    // and the colours move to samples 1 to 3. The 1.5 stays above 1, unlike in a float read, which
    // clamps.
    QuarnTensor rgb(at::full({1, 3, 1, 1}, 1.5f), orderBchw, colorRgb);
    writeHost(rgb, world, f);
    const float* px = world.row<float>(0);
    EXPECT_FLOAT_EQ(px[0], 1.0f);
    EXPECT_FLOAT_EQ(px[1], 1.5f);
    EXPECT_FLOAT_EQ(px[3], 1.5f);
}

// Every depth: pixels read and written back come out as they went in (8-bit and 16-bit
// exactly, since k / max * max truncates back to k), padding aside.
TEST(WorldPixels, RoundTripsInEveryDepth) {
    for (PF_PixelFormat format : {PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64, PF_PixelFormat_ARGB128}) {
        SCOPED_TRACE(format);
        const auto& f = fmt(format);
        // The two worlds have different padding, 3 and 2 pixels, so their strides differ and a
        // copy that used one stride for both would shift the rows.
        TestWorld in(f, 7, 5, 3), out(f, 7, 5, 2);
        for (A_long y = 0; y < 5; ++y)
            for (A_long x = 0; x < 7 * 4; ++x) {
                // Spreads values from 0 to 255 over samples and rows, for example x = 1, y = 1
                // gives 48. Each depth scales them into its own range. The float values stay
                // within 0 to 1, since the read would clamp anything else and the comparison would
                // fail.
                const int v = (x * 37 + y * 11) % 256;
                if (format == PF_PixelFormat_ARGB32) in.row<std::uint8_t>(y)[x] = static_cast<std::uint8_t>(v);
                if (format == PF_PixelFormat_ARGB64) in.row<std::uint16_t>(y)[x] = static_cast<std::uint16_t>(v * 128);
                if (format == PF_PixelFormat_ARGB128) in.row<float>(y)[x] = static_cast<float>(v) / 255.0f;
            }
        in.row<std::uint8_t>(0)[0] = 0;
        // The pattern reaches only 255 * 128 = 32640, so full scale is put in by hand, in the last
        // sample of the last row: 6 * 4 + 3 = 27.
        if (format == PF_PixelFormat_ARGB64) in.row<std::uint16_t>(4)[27] = 32768;
        const QuarnTensor t = pixelsToTensor(in.record, in.record.data, f, RunFlags{}, InferenceOptions{});
        writeHost(t, out, f);
        // Compares just the 7 real pixels of a row, bit for bit, floats included. The padding is
        // left out because a write fills it with the last pixel.
        for (A_long y = 0; y < 5; ++y)
            EXPECT_EQ(0, std::memcmp(in.row<unsigned char>(y), out.row<unsigned char>(y), 7 * f.bytesPerPixel()))
                << "row " << y;
    }
}

TEST(WorldPixels, TensorsThatDoNotCoverTheWorldAreRefusedLargerOnesCropped) {
    const auto& f = fmt(PF_PixelFormat_ARGB32);
    TestWorld world(f, 4, 3, 0);
    // The world is 4 wide and 3 high. In turn the tensor is one column short, one row short,
    // undefined, and of the right size but with a single raw channel.
    EXPECT_THROW(writeHost(constantTensor(0.5f, 3, 3), world, f), std::exception);
    EXPECT_THROW(writeHost(constantTensor(0.5f, 2, 4), world, f), std::exception);
    EXPECT_THROW(writeHost(QuarnTensor(), world, f), std::exception);
    EXPECT_THROW(writeHost(QuarnTensor(at::zeros({1, 1, 3, 4}), orderBchw, colorRaw), world, f), std::exception);
    // Untouched after the refusals.
    EXPECT_EQ(world.memory[0], 0xAB);

    // Only the top left 3 rows by 4 columns are ones, the rest of the 6 by 9 tensor is zero. The
    // world has no padding, so if every byte ends up 255 the crop starts at the corner and nothing
    // from outside it got in.
    at::Tensor big = at::zeros({1, 4, 6, 9});
    big.narrow(2, 0, 3).narrow(3, 0, 4).fill_(1.0f);
    writeHost(QuarnTensor(big, orderBchw, colorArgb), world, f);
    for (std::size_t i = 0; i < world.memory.size(); ++i) ASSERT_EQ(world.memory[i], 255) << i;
}

TEST(WorldPixels, UnusableWorldsAreRefused) {
    const auto& f = fmt(PF_PixelFormat_ARGB32);
    TestWorld world(f, 4, 3, 0);
    // Each broken world is a copy of the record with one thing wrong, so the test world itself
    // stays usable for the next case.
    PF_EffectWorld noPixels = world.record;
    EXPECT_THROW(pixelsToTensor(noPixels, nullptr, f, RunFlags{}, InferenceOptions{}), std::exception);
    PF_EffectWorld shortRows = world.record;
    // Four pixels of 4 bytes need 16 bytes a row. With 12 the rows would overlap and the last one
    // would run past its end.
    shortRows.rowbytes = 12;
    EXPECT_THROW(pixelsToTensor(shortRows, shortRows.data, f, RunFlags{}, InferenceOptions{}), std::exception);
    PF_EffectWorld empty = world.record;
    empty.height = 0;
    EXPECT_THROW(pixelsToTensor(empty, empty.data, f, RunFlags{}, InferenceOptions{}), std::exception);
    // A width of zero is refused on the write path too, even though the row still has a padding
    // pixel and the tensor is large enough.
    TestWorld zeroWide(f, 0, 3, 1);
    EXPECT_THROW(writeHost(constantTensor(0.5f, 3, 4), zeroWide, f), std::exception);
}

// Stands in for the device copy, so the GPU path runs on ordinary memory. Returning 0 reports
// success.
int hostCopy(void* destination, const void* source, std::size_t bytes) {
    std::memcpy(destination, source, bytes);
    return 0;
}
// Copies nothing and returns a nonzero code, which the write must turn into an exception.
int failingCopy(void*, const void*, std::size_t) { return 700; }

TEST(WorldPixels, GpuWorldsGoThroughTheDeviceCopyInBgraOrder) {
    const auto& f = fmt(PF_PixelFormat_GPU_BGRA128);
    // The copy function is a setting that outlives this test, so the previous one is kept and put
    // back at the end.
    const auto previous = setDeviceCopyFunction(hostCopy);
    TestWorld world(f, 2, 2, 1);
    at::Tensor values = at::zeros({1, 4, 2, 2});
    // Each channel gets its own value, 0.1 for alpha up to 0.4 for blue, so the order is visible:
    // in BGRA, sample 0 must be 0.4 and sample 3 must be 0.1.
    for (int c = 0; c < 4; ++c) values[0][c].fill_(0.1f * (c + 1));  // a r g b
    const at::Tensor rows = worldRows(worldColorTensor(QuarnTensor(values, orderBchw, colorArgb), world.record, f),
                                      world.record, f);
    writeRowsToDeviceMemory(rows, world.record, world.memory.data(), f);
    for (A_long y = 0; y < 2; ++y) {
        const float* px = world.row<float>(y);
        for (int x = 0; x < 3; ++x) {  // padding included
            EXPECT_FLOAT_EQ(px[4 * x + 0], 0.4f);
            EXPECT_FLOAT_EQ(px[4 * x + 3], 0.1f);
        }
    }
    const QuarnTensor back = pixelsToTensor(world.record, world.memory.data(), f, RunFlags{}, InferenceOptions{});
    // Reading does not reorder the channels, it labels them: the tensor stays BGRA and its channel
    // 0 is blue, 0.4.
    EXPECT_EQ(back.colorFormat, colorBgra);
    EXPECT_FLOAT_EQ(channel(back, 0, 1, 1), 0.4f);

    setDeviceCopyFunction(failingCopy);
    EXPECT_THROW(writeRowsToDeviceMemory(rows, world.record, world.memory.data(), f), std::exception);
    setDeviceCopyFunction(previous);
}

}  // namespace
}  // namespace quarn
