#pragma once
#include <array>
#include <cstdint>

#include "aehost/EffectArgsBase.h"
#include "aehost/LayerCheckout.h"
#include "aehost/StepResult.h"

namespace quarn {

struct CommandContext;

inline constexpr std::int32_t maxInputs = 100;

// Mode index: the "Mode" popup minus one.
inline constexpr std::int32_t modeGenerative = 0;
inline constexpr std::int32_t modeNeuralTransition = 1;
inline constexpr std::int32_t modeFrameInterpolation = 2;
inline constexpr std::int32_t modeTextToImage = 3;

// One entry of the Generative mode's class list.
struct ClassInput {
    std::int32_t classId = 0;
    float influence = 0.0f;  // fraction: 1.0 is 100 %
};

// One entry of the Neural Transition mode's layer list.
struct LayerInput {
    LayerCheckout layer;
    float influence = 0.0f;  // fraction
};

// The effect's parameters at the frame's time, in the units the pipelines use. Allocated
// value-initialised: whatever a mode does not read stays 0. The pipelines read only this record,
// never the host's parameters.
struct EffectArgs : EffectArgsBase {
    std::int32_t mode = 0;
    std::int32_t resolution = 0;   // 0 Low, 1 Medium, 2 High
    std::int32_t customNoise = 0;  // 1: "Custom Layer"
    LayerCheckout noiseLayer;
    float noiseOffset = 0.0f;      // turns: 1.0 is 360 degrees
    std::int32_t noiseSeed = 0;
    std::array<ClassInput, maxInputs> classInputs{};
    std::array<LayerInput, maxInputs> layerInputs{};
    std::int32_t numClasses = 0;   // 0 to 100
    std::int32_t numLayers = 0;    // 0 to 100
    bool normalize = false;
    float variety = 0.0f;
    float noiseMultiplicator = 0.0f;
    float noiseAddition = 0.0f;
    float latentDetailNoise = 0.0f;
    float contentMultiplicator = 0.0f;
    float contentAddition = 0.0f;
    float textVariety = 0.0f;
    float textNoiseMultiplicator = 0.0f;
    float textNoiseAddition = 0.0f;
    float textContentMultiplicator = 0.0f;
    float textContentAddition = 0.0f;
    std::int32_t blocky = 0;
    bool superresolution = false;
    bool automaticKeying = false;
    std::int32_t scaling = 0;        // 0 Inside, 1 Outside, 2 Fit
    std::int32_t interpolation = 0;  // 0 Nearest, 1 Bilinear, 2 Bicubic
    LayerCheckout frameLayer0;
    LayerCheckout frameLayer1;
    float timestep = 0.0f;
};

// The conversions from host values into the record's units.
std::int32_t modeFromPopup(std::int32_t popup);
std::int32_t resolutionFromPopup(std::int32_t popup);
std::int32_t scalingFromPopup(std::int32_t popup);  // also "Interpolation" (1030): same mapping
// A percent (or unit) slider's value as a fraction of its slider maximum; a maximum of 0 (a
// definition the host did not fill) gives 0 instead of 0/0.
float fractionOf(double value, double sliderMax);
// 16.16 fixed-point degrees as turns.
float turnsFromAngle(std::int32_t fixedDegrees);
// The number of inputs the record can hold: 0 to 100.
std::int32_t boundedInputCount(std::int32_t count);

// The snapshot of one frame into a new record stored in the context's RenderArgs (which owns it
// from then on). Returns the first host error of a parameter checkout; the parameters after it
// keep the values of an all-zero definition.
StepResult checkoutEffectArgs(CommandContext* context);

// The record of the frame the context renders; throws when the frame has none.
EffectArgs& effectArgsOf(const CommandContext* context);

}  // namespace quarn
