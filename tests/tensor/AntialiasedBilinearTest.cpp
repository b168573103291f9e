// The antialiased bilinear resize against LibTorch's own, bit for bit.
#include <ATen/ATen.h>
#include <ATen/Parallel.h>
#include <gtest/gtest.h>

#include "tensor/AntialiasedBilinear.h"
#include "tensor/QuarnTensor.h"

namespace quarn {
namespace {

at::Tensor libTorchResize(const at::Tensor& input, std::int64_t height, std::int64_t width) {
    return at::_upsample_bilinear2d_aa(input, {height, width}, false, c10::nullopt, c10::nullopt);
}

// Bit for bit, so that -0 and +0 differ.
bool sameBits(const at::Tensor& a, const at::Tensor& b) {
    return at::equal(a.contiguous().view(at::kInt), b.contiguous().view(at::kInt));
}

// The same bits in the same layout.
void expectSameAsLibTorch(const at::Tensor& input, std::int64_t height, std::int64_t width) {
    ASSERT_TRUE(antialiasedBilinearCovers(input, height, width));
    const at::Tensor expected = libTorchResize(input, height, width);
    const at::Tensor actual = antialiasedBilinear(input, height, width);
    EXPECT_EQ(actual.sizes(), expected.sizes());
    EXPECT_EQ(actual.strides(), expected.strides());
    EXPECT_TRUE(at::equal(actual, expected))
        << "largest difference " << (actual - expected).abs().max().item<float>();
}

// Values spread over many magnitudes and both signs, so rounding differences cannot hide, with
// some zeros of either sign (a sum of a -0 and +0 products is +0, which a copy would not give).
at::Tensor wildValues(std::vector<std::int64_t> sizes, std::uint64_t seed) {
    at::manual_seed(seed);
    const at::Tensor base = at::randn(sizes, at::kFloat);
    const at::Tensor values = base * at::pow(10.0, at::randint(-3, 6, sizes, at::kFloat));
    const at::Tensor pick = at::rand(sizes);
    const at::Tensor zero = at::zeros_like(values);
    const at::Tensor someZero = at::where(pick < 0.05, zero, values);
    return at::where((pick > 0.95).logical_and(pick < 0.97), -zero, someZero);
}

// LibTorch's thread count while in scope. A run held to one thread (OMP_NUM_THREADS=1, as under
// ThreadSanitizer, which cannot see OpenMP's hand-over to its team) stays on one.
struct ThreadCount {
    explicit ThreadCount(int n) : saved(at::get_num_threads()) {
        if (saved > 1) at::set_num_threads(n);
    }
    ~ThreadCount() { at::set_num_threads(saved); }
    int saved;
};

struct Case {
    std::int64_t batch, channels, inHeight, inWidth, outHeight, outWidth;
};

const Case cases[] = {
    {1, 3, 128, 128, 1080, 1080},  // a generated frame fitted to the output
    {1, 3, 1080, 128, 128, 1080},  // down along one axis, up along the other
    {1, 3, 1080, 1080, 128, 128},
    {4, 1, 37, 37, 1001, 1001},
    {3, 4, 5, 5, 3, 3},
    {1, 1, 1, 1, 7, 7},
    {1, 4, 1, 9, 7, 1},
    {1, 3, 9, 1, 1, 7},
    {3, 3, 301, 300, 300, 301},
    {1, 1, 300, 17, 300, 17},  // same size: the weights are still applied
    {1, 3, 64, 48, 33, 97},
    {4, 4, 20, 2000, 31, 6},
    // Outputs one wide or one high, where LibTorch's loops run along another dimension.
    {1, 1, 5, 9, 1, 1},
    {1, 1, 1, 9, 1, 1},
    {1, 1, 9, 1, 1, 1},
    {2, 1, 9, 1, 1, 1},
    {1, 2, 9, 13, 5, 1},
    {3, 1, 1, 40, 1, 3},
};

class AntialiasedBilinearCases : public ::testing::TestWithParam<int> {};

TEST_P(AntialiasedBilinearCases, SameBytesAsLibTorch) {
    const ThreadCount threads(GetParam());
    std::uint64_t seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.batch << "x" << c.channels << "x" << c.inHeight << "x" << c.inWidth
                     << " -> " << c.outHeight << "x" << c.outWidth);
        expectSameAsLibTorch(wildValues({c.batch, c.channels, c.inHeight, c.inWidth}, seed++),
                             c.outHeight, c.outWidth);
    }
}

TEST_P(AntialiasedBilinearCases, ViewsAreReadThroughTheirStrides) {
    const ThreadCount threads(GetParam());
    const at::Tensor big = wildValues({2, 5, 70, 90}, 8);
    const std::vector<std::pair<const char*, at::Tensor>> views = {
        {"batch and channels swapped", big.permute({1, 0, 2, 3})},
        {"permuted from bhwc", wildValues({2, 57, 43, 3}, 7).permute({0, 3, 1, 2})},
        {"channels last", big.contiguous(at::MemoryFormat::ChannelsLast)},
        {"sliced", big.slice(1, 1, 4).slice(2, 3, 60).slice(3, 0, 90, 2)},
        {"transposed", big.transpose(2, 3)},
        {"one column", big.slice(3, 7, 8)},
    };
    const std::int64_t sizes[][2] = {{111, 29}, {13, 200}, {40, 1}, {1, 1}, {1, 40}};
    for (const auto& [name, view] : views) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(::testing::Message() << name << " -> " << size[0] << "x" << size[1]);
            expectSameAsLibTorch(view, size[0], size[1]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, AntialiasedBilinearCases, ::testing::Values(1, 3, 8));

TEST(AntialiasedBilinear, LeavesToLibTorchWhatItDoesNotCover) {
    const at::Tensor frame = at::rand({1, 3, 8, 8});
    const std::vector<std::pair<const char*, at::Tensor>> refused = {
        {"double", frame.to(at::kDouble)},
        {"half", frame.to(at::kHalf)},
        {"3-D", frame[0]},
        {"empty batch", at::rand({0, 3, 8, 8})},
        {"gradient", frame.clone().requires_grad_()},
    };
    for (const auto& [name, input] : refused)
        EXPECT_FALSE(antialiasedBilinearCovers(input, 4, 4)) << name;
    EXPECT_FALSE(antialiasedBilinearCovers(frame, 0, 4));
    EXPECT_FALSE(antialiasedBilinearCovers(frame, 4, 0));
}

TEST(AntialiasedBilinear, InterpolateGivesLibTorchsBytesInEveryOrder) {
    const at::Tensor bchw = wildValues({1, 3, 128, 128}, 9);
    for (DataOrder order : {orderBchw, orderBhwc, orderChw, orderHwc}) {
        SCOPED_TRACE(static_cast<int>(order));
        const QuarnTensor t = QuarnTensor(bchw, orderBchw, colorRgb).convertOrder(order);
        const QuarnTensor resized = t.interpolate({270, 480}, interpBilinear, false, true);
        EXPECT_EQ(resized.order, order);
        const at::Tensor expected = libTorchResize(bchw, 270, 480);
        EXPECT_TRUE(sameBits(resized.convertOrder(orderBchw).tensor, expected));
    }
}

}  // namespace
}  // namespace quarn
