#pragma once
#include <ATen/ATen.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/LogCapture.h"
#include "tensor/QuarnTensor.h"

namespace quarn::testing {

inline std::vector<std::int64_t> sizesOf(const QuarnTensor& t) { return t.tensor.sizes().vec(); }

// The tensor's elements as floats, in row-major order.
inline std::vector<float> valuesOf(const QuarnTensor& t) {
    const at::Tensor flat = t.tensor.to(at::kFloat).contiguous().flatten();
    return std::vector<float>(flat.data_ptr<float>(), flat.data_ptr<float>() + flat.numel());
}

inline QuarnTensor floats(std::vector<float> values, std::vector<std::int64_t> sizes, DataOrder order,
                          ColorFormat color) {
    return QuarnTensor(at::tensor(values, at::kFloat).view(sizes).clone(), order, color);
}

// Expects a std::exception whose reason went to the log at err level.
template <typename F>
void expectFailureLogged(F&& call, const std::string& errLine) {
    LogCapture log;
    EXPECT_THROW(call(), std::exception);
    EXPECT_TRUE(log.has(spdlog::level::err, errLine)) << "missing err line: " << errLine;
}

// Expects std::invalid_argument with exactly this text.
template <typename F>
void expectInvalid(F&& call, const std::string& text) {
    try {
        call();
        ADD_FAILURE() << "no exception, expected: " << text;
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), text);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "wrong exception: " << e.what() << ", expected: " << text;
    }
}

}  // namespace quarn::testing
