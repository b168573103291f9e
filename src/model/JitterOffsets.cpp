#include "model/JitterOffsets.h"


#include "common/Failure.h"
#include "common/JitterTables.h"
#include "common/Logging.h"

namespace quarn {

JitterOffsets jitterOffsets(std::int32_t samples, std::int32_t maxExtension) {
    if (samples < 1 || samples > jitterTableSize) {
        failWith("samples must lie in 1 to {}, not {}", jitterTableSize, samples);
    }
    JitterOffsets offsets;
    offsets.x.reserve(samples);
    offsets.y.reserve(samples);
    for (std::int32_t j = 0; j < samples; ++j) {
        offsets.x.push_back(static_cast<std::int32_t>(radicalInverse(2, j) * maxExtension));
        offsets.y.push_back(static_cast<std::int32_t>(radicalInverse(3, j) * maxExtension));
    }
    return offsets;
}

}  // namespace quarn
