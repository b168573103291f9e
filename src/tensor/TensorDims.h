#pragma once
#include <cstdint>
#include <vector>

#include "tensor/TensorEnums.h"

namespace quarn {

// Where batch, channel, height and width sit in a sizes list of a given order. Each answer is the
// low 32 bits of the 64-bit size. An order a query has no answer for throws
// std::invalid_argument ("not implemented in getheight", ...); a list too short for its order is
// refused the same way.

std::int32_t getHeight(std::vector<std::int64_t> sizes, DataOrder order);
std::int32_t getWidth(std::vector<std::int64_t> sizes, DataOrder order);
// Refuses "bhw" (no channel dimension), answers for "bch" and "ch".
std::int32_t channelCount(std::vector<std::int64_t> sizes, DataOrder order);
std::int32_t batchSize(std::vector<std::int64_t> sizes, DataOrder order);

// The sizes a tensor of `sizes` in order `from` has after conversion to order `to`.
std::vector<std::int64_t> sizesToOrder(std::vector<std::int64_t> sizes, DataOrder from, DataOrder to);

}  // namespace quarn
