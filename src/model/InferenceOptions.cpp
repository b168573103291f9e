#include "model/InferenceOptions.h"

namespace quarn {

namespace {

void feedBool(bool value, HashState& state) {
    const unsigned char byte = value ? 1 : 0;
    hashBytes(&byte, 1, state);
}

void feedInt32(std::int32_t value, HashState& state) { hashLittleEndian32(static_cast<std::uint32_t>(value), state); }

}  // namespace

void hashOptions(const InferenceOptions& options, HashState& state) {
    feedBool(options.halfPrecision, state);
    feedInt32(options.runMode, state);
    feedBool(options.parallel, state);
    feedInt32(options.samples, state);
    feedInt32(options.jitterInterpolation, state);
    feedBool(options.shrinkBeforeJitter, state);
    feedInt32(options.slices, state);
    feedInt32(options.sliceOverlap, state);
    for (const bool flag : options.padInputs) feedBool(flag, state);
    feedInt32(options.jitterPadMode, state);
    feedInt32(options.maxExtension, state);
    feedInt32(options.outputScaleNum, state);
    feedInt32(options.outputScaleDen, state);
    feedInt32(options.outputOrder, state);
    feedInt32(options.outputColor, state);
    feedInt32(options.seed, state);
    feedBool(options.offload, state);
}

void hashRunFlags(const RunFlags& flags, HashState& state) {
    feedInt32(flags.device, state);
    feedBool(flags.writeLogs, state);
}

}  // namespace quarn
