#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/FrameRange.h"

namespace quarn::cli {

// The frames image sequences cover, for a render that names none: frame 0 is file `start`
// (given, or else the first file of the first sequence found on disk), and the frames go on
// while every sequence has its next file. A gap that ends them is named in a warning.
struct SequenceRange {
    std::int64_t start = 0;  // the file number of frame 0
    FrameSpan frames;        // from frame 0
    std::vector<std::string> warnings;
};

// `patterns` are numbered patterns (FramePattern.h) in command-line order; the frames end at
// `lastFrame` at the latest. Throws a usage error when the first sequence has no file on disk
// or a sequence lacks the file of frame 0.
SequenceRange sequenceRange(const std::vector<std::string>& patterns,
                            std::optional<std::int64_t> start, int lastFrame);

}  // namespace quarn::cli
