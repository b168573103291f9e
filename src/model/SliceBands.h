#pragma once
#include <cstdint>

namespace quarn {

// The rows of one band of the sliced pass, for an input of `height` rows cut into `slices`
// bands with `overlap` rows of context, each band a multiple of `sizeMultiple` high. A multiple
// of m adds m rows even when the height already is one (1080 rows in 2 bands of multiple 4
// become 2 x 544). `end` is exclusive and may lie past the input, whose slicing then stops at
// its bottom.
struct SliceBand {
    std::int32_t bandHeight = 0;  // nominal height of every band
    std::int32_t extra = 0;       // rows added to reach the multiple
    std::int32_t start = 0;
    std::int32_t end = 0;
};

SliceBand sliceBand(std::int32_t height, std::int32_t slices, std::int32_t overlap, std::int32_t sizeMultiple,
                    std::int32_t band);

// Output rows that stand for `overlap` input rows: num / den x overlap in single precision,
// truncated.
std::int32_t overlapRemoval(std::int32_t outputScaleNum, std::int32_t outputScaleDen, std::int32_t overlap);

}  // namespace quarn
