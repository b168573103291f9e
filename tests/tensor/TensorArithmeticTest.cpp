// Member operations and their label rules, creation functions and concatenation.
#include <ATen/TensorIndexing.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "TensorTestSupport.h"
#include "tensor/RandomGenerator.h"

namespace quarn {
namespace {

using at::indexing::Slice;
using testing::expectFailureLogged;
using testing::floats;
using testing::LogCapture;
using testing::sizesOf;
using testing::valuesOf;

// Compares the label fields alone. The type LibTorch holds can differ from the dtype label, so
// tests that care about it check scalar_type() separately.
void expectLabels(const QuarnTensor& t, DataOrder order, DeviceType device, TensorType dtype, ColorFormat color) {
    EXPECT_EQ(t.order, order);
    EXPECT_EQ(t.device, device);
    EXPECT_EQ(t.dtype, dtype);
    EXPECT_EQ(t.colorFormat, color);
}

TEST(TensorArithmetic, ResultsKeepTheReceiversLabelsAndLeaveItUntouched) {
    // The two operands carry different colour labels, so a result labelled colorLab must have
    // taken it from the receiver. The numbers are chosen so that the table's results are exact in
    // float and can be compared with EXPECT_EQ.
    const QuarnTensor t = floats({1, 2, 3, 4}, {1, 4, 1}, orderHwc, colorLab);
    const QuarnTensor other = floats({2, 2, 2, 2}, {1, 4, 1}, orderHwc, colorRaw);
    struct Row {
        const char* name;
        std::function<QuarnTensor()> op;
        std::vector<float> expected;
    };
    // Each row holds a closure, so the operation runs inside its own SCOPED_TRACE. affine is
    // expected to be 1 - x (4 gives -3), and fmod by 3 turns 4 into 1. The sine is taken of zeros
    // because other inputs would need a tolerance.
    const std::vector<Row> table = {
        {"add", [&] { return t.add(other); }, {3, 4, 5, 6}},
        {"addScalar", [&] { return t.addScalar(0.5); }, {1.5, 2.5, 3.5, 4.5}},
        {"sub", [&] { return t.sub(other); }, {-1, 0, 1, 2}},
        {"mul", [&] { return t.mul(other); }, {2, 4, 6, 8}},
        {"mulScalar", [&] { return t.mulScalar(-2.0); }, {-2, -4, -6, -8}},
        {"div", [&] { return t.div(other); }, {0.5, 1, 1.5, 2}},
        {"divScalar", [&] { return t.divScalar(4.0); }, {0.25, 0.5, 0.75, 1}},
        {"fmod", [&] { return t.fmod(3.0); }, {1, 2, 0, 1}},
        {"clamp", [&] { return t.clamp(1.5, 3.0); }, {1.5, 2, 3, 3}},
        {"affine", [&] { return t.affine(); }, {0, -1, -2, -3}},
        {"sin", [&] { return t.mulScalar(0.0).sin(); }, {0, 0, 0, 0}},
        {"maxValue", [&] { return t.maxValue(); }, {4}},
        {"minValue", [&] { return t.minValue(); }, {1}},
        {"sum", [&] { return t.sum({1}, true); }, {10}},
        {"contiguous", [&] { return t.contiguous(); }, {1, 2, 3, 4}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const QuarnTensor result = row.op();
        EXPECT_EQ(valuesOf(result), row.expected);
        expectLabels(result, orderHwc, deviceCpu, typeFp32, colorLab);
    }
    // Checked after the whole table has run: an operation that wrote into its receiver would show
    // here and would also spoil the rows after it.
    EXPECT_EQ(valuesOf(t), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(t.maxValue().tensor.dim(), 0);  // the order label stays although no dimension is left
}

TEST(TensorArithmetic, NormDividesByTheChannelNorm) {
    // Channel 0 holds 3, 6 and channel 1 holds 4, 8. The first pixel (3, 4) has norm 5 and gives
    // 0.6, 0.8; the second (6, 8) has norm 10 and gives the same pair.
    const QuarnTensor t = floats({3, 6, 4, 8}, {1, 2, 1, 2}, orderBchw, colorRaw);
    const auto values = valuesOf(t.norm());
    const std::vector<float> expected = {0.6f, 0.6f, 0.8f, 0.8f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(values[i], expected[i], 1e-6);
}

TEST(TensorArithmetic, GreaterThanGivesRawBoolDataButKeepsTheTypeLabel) {
    const QuarnTensor t = floats({0.1f, 0.5f, 0.9f}, {1, 3}, orderBc, colorRgb);
    const QuarnTensor mask = t.greaterThan(0.4);
    EXPECT_EQ(mask.tensor.scalar_type(), at::kBool);
    expectLabels(mask, orderBc, deviceCpu, typeFp32, colorRaw);
    // The bool mask 0, 1, 1 has to become floating before 1 - x is worked out, because LibTorch
    // refuses subtraction on bool tensors.
    const QuarnTensor inverse = mask.affine();
    EXPECT_TRUE(at::isFloatingType(inverse.tensor.scalar_type()));
    EXPECT_EQ(valuesOf(inverse), (std::vector<float>{1, 0, 0}));
}

TEST(TensorArithmetic, RemapRangeBroadcastsZeroDimensionalBounds) {
    const QuarnTensor t = floats({2, 4, 6}, {1, 3}, orderBc, colorRaw);
    // The old bounds are zero-dimensional and the new ones have size {1}; both must broadcast over
    // {1, 3}. The value 4 lies halfway between 2 and 6, so it lands halfway between -1 and 1, at
    // 0.
    const QuarnTensor result = t.remapRange(t.minValue(), t.maxValue(), full(-1.0, deviceCpu), full(1.0, deviceCpu));
    EXPECT_EQ(valuesOf(result), (std::vector<float>{-1, 0, 1}));
    expectLabels(result, orderBc, deviceCpu, typeFp32, colorRaw);
}

TEST(TensorArithmetic, ViewRepeatAndIndexLabels) {
    const QuarnTensor t = floats({1, 2, 3, 4, 5, 6}, {1, 3, 1, 2}, orderBchw, colorRgb);
    const QuarnTensor viewed = t.view({3, 2}, orderCh, colorRaw);
    EXPECT_EQ(sizesOf(viewed), (std::vector<std::int64_t>{3, 2}));
    expectLabels(viewed, orderCh, deviceCpu, typeFp32, colorRaw);

    // repeat stores the label it is given, so colorKeep itself ends up on the result. indexTensor
    // below treats colorKeep differently and puts the receiver's format there.
    EXPECT_EQ(t.repeat({1, 1, 1, 2}, colorKeep).colorFormat, colorKeep);
    EXPECT_EQ(t.repeat({2, 1, 1, 1}, colorLab).colorFormat, colorLab);
    EXPECT_EQ(sizesOf(t.repeat({2, 1, 1, 1}, colorLab)), (std::vector<std::int64_t>{2, 3, 1, 2}));

    const QuarnTensor kept = t.indexTensor({Slice(), Slice(1, 2)}, colorKeep);
    EXPECT_EQ(kept.colorFormat, colorRgb);
    // Slice(1, 2) on dimension 1 leaves channel 1 alone, and with two columns per channel that is
    // 3, 4.
    EXPECT_EQ(valuesOf(kept), (std::vector<float>{3, 4}));
    EXPECT_EQ(t.indexTensor({Slice(), Slice(0, 1)}, colorAlpha).colorFormat, colorAlpha);
}

TEST(TensorArithmetic, IndexPutWritesTheSharedStorage) {
    const QuarnTensor t(at::zeros({1, 4}), orderBc, colorRaw);
    // Copying a QuarnTensor shares the storage, so this copy shows whether indexPut writes in
    // place.
    const QuarnTensor copy(t);
    // The integer index picks row 0 and the slice its columns 0 and 1. The method can be called on
    // a const tensor although it changes the shared data.
    const QuarnTensor result = t.indexPut({0, Slice(0, 2)}, 7.0f);
    EXPECT_EQ(valuesOf(copy), (std::vector<float>{7, 7, 0, 0}));
    EXPECT_EQ(tensorDataPtr(result), tensorDataPtr(t));
    t.indexPut({0, 3}, at::tensor(9.0f));
    EXPECT_EQ(valuesOf(copy), (std::vector<float>{7, 7, 0, 9}));
}

TEST(TensorDevice, MovesAndConversions) {
    const QuarnTensor t = floats({1.5f, 2.5f}, {1, 2}, orderBc, colorRaw);
    LogCapture log;
    const QuarnTensor same = t.toDevice(deviceCpu);
    // Equal data pointers prove that a move to the device the tensor is already on copies nothing.
    EXPECT_EQ(tensorDataPtr(same), tensorDataPtr(t));
    EXPECT_EQ(t.toCpu().device, deviceCpu);
    expectFailureLogged([&] { t.toDevice(static_cast<DeviceType>(2)); }, "device type not known");

    const QuarnTensor half = t.toDtype(typeFp16);
    EXPECT_EQ(half.tensor.scalar_type(), at::kHalf);
    EXPECT_EQ(half.dtype, typeFp16);
    EXPECT_TRUE(log.has(spdlog::level::debug, "tensor now has format fp16"));
    EXPECT_TRUE(log.has(spdlog::level::debug, "tensor is now on cpu"));
    // Conversion to byte drops the fraction instead of rounding: 1.5 becomes 1 and 2.5 becomes 2.
    EXPECT_EQ(valuesOf(t.toDtype(typeByte)), (std::vector<float>{1, 2}));
    expectFailureLogged([&] { t.toDtype(static_cast<TensorType>(8)); }, "target type not implemented");
}

TEST(TensorCreation, FactoriesLabelFromTheirData) {
    const QuarnTensor z = zeros({1, 2, 3}, orderChw, deviceCpu, typeInt, colorRgb);
    EXPECT_EQ(z.tensor.scalar_type(), at::kInt);
    expectLabels(z, orderChw, deviceCpu, typeInt, colorRgb);
    EXPECT_FALSE(z.tensor.requires_grad());

    // An empty size list means a zero-dimensional tensor with one element, not an empty tensor.
    const QuarnTensor o = ones({}, orderEmpty, deviceCpu, typeFp32, colorRaw);
    EXPECT_EQ(o.tensor.dim(), 0);
    EXPECT_EQ(o.tensor.item<float>(), 1.0f);

    // The end is exclusive, and a leading dimension of 1 is added to fit the orderBc label. Equal
    // bounds give a valid tensor of size {1, 0}.
    const QuarnTensor range = arange(0, 5, deviceCpu, typeFp32);
    EXPECT_EQ(sizesOf(range), (std::vector<std::int64_t>{1, 5}));
    EXPECT_EQ(valuesOf(range), (std::vector<float>{0, 1, 2, 3, 4}));
    expectLabels(range, orderBc, deviceCpu, typeFp32, colorRaw);
    EXPECT_EQ(sizesOf(arange(5, 5, deviceCpu, typeInt)), (std::vector<std::int64_t>{1, 0}));

    // full gives one element in one dimension, unlike ones({}) above, which has no dimension at
    // all.
    const QuarnTensor f = full(2.5, deviceCpu);
    EXPECT_EQ(sizesOf(f), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(valuesOf(f), (std::vector<float>{2.5f}));
    expectLabels(f, orderC, deviceCpu, typeFp32, colorRaw);
}

TEST(TensorCreation, NegativeSizesAreRefusedBeforeAllocating) {
    // Only negative entries are refused; an empty list and a size of 0 are both legal.
    EXPECT_NO_THROW(checkSizes({}));
    EXPECT_NO_THROW(checkSizes({0, 3}));
    expectFailureLogged([] { zeros({1, -3}, orderBc, deviceCpu, typeFp32, colorRaw); }, "size cannot be negative");
    expectFailureLogged([] { ones({-1}, orderC, deviceCpu, typeFp32, colorRaw); }, "size cannot be negative");
    expectFailureLogged([] { rand({-1}, orderC, deviceCpu, typeFp32, colorRaw, 1); }, "size cannot be negative");
}

TEST(TensorCreation, RandIsReproducibleBySeed) {
    const auto draw = [](std::int32_t seed) { return rand({1, 3, 4, 4}, orderBchw, deviceCpu, typeFp32, colorRgb, seed); };
    const QuarnTensor a = draw(-7), b = draw(-7), c = draw(8);
    EXPECT_TRUE(a.tensor.equal(b.tensor));
    EXPECT_FALSE(a.tensor.equal(c.tensor));
    EXPECT_GE(a.tensor.min().item<float>(), 0.0f);
    EXPECT_LT(a.tensor.max().item<float>(), 1.0f);
    // The seed is sign-extended as LibTorch's manual seed takes it.
    at::manual_seed(static_cast<std::uint64_t>(std::int64_t{-7}));
    // The same draw made directly through LibTorch must match bit for bit, so rand may not consume
    // random numbers of its own between seeding and drawing.
    EXPECT_TRUE(at::rand({1, 3, 4, 4}).equal(a.tensor));
}

TEST(TensorCreation, RandHoldsTheGeneratorLockFromSeedToDraw) {
    const auto draw = [] { return rand({64}, orderC, deviceCpu, typeFp32, colorRaw, 3); };
    // The reference is drawn before the mutex is held and before the second thread starts, so
    // nothing can disturb it.
    const QuarnTensor expected = draw();
    std::atomic<bool> drawn{false};
    QuarnTensor got;
    std::unique_lock<std::recursive_mutex> held(randomGeneratorMutex());
    std::thread other([&] {
        got = draw();
        drawn = true;
    });
    // Another render thread seeding and drawing meanwhile: the waiting draw must not see it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The other thread must be blocked on the mutex by now. A thread that merely starts late also
    // leaves the flag false, so slow scheduling cannot make this check fail.
    EXPECT_FALSE(drawn.load());
    // This changes the state of the shared generator. A draw that had seeded before waiting for
    // the lock would continue from here and differ from the reference.
    at::manual_seed(99);
    at::rand({64});
    held.unlock();
    // The join must come before got is read, since the other thread writes it. The check above is
    // a non-fatal EXPECT for the same reason: returning early would destroy a joinable thread and
    // end the process.
    other.join();
    EXPECT_TRUE(got.tensor.equal(expected.tensor));
}

TEST(TensorCat, JoinsInBchwAndReturnsTheFirstOrder) {
    const QuarnTensor hwc(at::ones({4, 6, 3}), orderHwc, colorRgb);
    const QuarnTensor bchw(at::zeros({1, 2, 4, 6}, at::kByte), orderBchw, colorAb);
    // Dimension 1 counts in "bchw", even though the first tensor is "hwc". {1, 3, 4, 6} and {1, 2,
    // 4, 6} join to {1, 5, 4, 6}, which goes back to "hwc" as {4, 6, 5}. colorKeep takes the first
    // tensor's colour.
    const QuarnTensor kept = cat({hwc, bchw}, 1, deviceCpu, typeFp32, colorKeep);
    EXPECT_EQ(sizesOf(kept), (std::vector<std::int64_t>{4, 6, 5}));
    expectLabels(kept, orderHwc, deviceCpu, typeFp32, colorRgb);
    EXPECT_EQ(kept.tensor.scalar_type(), at::kFloat);
    // One pixel holds three ones from the first tensor and two zeros from the second, so its
    // channels add up to 3.
    EXPECT_EQ(kept.tensor.index({0, 0}).sum().item<float>(), 3.0f);

    const QuarnTensor labelled = cat({bchw, hwc}, 1, deviceCpu, typeByte, colorLab);
    EXPECT_EQ(sizesOf(labelled), (std::vector<std::int64_t>{1, 5, 4, 6}));
    expectLabels(labelled, orderBchw, deviceCpu, typeByte, colorLab);
    EXPECT_EQ(labelled.tensor.scalar_type(), at::kByte);
}

TEST(TensorCat, RefusesEmptyListsAndUnconvertibleOrders) {
    expectFailureLogged([] { cat({}, 1, deviceCpu, typeFp32, colorKeep); }, "cat of an empty list");
    const QuarnTensor good(at::zeros({1, 1, 2, 2}), orderBchw, colorRaw);
    const QuarnTensor odd(at::zeros({2, 2}), orderWc, colorRaw);
    EXPECT_THROW(cat({good, odd}, 1, deviceCpu, typeFp32, colorKeep), std::invalid_argument);
    // Both tensors have a convertible order here, but heights and widths of 2 and 3 cannot be
    // joined along the channels.
    EXPECT_THROW(cat({good, QuarnTensor(at::zeros({1, 1, 3, 3}), orderBchw, colorRaw)}, 1, deviceCpu, typeFp32,
                     colorKeep),
                 std::exception);
}

}  // namespace
}  // namespace quarn
