#pragma once
#include "model/InferenceOptions.h"
#include "tensor/TensorEnums.h"

namespace quarn {

// The frame's run options as the encoder/decoder and the keyer run with them: jitter by up to
// 32 pixels, shrunk first and padded back by reflection, bilinear, results in "bchw". In a plain
// pass the jitter settings change nothing but the model-run key, which they are part of.
InferenceOptions jitteredRunOptions(const InferenceOptions& frameOptions, RunMode runMode, ColorFormat outputColor);

}  // namespace quarn
