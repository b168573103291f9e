#pragma once
#include <cstdint>

// The sizes the mode pipelines work at, whatever the frame's size.
namespace quarn {

// The noise vector's length: the latent of the Generative generators and of "laf".
inline constexpr std::int32_t generativeNoiseLength = 128;
inline constexpr std::int32_t textNoiseLength = 512;

// The generators' square image side for "Resolution" Low, Medium and High.
inline constexpr std::int32_t generatorSideLow = 128;
inline constexpr std::int32_t generatorSideMedium = 256;
inline constexpr std::int32_t generatorSideHigh = 512;

// Neural Transition blends at two scales, given by the longer side in pixels; every side is a
// multiple of the encoder's cell.
inline constexpr std::int32_t coarseBlendSide = 64;
inline constexpr std::int32_t fineBlendSide = 512;
inline constexpr std::int32_t encoderCell = 8;

}  // namespace quarn
