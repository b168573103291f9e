// Concatenations written once against LibTorch's cat of the same parts (the former path, with
// every constant a plane of its own): the very bits, sizes and strides, for every dimension,
// constants at each place, parts of other layouts, and outputs given by the caller.
#include <ATen/ATen.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tensor/CatInPlace.h"
#include "tensor/QuarnTensor.h"
#include "tensor/ReusedBuffers.h"

namespace quarn {
namespace {

// Same sizes, strides and bits (NaN payloads and -0 included).
void expectSameTensor(const at::Tensor& actual, const at::Tensor& expected) {
    ASSERT_EQ(actual.sizes(), expected.sizes());
    EXPECT_EQ(actual.strides(), expected.strides());
    ASSERT_EQ(actual.scalar_type(), expected.scalar_type());
    const at::Tensor a = actual.contiguous().flatten(), e = expected.contiguous().flatten();
    EXPECT_TRUE(at::equal(a.view(at::kByte), e.view(at::kByte)));
}

// Values of every kind, different for each part.
at::Tensor values(std::vector<std::int64_t> sizes, int seed) {
    at::Tensor t = at::randn(sizes) * 1e3;
    t.flatten().narrow(0, 0, 4).copy_(at::tensor({-0.0f, NAN, INFINITY, 1e-40f + seed}));
    return t;
}

// A part as the case names it: "v" values, "c" a constant seen everywhere (stride 0), "t" values
// in a transposed layout, "l" channels last.
at::Tensor part(char kind, std::vector<std::int64_t> sizes, int seed) {
    switch (kind) {
        case 'c': return at::full({1}, 0.5f + seed).expand(sizes);
        case 't': {
            std::swap(sizes[2], sizes[3]);
            return values(sizes, seed).transpose(2, 3);
        }
        case 'l': return values(sizes, seed).contiguous(at::MemoryFormat::ChannelsLast);
        default: return values(sizes, seed);
    }
}

struct Case {
    const char* kinds;
    std::int64_t dim;
    std::int64_t height, width;  // of each part, before the joined dimension is split
};

// Large enough to be written once (at least a MiB), and a small one left to LibTorch.
const Case cases[] = {
    {"cvc", 3, 540, 200}, {"cvc", 2, 200, 540}, {"cv", 1, 512, 520}, {"vc", 1, 512, 520},
    {"vvv", 0, 300, 300}, {"v", 3, 700, 400},   {"vtv", 3, 300, 300}, {"clc", 3, 300, 300},
    {"ll", 1, 400, 400},  {"cvc", 3, 8, 8},
};

TEST(CatInPlace, GivesLibTorchsCatOfThePlanesTheConstantsStandFor) {
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kinds << " along " << c.dim << ", " << c.height << " x " << c.width);
        std::vector<QuarnTensor> parts;
        std::vector<at::Tensor> planes;
        for (int k = 0; c.kinds[k]; ++k) {
            // Parts differ in the joined dimension (except the batch one, where they stay 1).
            std::vector<std::int64_t> sizes{1, 3, c.height, c.width};
            if (c.dim != 0) sizes[c.dim] += k;
            const at::Tensor t = part(c.kinds[k], sizes, k);
            parts.emplace_back(t, orderBchw, colorArgb);
            planes.push_back(c.kinds[k] == 'c' ? t.contiguous() : t);
        }
        const QuarnTensor joined = cat(parts, c.dim, deviceCpu, typeFp32, colorArgb);
        expectSameTensor(joined.tensor, at::cat(planes, c.dim));
        EXPECT_EQ(joined.colorFormat, colorArgb);
    }
}

TEST(CatInPlace, WritesIntoAGivenOutputThatFitsAndLeavesPartsAlreadyInPlace) {
    const std::vector<std::int64_t> sizes{1, 4, 300, 900};
    const at::Tensor whole = reusedBuffer(sizes).fill_(7.0f);
    at::Tensor into = whole;
    // The middle part already lies in its place; the others are copied and filled around it.
    at::Tensor middle = into.narrow(3, 300, 300);
    middle.copy_(values({1, 4, 300, 300}, 1));
    const at::Tensor middleBefore = middle.clone();
    const at::Tensor left = values({1, 4, 300, 300}, 2);
    const at::Tensor right = at::full({1}, 0.0f).expand({1, 4, 300, 300});
    const at::Tensor out = catInPlace({left, middle, right}, 3, into);
    ASSERT_TRUE(out.defined());
    EXPECT_EQ(out.data_ptr(), whole.data_ptr());
    expectSameTensor(out, at::cat({left, middleBefore, right.contiguous()}, 3));

    // An output of other sizes or type is not used: the result is memory of its own.
    const at::Tensor otherSizes = catInPlace({left, left}, 3, reusedBuffer({1, 4, 300, 601}));
    EXPECT_EQ(otherSizes.sizes(), at::IntArrayRef({1, 4, 300, 600}));
    const at::Tensor otherType = at::empty({1, 4, 300, 600}, at::kDouble);
    EXPECT_FALSE(catInPlace({left, left}, 3, otherType).is_alias_of(otherType));

    // A part that shares the output's memory anywhere but its own place would be overwritten
    // while it is read: the join is left to LibTorch.
    at::Tensor shared = reusedBuffer({1, 4, 300, 600});
    const at::Tensor misplaced = shared.narrow(3, 300, 300).copy_(left);
    EXPECT_FALSE(catInPlace({misplaced, left}, 3, shared).defined());
    const QuarnTensor fallback =
        cat({QuarnTensor(misplaced, orderBchw, colorArgb), QuarnTensor(left, orderBchw, colorArgb)}, 3, deviceCpu,
            typeFp32, colorKeep, shared);
    expectSameTensor(fallback.tensor, at::cat({left, left}, 3));
}

// The alpha plane is filled into the join (and into a given part of a larger output) instead of
// being made and copied; the bytes are the former ones plus rgb join.
TEST(CatInPlace, ToColorFillsItsAlphaPlaneWhereTheJoinLies) {
    const double labScales[3] = {100.0, 50.0, 110.0};
    for (const ColorFormat target : {colorArgb, colorBgra})
        for (const std::int64_t side : {16, 400}) {
            SCOPED_TRACE(testing::Message() << target << " " << side);
            const at::Tensor rgb = values({1, 3, side, side}, 3);
            const at::Tensor ones = at::ones({1, 1, side, side});
            const at::Tensor expected = target == colorArgb
                                            ? at::cat({ones, rgb}, 1)
                                            : at::cat({rgb.index_select(1, at::tensor({2, 1, 0})), ones}, 1);
            const QuarnTensor source(rgb, orderBchw, colorRgb);
            expectSameTensor(source.convertColorFormat(target, labScales).tensor, expected);

            at::Tensor larger = at::full({1, 4, side, 3 * side}, 9.0f);
            const at::Tensor slot = larger.narrow(3, side, side);
            const QuarnTensor placed = source.convertColorFormat(target, labScales, slot);
            expectSameTensor(placed.tensor.contiguous(), expected);
            EXPECT_EQ(placed.tensor.data_ptr() == slot.data_ptr(), side == 400) << "written in place when large";
            if (side == 400) expectSameTensor(slot.contiguous(), expected);
        }
}

}  // namespace
}  // namespace quarn
