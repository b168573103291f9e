#pragma once
#include <array>
#include <cstdint>

#include "common/NodeHash.h"
#include "tensor/TensorEnums.h"

namespace quarn {

// Which pass runs a model. Kept as a plain 32-bit number: values outside the three passes
// are carried along and refused by ModelServer::runInMode.
using RunMode = std::int32_t;
inline constexpr RunMode runModePlain = 0;
inline constexpr RunMode runModeMultisample = 1;
inline constexpr RunMode runModeSliced = 2;

inline constexpr int padInputCount = 10;

// How one model is run. A default-constructed record holds the defaults that every pre-render
// starts from.
struct InferenceOptions {
    bool halfPrecision = false;
    RunMode runMode = runModePlain;
    bool parallel = true;
    std::int32_t samples = 1;
    std::int32_t jitterInterpolation = interpBilinear;  // an InterpolationMode
    bool shrinkBeforeJitter = false;
    std::int32_t slices = 1;
    std::int32_t sliceOverlap = 0;
    // Flag i mirror-pads input i to the size multiple; flag 0 also cuts the outputs back.
    std::array<bool, padInputCount> padInputs{};
    std::int32_t jitterPadMode = padReflect;
    std::int32_t maxExtension = 32;
    std::int32_t outputScaleNum = 1;
    std::int32_t outputScaleDen = 1;
    DataOrder outputOrder = orderNonInit;
    ColorFormat outputColor = colorUnset;
    std::int32_t seed = 0;
    bool offload = false;
};

// Where a model runs. A default-constructed record is the reset state (0, 0, 0).
struct RunFlags {
    bool deactivatePrerendering = false;
    bool writeLogs = false;
    DeviceType device = deviceCpu;
};

// Feed the records field by field (never their padding) into a state the caller zeroed.
// The options give 62 bytes; the flags give device and writeLogs only, so frames that differ
// in deactivatePrerendering share their cached results.
void hashOptions(const InferenceOptions& options, HashState& state);
void hashRunFlags(const RunFlags& flags, HashState& state);

}  // namespace quarn
