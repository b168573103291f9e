#pragma once
#include <opencv2/core/mat.hpp>

#include <cstddef>
#include <variant>
#include <vector>

#include "values/QuarnIValue.h"

namespace quarn {

// What one node produces: 0 a framework value, 1 an OpenCV matrix (only ever carried and
// cached; every consumer that needs a value refuses it). Default: a value holding None.
using NodeResult = std::variant<QuarnIValue, cv::Mat>;
inline constexpr std::size_t nodeResultValueIndex = 0;
inline constexpr std::size_t nodeResultMatIndex = 1;

// The evaluated value of one node argument: 0 the result of one input node, 1 the results of
// an input list, in list order.
using NodeInput = std::variant<NodeResult, std::vector<NodeResult>>;
inline constexpr std::size_t nodeInputSingleIndex = 0;
inline constexpr std::size_t nodeInputListIndex = 1;

// The framework values of the results, in order; a matrix among them throws
// std::bad_variant_access.
std::vector<QuarnIValue> unwrapResults(std::vector<NodeResult> results);

}  // namespace quarn
