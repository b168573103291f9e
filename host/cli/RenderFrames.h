#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/cli/FrameRange.h"
#include "host/cli/RenderOptions.h"

namespace quarn::cli {

// The frames a render shows and the file number of its frame 0 in the image sequences.
struct RenderFrames {
    FrameSpan frames;
    std::int64_t start = 0;
    std::vector<std::string> warnings;
    // For frames that the sequences' files chose: which, for the summary ("frames 0 to 47,
    // files 1001 to 1048"); empty otherwise.
    std::string range;
};

// Those --frames or --time name, from --start (default 0); without either, frame 0 when no
// --input or --layer is a sequence, else the frames the sequences cover (SequenceRange.h), the
// first sequence in command-line order first. Throws a usage error.
RenderFrames renderFrames(const RenderOptions& options, A_u_long timeScale, A_long timeStep);

}  // namespace quarn::cli
