/*
 * Derives run options from the frame's by overriding run mode, jitter and output settings in a
 * copy; other fields carry over and the caller's options stay unchanged.
 */
#include "effect/JitteredRunOptions.h"

namespace quarn {

InferenceOptions jitteredRunOptions(const InferenceOptions& frameOptions, RunMode runMode, ColorFormat outputColor) {
    InferenceOptions options = frameOptions;
    options.runMode = runMode;
    options.jitterInterpolation = interpBilinear;
    options.shrinkBeforeJitter = true;
    options.jitterPadMode = padReflect;
    options.maxExtension = 32;
    options.outputOrder = orderBchw;
    options.outputColor = outputColor;
    return options;
}

}  // namespace quarn
