/*
 * Decides which frames are rendered and which file number belongs to frame 0. An explicit
 * selection wins; otherwise the sequences among the input and layer files determine the range.
 * Only that second case fills in the warnings and the range text.
 */
#include "host/cli/RenderFrames.h"

#include <fmt/format.h>

#include "host/cli/FramePattern.h"
#include "host/cli/SequenceRange.h"

namespace quarn::cli {

namespace {

// The sequences among --input and the --layer files, in the order the command line gives them.
std::vector<std::string> sequencesInOrder(const RenderOptions& options) {
    std::vector<std::string> files;
    // Runs one step past the last layer, so that an input given after all layers is still placed.
    // With layersBeforeInput 1 and two layers, the order is layer, input, layer.
    for (std::size_t i = 0; i <= options.layers.size(); ++i) {
        if (i == options.layersBeforeInput && options.input) files.push_back(*options.input);
        if (i < options.layers.size()) files.push_back(options.layers[i].file);
    }
    std::vector<std::string> sequences;
    for (const auto& file : files)
        if (hasFrameNumber(file)) sequences.push_back(file);
    return sequences;
}

}  // namespace

RenderFrames renderFrames(const RenderOptions& options, A_u_long timeScale, A_long timeStep) {
    RenderFrames chosen;
    const auto sequences = sequencesInOrder(options);
    if (options.frames || sequences.empty()) {
        chosen.frames = framesOf(options.frames.value_or(FrameSelection{}), timeScale, timeStep);
        chosen.start = options.start.value_or(0);
        return chosen;
    }
    SequenceRange range = sequenceRange(sequences, options.start, lastFrameOnClock(timeStep));
    chosen.frames = range.frames;
    chosen.start = range.start;
    chosen.warnings = std::move(range.warnings);
    // Frame 0 is file start, so with start 1001 and last frame 47 the files end at 1048.
    chosen.range = fmt::format("frames 0 to {}, files {} to {}", range.frames.last, range.start,
                               range.start + range.frames.last);
    return chosen;
}

}  // namespace quarn::cli
