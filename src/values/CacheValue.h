#pragma once
#include <opencv2/core/mat.hpp>

#include <cstddef>
#include <variant>
#include <vector>

#include "values/QuarnIValue.h"

namespace quarn {

// A value in the result cache: 0 and 1 a node result of that alternative, 2 the whole output
// list of one model run.
using CacheValue = std::variant<QuarnIValue, cv::Mat, std::vector<QuarnIValue>>;
inline constexpr std::size_t cacheValueValueIndex = 0;
inline constexpr std::size_t cacheValueMatIndex = 1;
inline constexpr std::size_t cacheValueListIndex = 2;

}  // namespace quarn
