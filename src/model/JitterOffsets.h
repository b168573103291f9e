#pragma once
#include <cstdint>
#include <vector>

namespace quarn {

// The pixel offsets of the multisampled pass: sample j is shifted by radicalInverse(2, j) x
// maxExtension columns and radicalInverse(3, j) x maxExtension rows, truncated.
struct JitterOffsets {
    std::vector<std::int32_t> x;
    std::vector<std::int32_t> y;
};

// samples must lie in 1 to 256 (the length of the tables); any other count is refused.
JitterOffsets jitterOffsets(std::int32_t samples, std::int32_t maxExtension);

}  // namespace quarn
