/*
 * Computes, without keeping any state, which input rows each band of a sliced pass reads and how
 * many output rows its overlap turns into.
 */
#include "model/SliceBands.h"


#include "common/Failure.h"
#include "common/Logging.h"

namespace quarn {

SliceBand sliceBand(std::int32_t height, std::int32_t slices, std::int32_t overlap, std::int32_t sizeMultiple,
                    std::int32_t band) {
    if (slices < 1 || sizeMultiple < 1) {
        failWith("cannot slice into {} bands of multiple {}", slices, sizeMultiple);
    }
    SliceBand b;
    const std::int32_t base = height / slices;
    // For 1000 rows in 3 bands of multiple 8, base is 333 and 333 % 8 is 5, so extra is 3 and each
    // band is 336 high.
    b.extra = sizeMultiple == 1 ? 0 : sizeMultiple - base % sizeMultiple;
    b.bandHeight = base + b.extra;
    b.start = b.bandHeight * band - (band == 0 ? 0 : overlap);
    // An overlap reaching above the first row would otherwise index from the bottom.
    if (b.start < 0) b.start = 0;
    // With overlap 16, band 1 of those three covers rows 320 up to 688, context on both sides.
    b.end = b.bandHeight * band + b.bandHeight + (band == slices - 1 ? 0 : overlap);
    return b;
}

std::int32_t overlapRemoval(std::int32_t outputScaleNum, std::int32_t outputScaleDen, std::int32_t overlap) {
    if (overlap == 0) return 0;
    if (outputScaleDen == 0) {
        failWith("output scale denominator is 0");
    }
    const float rows = static_cast<float>(outputScaleNum) / static_cast<float>(outputScaleDen) *
                       static_cast<float>(overlap);
    // 3 / 2 x 5 gives 7.5, cut to 7.
    return static_cast<std::int32_t>(rows);
}

}  // namespace quarn
