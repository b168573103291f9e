// The one-pass conversions against the chain of tensor steps they replace, byte for byte, on
// every 8-bit value and 16-bit pattern, special floats, odd sizes and padded rows.
#include <ATen/ATen.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "TestWorld.h"
#include "aehost/WorldPixels.h"

namespace quarn {
namespace {

const double labScales[3] = {100.0, 50.0, 110.0};

// The world's memory as {height, padded width, 4} of its element type.
at::Tensor wrapped(TestWorld& world, const PixelFormatInfo& f) {
    const std::int64_t stride = world.record.rowbytes / f.bytesPerChannel;
    const std::int64_t columns = world.record.rowbytes / f.bytesPerPixel();
    return at::from_blob(world.memory.data(), {world.record.height, columns, 4}, {stride, 4, 1},
                         at::TensorOptions().dtype(toScalarType(f.wrapType)));
}

// Reading as a chain of tensor steps: wrap, drop the padding, to fp32 (16-bit through int32
// masked to unsigned), to "bchw", scale and clamp.
at::Tensor chainRead(TestWorld& world, const PixelFormatInfo& f) {
    const at::Tensor pixels = wrapped(world, f).narrow(1, 0, world.record.width).unsqueeze(0);
    at::Tensor t = f.wrapType == typeShort ? pixels.to(at::kInt).bitwise_and_(0xFFFF).to(at::kFloat)
                                           : pixels.to(at::kFloat);
    t = t.permute({0, 3, 1, 2});
    return f.maxValue != 1.0 ? t.mul(1.0 / f.maxValue).clamp_(0.0, 1.0) : t.clamp(0.0, 1.0);
}

// Writing as a chain of tensor steps: colour to argb (fp32 first for float worlds), scale,
// clamp, crop, to rows (16-bit through int32), copy, then the padding from the last column.
void chainWrite(const QuarnTensor& tensor, TestWorld& world, const PixelFormatInfo& f) {
    at::Tensor t = (f.wrapType == typeFp32 ? tensor.toDtype(typeFp32) : tensor)
                       .convertColorFormat(colorArgb, labScales)
                       .tensor;
    if (f.wrapType != typeFp32) t = t.mul(f.maxValue).clamp_(0.0, f.maxValue);
    const A_long width = world.record.width;
    at::Tensor rows = t.select(0, 0).permute({1, 2, 0}).narrow(0, 0, world.record.height).narrow(1, 0, width);
    if (f.wrapType == typeShort) rows = rows.to(at::kInt);
    at::Tensor target = wrapped(world, f);
    target.narrow(1, 0, width).copy_(rows);
    const std::int64_t columns = target.size(1);
    if (columns > width)
        target.narrow(1, width, columns - width)
            .copy_(rows.narrow(1, width - 1, 1).expand({rows.size(0), columns - width, 4}));
}

QuarnTensor read(TestWorld& world, const PixelFormatInfo& f) {
    return pixelsToTensor(world.record, world.record.data, f, RunFlags{}, InferenceOptions{});
}

void write(const QuarnTensor& t, TestWorld& world, const PixelFormatInfo& f) {
    writeColorsToHostMemory(worldColorTensor(t, world.record, f), world.record, world.record.data, f);
}

// Same sizes and the very same bits in every element (NaN included).
void expectSameBits(const at::Tensor& actual, const at::Tensor& expected) {
    ASSERT_EQ(actual.sizes(), expected.sizes());
    ASSERT_EQ(actual.scalar_type(), at::kFloat);
    const at::Tensor a = actual.contiguous().view(at::kInt), e = expected.contiguous().view(at::kInt);
    const at::Tensor differs = a.ne(e);
    if (differs.any().item<bool>()) {
        const std::int64_t at = differs.flatten().nonzero()[0].item<std::int64_t>();
        FAIL() << "element " << at << ": " << actual.contiguous().flatten()[at].item<float>() << " instead of "
               << expected.contiguous().flatten()[at].item<float>();
    }
}

// Fills the world's own columns channel by channel from `value(i)`, i counting channels.
template <typename T, typename Value>
void fill(TestWorld& world, Value value) {
    std::int64_t i = 0;
    for (A_long y = 0; y < world.record.height; ++y)
        for (A_long x = 0; x < 4 * world.record.width; ++x) world.row<T>(y)[x] = value(i++);
}

struct Shape {
    A_long width, height, padPixels;
};

TEST(WorldPixelsChain, EveryEightBitValueReadsAsTheChainReadsIt) {
    const auto& f = fmt(PF_PixelFormat_ARGB32);
    for (const Shape s : {Shape{64, 1, 0}, Shape{8, 8, 3}, Shape{1, 64, 1}}) {
        TestWorld world(f, s.width, s.height, s.padPixels);
        fill<std::uint8_t>(world, [](std::int64_t i) { return static_cast<std::uint8_t>(i * 7); });
        expectSameBits(read(world, f).tensor, chainRead(world, f));
    }
}

TEST(WorldPixelsChain, EverySixteenBitPatternReadsAsTheChainReadsIt) {
    const auto& f = fmt(PF_PixelFormat_ARGB64);
    TestWorld world(f, 128, 128, 3);
    fill<std::uint16_t>(world, [](std::int64_t i) { return static_cast<std::uint16_t>(i); });
    const QuarnTensor t = read(world, f);
    expectSameBits(t.tensor, chainRead(world, f));
    EXPECT_EQ(t.tensor[0][0][64][0].item<float>(), 1.0f);  // channel 32768
}

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();
const std::vector<float> specialFloats = {-inf, -1.0f, -1e-30f, -0.0f, 0.0f, 1e-30f, 0.5f, 0.999f, 1.0f,
                                          1.0000001f, 2.0f, inf, nan, -nan, 254.5f / 255.0f, 32767.5f / 32768.0f};

TEST(WorldPixelsChain, FloatWorldsWithValuesOutsideTheRangeReadAsTheChainReadsThem) {
    const auto& f = fmt(PF_PixelFormat_ARGB128);
    TestWorld world(f, 3, 5, 1);  // 60 channels: every special value several times
    const std::vector<float> host = [&] {
        fill<float>(world, [](std::int64_t i) { return specialFloats[i % specialFloats.size()]; });
        return std::vector<float>(world.row<float>(0), world.row<float>(0) + world.memory.size() / 4);
    }();
    expectSameBits(read(world, f).tensor, chainRead(world, f));
    EXPECT_EQ(0, std::memcmp(host.data(), world.memory.data(), world.memory.size())) << "host pixels changed";
}

// Values around every 8-bit and 16-bit step, and the special floats.
at::Tensor valuesToWrite(std::int64_t count) {
    std::vector<float> values;
    for (int k = 0; k <= 255; ++k) {
        const float v = static_cast<float>(k) / 255.0f;
        values.insert(values.end(), {std::nextafter(v, -1.0f), v, std::nextafter(v, 2.0f)});
    }
    for (int k = 0; k <= 32768; k += 97) values.push_back(static_cast<float>(k) / 32768.0f);
    values.insert(values.end(), specialFloats.begin(), specialFloats.end());
    at::Tensor all = at::from_blob(values.data(), {static_cast<std::int64_t>(values.size())}).clone();
    return all.repeat({count / all.numel() + 1}).narrow(0, 0, count);
}

struct Layout {
    const char* name;
    // A {b, 4, h, w} tensor of at least height x width holding `values` in the world's part.
    at::Tensor (*make)(const at::Tensor& values, std::int64_t height, std::int64_t width);
};

const Layout layouts[] = {
    {"planar", [](const at::Tensor& v, std::int64_t h, std::int64_t w) { return v.view({1, 4, h, w}); }},
    {"channels last",
     [](const at::Tensor& v, std::int64_t h, std::int64_t w) { return v.view({1, h, w, 4}).permute({0, 3, 1, 2}); }},
    {"width first",
     [](const at::Tensor& v, std::int64_t h, std::int64_t w) { return v.view({1, 4, w, h}).transpose(2, 3); }},
    {"larger, second batch",
     [](const at::Tensor& v, std::int64_t h, std::int64_t w) {
         at::Tensor big = at::full({2, 4, h + 2, w + 3}, 0.25f);
         big.select(0, 0).narrow(1, 0, h).narrow(2, 0, w).copy_(v.view({4, h, w}));
         return big;
     }},
    {"fp16", [](const at::Tensor& v, std::int64_t h, std::int64_t w) { return v.view({1, 4, h, w}).to(at::kHalf); }},
    {"every other column",
     [](const at::Tensor& v, std::int64_t h, std::int64_t w) {
         return v.view({1, 4, h, w}).repeat_interleave(2, 3).slice(3, 0, 2 * w, 2);
     }},
};

TEST(WorldPixelsChain, WritesGiveTheChainsBytesInEveryDepthLayoutAndSize) {
    for (PF_PixelFormat format : {PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64, PF_PixelFormat_ARGB128})
        for (const Layout& layout : layouts)
            for (const Shape s : {Shape{3, 2, 1}, Shape{1, 1, 0}, Shape{1, 9, 2}, Shape{13, 1, 0}, Shape{37, 29, 3}}) {
                SCOPED_TRACE(testing::Message() << format << " " << layout.name << " " << s.width << " x " << s.height
                                                << " + " << s.padPixels);
                const auto& f = fmt(format);
                const at::Tensor values = valuesToWrite(4 * s.width * s.height);
                const QuarnTensor tensor(layout.make(values, s.height, s.width), orderBchw, colorArgb);
                TestWorld actual(f, s.width, s.height, s.padPixels), expected(f, s.width, s.height, s.padPixels);
                bool chainFailed = false;
                try {
                    chainWrite(tensor, expected, f);
                } catch (const std::exception&) {
                    chainFailed = true;  // LibTorch 1.13 cannot clamp fp16 on the CPU
                }
                if (chainFailed) {
                    EXPECT_THROW(write(tensor, actual, f), std::exception);
                } else {
                    write(tensor, actual, f);
                }
                EXPECT_EQ(actual.memory, expected.memory);
            }
}

TEST(WorldPixelsChain, RgbTensorsGetTheirAlphaBeforeTheOnePass) {
    for (PF_PixelFormat format : {PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64, PF_PixelFormat_ARGB128}) {
        SCOPED_TRACE(format);
        const auto& f = fmt(format);
        const QuarnTensor rgb(valuesToWrite(3 * 5 * 7).view({1, 3, 5, 7}), orderBchw, colorRgb);
        TestWorld actual(f, 7, 5, 2), expected(f, 7, 5, 2);
        write(rgb, actual, f);
        chainWrite(rgb, expected, f);
        EXPECT_EQ(actual.memory, expected.memory);
    }
}

// The full-scale and truncation rules in numbers, with the padding repeating the last pixel.
TEST(WorldPixelsChain, IntegerWritesScaleClampAndTruncate) {
    struct Case {
        PF_PixelFormat format;
        float value;
        std::uint16_t stored;
    };
    const Case cases[] = {
        {PF_PixelFormat_ARGB64, 1.0f, 32768},  {PF_PixelFormat_ARGB64, 0.999f, 32735},
        {PF_PixelFormat_ARGB64, 2.0f, 32768},  {PF_PixelFormat_ARGB64, nan, 0},
        {PF_PixelFormat_ARGB64, -inf, 0},      {PF_PixelFormat_ARGB32, 1.0f, 255},
        {PF_PixelFormat_ARGB32, 0.999f, 254},  {PF_PixelFormat_ARGB32, inf, 255},
        {PF_PixelFormat_ARGB32, nan, 0},       {PF_PixelFormat_ARGB32, -0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.value);
        const auto& f = fmt(c.format);
        TestWorld world(f, 2, 1, 2);
        at::Tensor values = at::zeros({1, 4, 1, 2});
        values[0][2][0][1] = c.value;
        write(QuarnTensor(values, orderBchw, colorArgb), world, f);
        for (int x = 1; x < 4; ++x) {
            const auto stored = c.format == PF_PixelFormat_ARGB64 ? world.row<std::uint16_t>(0)[4 * x + 2]
                                                                  : world.row<std::uint8_t>(0)[4 * x + 2];
            EXPECT_EQ(stored, c.stored) << "pixel " << x;
        }
    }
}

// A result released and the next one of the same size taken from the same memory: nothing of
// the last frame shows through, and a result still held is never handed out twice.
TEST(WorldPixelsChain, SuccessiveFramesGetTheirOwnValues) {
    const auto& f = fmt(PF_PixelFormat_ARGB32);
    TestWorld first(f, 5, 3, 1), second(f, 5, 3, 1);
    fill<std::uint8_t>(first, [](std::int64_t i) { return static_cast<std::uint8_t>(i); });
    fill<std::uint8_t>(second, [](std::int64_t i) { return static_cast<std::uint8_t>(255 - i); });
    QuarnTensor held = read(first, f);
    const at::Tensor heldCopy = held.tensor.clone();
    const QuarnTensor next = read(second, f);
    EXPECT_FALSE(next.tensor.is_alias_of(held.tensor));
    expectSameBits(held.tensor, heldCopy);
    held = QuarnTensor();
    expectSameBits(read(second, f).tensor, chainRead(second, f));
    expectSameBits(read(first, f).tensor, heldCopy);
}

// Render threads converting at once, their results released on other threads: every result
// holds its own world's values.
TEST(WorldPixelsChain, ThreadsConvertingAtOnceKeepTheirOwnResults) {
    const auto& f = fmt(PF_PixelFormat_ARGB64);
    constexpr int threadCount = 4, frames = 6;
    std::vector<TestWorld> worlds;
    std::vector<at::Tensor> expected;
    for (int t = 0; t < threadCount; ++t) {
        worlds.emplace_back(f, 33, 17, 2);
        fill<std::uint16_t>(worlds.back(), [t](std::int64_t i) { return static_cast<std::uint16_t>(i * 31 + t * 977); });
        expected.push_back(chainRead(worlds.back(), f));
    }
    std::vector<std::vector<QuarnTensor>> results(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            for (int frame = 0; frame < frames; ++frame) {
                results[t].push_back(read(worlds[t], f));
                // The frame before is released on another thread, as a cache would drop it.
                if (frame > 0) std::thread([held = std::move(results[t][frame - 1])]() mutable { held = {}; }).join();
            }
        });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < threadCount; ++t) expectSameBits(results[t].back().tensor, expected[t]);
}

}  // namespace
}  // namespace quarn
