// The row kernels of every instruction set this CPU runs against the former loops, byte for
// byte: every format, each tensor layout the loops tell apart, widths around the vector and
// block lengths, padded rows, and values at every step and beyond the range.
#include <ATen/ATen.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "PixelRowsOracle.h"
#include "TestWorld.h"
#include "aehost/PixelRows.h"

namespace quarn {
namespace {

struct KernelSet {
    std::string name;
    PixelRowKernels kernels;
};

std::vector<KernelSet> kernelSets() {
    std::vector<KernelSet> sets{{"plain", plainPixelRowKernels()}};
    if (cpuHasAvx2()) sets.push_back({"avx2", avx2PixelRowKernels()});
    return sets;
}

// A {1, 4, h, w} fp32 tensor in one of the layouts the loops treat apart (elements outside the
// view, where there are any, hold a marker).
at::Tensor laidOut(const std::string& layout, std::int64_t h, std::int64_t w) {
    if (layout == "planar") return at::empty({1, 4, h, w});
    if (layout == "channels last") return at::empty({1, h, w, 4}).permute({0, 3, 1, 2});
    if (layout == "width first") return at::empty({1, 4, w, h}).transpose(2, 3);
    // Rows longer than the world, in the second of two batches' storage.
    return at::full({2, 4, h + 1, w + 5}, 0.25f).select(0, 1).unsqueeze(0).narrow(2, 0, h).narrow(3, 0, w);
}
const char* const layouts[] = {"planar", "channels last", "width first", "wider rows"};

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

// Around every 8-bit step, every 97th 16-bit step, special floats, and a ramp past both ends.
std::vector<float> valuesToWrite() {
    std::vector<float> values;
    for (int k = 0; k <= 255; ++k) {
        const float v = static_cast<float>(k) / 255.0f;
        values.insert(values.end(), {std::nextafter(v, -1.0f), v, std::nextafter(v, 2.0f)});
    }
    for (int k = 0; k <= 32768; k += 97) {
        const float v = static_cast<float>(k) / 32768.0f;
        values.insert(values.end(), {std::nextafter(v, -1.0f), v, std::nextafter(v, 2.0f)});
    }
    values.insert(values.end(), {-inf, -1.0f, -1e-30f, -0.0f, 0.0f, 1e-30f, 1.0000001f, 2.0f, inf, nan, -nan});
    for (int k = -300; k < 600; ++k) values.push_back(static_cast<float>(k) * 0.003f);
    return values;
}

struct Shape {
    A_long width, height, padPixels;
};
// One pixel, shorter and longer than an AVX2 vector of each type, longer than the 8-bit
// packing block (256), with and without padding.
const Shape shapes[] = {{1, 1, 0}, {7, 3, 2}, {8, 2, 0}, {9, 2, 1}, {17, 3, 0}, {33, 2, 3}, {257, 2, 1}, {300, 3, 0}};

const PF_PixelFormat formats[] = {PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64, PF_PixelFormat_ARGB128};

std::int64_t strideOf(const TestWorld& world, const PixelFormatInfo& f) { return world.record.rowbytes / f.bytesPerChannel; }

TEST(PixelRows, WritesGiveTheFormerLoopsBytes) {
    const std::vector<float> values = valuesToWrite();
    for (const KernelSet& set : kernelSets())
        for (const PF_PixelFormat format : formats)
            for (const char* layout : layouts)
                for (const Shape s : shapes) {
                    SCOPED_TRACE(testing::Message() << set.name << " " << format << " " << layout << " " << s.width
                                                    << " x " << s.height << " + " << s.padPixels);
                    const auto& f = fmt(format);
                    at::Tensor colors = laidOut(layout, s.height, s.width);
                    const std::int64_t count = colors.numel();
                    std::vector<float> chosen(static_cast<std::size_t>(count));
                    // A different start per shape, so each position meets many values.
                    for (std::int64_t i = 0; i < count; ++i)
                        chosen[i] = values[(i * 7 + s.width * 13) % values.size()];
                    colors.copy_(at::from_blob(chosen.data(), colors.sizes()));
                    TestWorld actual(f, s.width, s.height, s.padPixels), expected(f, s.width, s.height, s.padPixels);
                    ASSERT_TRUE(writePixelRows(colors, actual.record, actual.record.data, strideOf(actual, f), f,
                                               set.kernels));
                    ASSERT_TRUE(oracle::writePixelRows(colors, expected.record, expected.record.data,
                                                       strideOf(expected, f), f));
                    EXPECT_EQ(actual.memory, expected.memory);
                }
}

// The world's memory (padding included) filled with every byte value, every 16-bit pattern in
// turn, or floats of every sign, size and kind.
void fillPixels(TestWorld& world, const PixelFormatInfo& f, std::int64_t offset) {
    if (f.bytesPerChannel == 1) {
        for (std::size_t i = 0; i < world.memory.size(); ++i)
            world.memory[i] = static_cast<unsigned char>((i + offset) * 7);
    } else if (f.bytesPerChannel == 2) {
        auto* shorts = reinterpret_cast<std::uint16_t*>(world.memory.data());
        for (std::size_t i = 0; i < world.memory.size() / 2; ++i)
            shorts[i] = static_cast<std::uint16_t>((i + offset) * 131);
    } else {
        const std::vector<float> values = valuesToWrite();
        auto* floats = reinterpret_cast<float*>(world.memory.data());
        for (std::size_t i = 0; i < world.memory.size() / 4; ++i) floats[i] = values[(i + offset) % values.size()];
    }
}

TEST(PixelRows, ReadsGiveTheFormerLoopsBits) {
    for (const KernelSet& set : kernelSets())
        for (const PF_PixelFormat format : formats)
            for (const char* layout : layouts)
                for (const Shape s : shapes) {
                    SCOPED_TRACE(testing::Message() << set.name << " " << format << " " << layout << " " << s.width
                                                    << " x " << s.height << " + " << s.padPixels);
                    const auto& f = fmt(format);
                    TestWorld world(f, s.width, s.height, s.padPixels);
                    fillPixels(world, f, s.width * 3 + s.height);
                    const std::vector<unsigned char> pixels = world.memory;
                    at::Tensor actual = laidOut(layout, s.height, s.width);
                    at::Tensor expected = laidOut(layout, s.height, s.width);
                    readPixelRows(world.record, world.record.data, strideOf(world, f), f, actual, set.kernels);
                    oracle::readPixelRows(world.record, world.record.data, strideOf(world, f), f, expected);
                    // The whole storage, so a write outside the view or into a wrong place shows.
                    const auto bytes = static_cast<std::size_t>(actual.storage().nbytes());
                    ASSERT_EQ(bytes, static_cast<std::size_t>(expected.storage().nbytes()));
                    EXPECT_EQ(0, std::memcmp(actual.storage().data(), expected.storage().data(), bytes));
                    EXPECT_EQ(world.memory, pixels) << "host pixels changed";
                }
}

}  // namespace
}  // namespace quarn
