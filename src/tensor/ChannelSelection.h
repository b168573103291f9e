#pragma once
#include <cstdint>
#include <vector>

#include "tensor/QuarnTensor.h"

namespace quarn {

// Channel selections of a "bchw" image for the colour conversions. They take plain tensor calls
// rather than index lists: copying LibTorch's index objects reads fields they never set.

// The channels at the given positions, in that order (a copy), labelled `label`.
QuarnTensor pickChannels(const QuarnTensor& bchw, const std::vector<std::int64_t>& channels, ColorFormat label);
// Channels start to end - 1 (a view), labelled `label`.
QuarnTensor channelRange(const QuarnTensor& bchw, std::int64_t start, std::int64_t end, ColorFormat label);

}  // namespace quarn
