// Enumeration names, label derivation and the dimension queries.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "TensorTestSupport.h"

namespace quarn {
namespace {

using testing::expectFailureLogged;
using testing::expectInvalid;
using testing::LogCapture;

TEST(TensorEnums, OrderNames) {
    const std::vector<std::pair<std::int32_t, std::string>> table = {
        {-1, "non init"}, {0, "bchw"},  {1, "bhwc"},  {2, "bwhc"},  {3, "chw"}, {4, "hwc"},
        {5, "hw"},        {6, "wc"},    {7, "w"},     {8, "c"},     {9, "bc"},  {10, "bhw"},
        {11, "bch"},      {12, "ch"},   {13, "empty"}, {14, "raw order"}, {15, "UNKNOWN"}, {-2, "UNKNOWN"},
    };
    for (const auto& [value, name] : table) EXPECT_EQ(orderName(static_cast<DataOrder>(value)), name) << value;
}

TEST(TensorEnums, DeviceAndTypeNames) {
    EXPECT_EQ(deviceName(deviceCpu), "cpu");
    EXPECT_EQ(deviceName(deviceCuda), "cuda");
    expectFailureLogged([] { deviceName(static_cast<DeviceType>(2)); }, "device type not known");

    const std::array<const char*, 6> names = {"byte", "short", "fp16", "fp32", "bool", "int"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tensorTypeName(static_cast<TensorType>(i)), names[i]);
    LogCapture log;
    EXPECT_THROW(tensorTypeName(static_cast<TensorType>(6)), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, "6"));
    EXPECT_TRUE(log.has(spdlog::level::err, "tensor type not known"));
}

TEST(TensorEnums, ScalarTypes) {
    const std::vector<std::pair<TensorType, c10::ScalarType>> table = {
        {typeByte, at::kByte}, {typeShort, at::kShort}, {typeFp16, at::kHalf},
        {typeFp32, at::kFloat}, {typeBool, at::kBool},  {typeInt, at::kInt},
    };
    for (const auto& [type, scalar] : table) {
        EXPECT_EQ(toScalarType(type), scalar);
        // The constructor derives the same number back from the data.
        EXPECT_EQ(QuarnTensor(at::zeros({2}, scalar), orderC, colorRaw).dtype, type);
    }
    expectFailureLogged([] { toScalarType(static_cast<TensorType>(-1)); }, "target type not implemented");
}

TEST(TensorEnums, ChannelsOfFormat) {
    // value -> channel count, 0 for the values that are refused
    const std::vector<std::pair<std::int32_t, std::int32_t>> table = {
        {-1, 0}, {0, 4}, {1, 3}, {2, 1}, {3, 4},  {4, 3},  {5, 3},  {6, 2},  {7, 1},
        {8, 3},  {9, 1}, {10, 1}, {11, 3}, {12, 1}, {13, 3}, {14, 1}, {15, 0}, {16, 0},
    };
    for (const auto& [value, channels] : table) {
        const auto format = static_cast<ColorFormat>(value);
        if (channels > 0) {
            EXPECT_EQ(channelsOfFormat(format), channels) << value;
        } else {
            expectFailureLogged([&] { channelsOfFormat(format); }, "can't get number of channels for this format");
        }
    }
}

TEST(TensorEnums, ExpectedDims) {
    const std::vector<std::pair<std::int32_t, std::int32_t>> table = {
        {0, 4}, {1, 4}, {2, 4}, {3, 3}, {4, 3}, {5, 2}, {7, 1}, {8, 1}, {9, 2}, {10, 3}, {11, 3}, {12, 2}, {13, 0},
    };
    for (const auto& [order, dims] : table) EXPECT_EQ(expectedDims(static_cast<DataOrder>(order)), dims) << order;
    for (const std::int32_t order : {-1, 6, 14, 15})
        expectInvalid([&] { expectedDims(static_cast<DataOrder>(order)); }, "not implemented in expected dims");
}

TEST(QuarnTensorWrapper, ConstructorDerivesDeviceAndType) {
    const QuarnTensor mask(at::zeros({1, 1, 2, 2}, at::kBool), orderBchw, colorRaw);
    EXPECT_EQ(mask.dtype, typeBool);
    EXPECT_EQ(mask.device, deviceCpu);
    EXPECT_EQ(mask.order, orderBchw);
    EXPECT_EQ(mask.colorFormat, colorRaw);

    for (const auto refused : {at::kLong, at::kDouble}) {
        LogCapture log;
        EXPECT_THROW(QuarnTensor(at::zeros({2}, refused), orderC, colorRaw), std::exception);
        EXPECT_TRUE(log.has(spdlog::level::err, std::to_string(static_cast<int>(refused))));
        EXPECT_TRUE(log.has(spdlog::level::err, "scalar type not known"));
    }
    EXPECT_THROW(QuarnTensor(at::Tensor(), orderC, colorRaw), std::exception);
}

TEST(QuarnTensorWrapper, CopiesShareStorage) {
    QuarnTensor a(at::zeros({3}), orderC, colorRaw);
    const QuarnTensor b(a);
    QuarnTensor c;
    c = a;
    a.tensor.fill_(5.0f);
    EXPECT_EQ(testing::valuesOf(b), (std::vector<float>{5, 5, 5}));
    EXPECT_EQ(tensorDataPtr(c), tensorDataPtr(a));
    EXPECT_EQ(c.order, orderC);
    EXPECT_EQ(c.colorFormat, colorRaw);
}

TEST(QuarnTensorWrapper, FromBlobWrapsCallerMemoryAndKeepsLabels) {
    std::vector<float> pixels(2 * 3 * 4, 0.0f);
    const QuarnTensor t = QuarnTensor::fromBlob(pixels.data(), {2, 3, 4}, orderHwc, static_cast<DeviceType>(7),
                                                typeFp32, colorArgb);
    EXPECT_TRUE(t.tensor.device().is_cpu());
    EXPECT_EQ(t.device, 7);
    EXPECT_EQ(tensorDevice(t), 7);
    EXPECT_EQ(tensorDtype(t), typeFp32);
    EXPECT_EQ(t.order, orderHwc);
    EXPECT_EQ(t.colorFormat, colorArgb);
    EXPECT_EQ(tensorDataPtr(t), pixels.data());
    pixels[5] = 2.0f;
    EXPECT_EQ(t.tensor.flatten()[5].item<float>(), 2.0f);

    std::vector<std::int16_t> shorts(4, 7);
    const QuarnTensor s = QuarnTensor::fromBlob(shorts.data(), {4}, orderC, deviceCpu, typeShort, colorRaw);
    EXPECT_EQ(s.tensor.scalar_type(), at::kShort);
}

// Dimension queries on the sizes {11, 12, 13, 14}; `err` is an err line plus std::exception,
// `bad` a std::invalid_argument.
constexpr std::int32_t err = INT_MIN;
constexpr std::int32_t bad = INT_MIN + 1;

struct DimsRow {
    std::int32_t order;
    std::int32_t height, width, tensorChannels, channelCount, batch;
    const char* errLine;  // the err line of the `err` entry
};

TEST(TensorDims, QueriesFollowTheOrderTable) {
    const std::vector<DimsRow> table = {
        {0, 13, 14, 12, 12, 11, nullptr},
        {1, 12, 13, 14, 14, 11, nullptr},
        {2, 13, 12, 14, 14, 11, nullptr},
        {3, 12, 13, 11, 11, err, "chw no batch"},
        {4, 11, 12, 13, 13, err, "hwc no batch"},
        {8, 1, 1, 11, 11, err, "c no batch"},
        {9, 1, 1, 12, 12, 11, nullptr},
        {10, 12, 13, 1, err, 11, "bhw no channel"},
        {11, 13, 1, bad, 12, 11, nullptr},
        {12, 12, 1, bad, 11, err, "ch no batch"},
        {-1, bad, bad, bad, bad, bad, nullptr},
        {5, bad, bad, bad, bad, bad, nullptr},
        {6, bad, bad, bad, bad, bad, nullptr},
        {7, bad, bad, bad, bad, bad, nullptr},
        {13, bad, bad, bad, bad, bad, nullptr},
        {14, bad, bad, bad, bad, bad, nullptr},
        {99, bad, bad, bad, bad, bad, nullptr},
    };
    const std::vector<std::int64_t> sizes = {11, 12, 13, 14};
    for (const auto& row : table) {
        SCOPED_TRACE("order " + std::to_string(row.order));
        const auto order = static_cast<DataOrder>(row.order);
        const QuarnTensor t(at::zeros(sizes), order, colorRaw);
        const auto check = [&](std::int32_t expected, auto&& query, const char* invalidText) {
            if (expected == bad) {
                expectInvalid(query, invalidText);
            } else if (expected == err) {
                expectFailureLogged(query, row.errLine);
            } else {
                EXPECT_EQ(query(), expected);
            }
        };
        check(row.height, [&] { return getHeight(sizes, order); }, "not implemented in getheight");
        check(row.height, [&] { return tensorHeight(t); }, "not implemented in getheight");
        check(row.width, [&] { return getWidth(sizes, order); }, "not implemented in getwidth");
        check(row.width, [&] { return tensorWidth(t); }, "not implemented in getwidth");
        check(row.tensorChannels, [&] { return tensorChannels(t); }, "order not implemented in get nchannels");
        check(row.channelCount, [&] { return channelCount(sizes, order); }, "not implemented in channelcount");
        check(row.batch, [&] { return batchSize(sizes, order); }, "not implemented in batchsize");
    }
}

TEST(TensorDims, TensorChannelsLogsTheOrderItRefuses) {
    LogCapture log;
    EXPECT_THROW(tensorChannels(QuarnTensor(at::zeros({2, 3, 4}), orderBch, colorRaw)), std::invalid_argument);
    EXPECT_TRUE(log.has(spdlog::level::debug, "order: 11"));
}

TEST(TensorDims, AnswersAreTheLow32Bits) {
    const std::int64_t big = (std::int64_t{1} << 32) + 7;
    EXPECT_EQ(getHeight({1, 1, big, 1}, orderBchw), 7);
    EXPECT_EQ(sizesToOrder({1, 1, big, 1}, orderBchw, orderHwc), (std::vector<std::int64_t>{7, 1, 1}));
}

TEST(TensorDims, ShortSizeListsAreRefused) {
    EXPECT_THROW(getHeight({}, orderBchw), std::invalid_argument);
    EXPECT_THROW(getWidth({1, 3, 4}, orderBchw), std::invalid_argument);
    EXPECT_THROW(channelCount({1, 2}, orderBhwc), std::invalid_argument);
    EXPECT_THROW(batchSize({}, orderBc), std::invalid_argument);
    EXPECT_THROW(tensorHeight(QuarnTensor(at::zeros({4}), orderBchw, colorRaw)), std::invalid_argument);
    // Orders whose answer reads no size still answer.
    EXPECT_EQ(getWidth({}, orderCh), 1);
    expectFailureLogged([] { sizesToOrder({2, 3}, orderBchw, orderHwc); }, "sizes too short in sizes to order");
}

TEST(TensorDims, SizesToOrder) {
    struct Row {
        std::vector<std::int64_t> sizes;
        DataOrder from, to;
        std::vector<std::int64_t> expected;
    };
    const std::vector<Row> table = {
        {{2, 3, 64, 48}, orderBchw, orderHwc, {64, 48, 3}},
        {{64, 48, 3}, orderHwc, orderBchw, {1, 3, 64, 48}},
        {{5}, orderC, orderBhw, {1, 1, 1}},
        {{2, 64, 48, 3}, orderBhwc, orderBwhc, {2, 48, 64, 3}},
        {{2, 48, 64, 3}, orderBwhc, orderChw, {3, 64, 48}},
        {{3, 64, 48}, orderChw, orderBc, {1, 3}},
        {{2, 7}, orderBc, orderBchw, {2, 7, 1, 1}},
        {{2, 64, 48}, orderBhw, orderBhwc, {2, 64, 48, 1}},
        {{2, 3, 64}, orderBch, orderCh, {3, 64}},
        {{3, 64}, orderCh, orderC, {3}},
        {{2, 3, 64, 48}, orderBchw, orderBch, {2, 3, 64}},
    };
    for (const auto& row : table) EXPECT_EQ(sizesToOrder(row.sizes, row.from, row.to), row.expected);
    for (const std::int32_t order : {-1, 5, 6, 7, 13, 14, 20}) {
        expectFailureLogged([&] { sizesToOrder({1, 2, 3, 4}, static_cast<DataOrder>(order), orderBchw); },
                            "not implemented in sizes to order");
        expectFailureLogged([&] { sizesToOrder({1, 2, 3, 4}, orderBchw, static_cast<DataOrder>(order)); },
                            "not implemented in sizes to order");
    }
}

}  // namespace
}  // namespace quarn
