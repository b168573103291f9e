#pragma once
#include <cstdint>

// The values the host reports for the effect's popups: the 1-based number of the choice, in
// the order of the popup's choice list.
namespace quarn::popupchoice {

inline constexpr std::int32_t first = 1;

// "Mode"
inline constexpr std::int32_t modeGenerative = 1;
inline constexpr std::int32_t modeNeuralTransition = 2;
inline constexpr std::int32_t modeFrameInterpolation = 3;
inline constexpr std::int32_t modeTextToImage = 4;

// "Noise Type"
inline constexpr std::int32_t noiseGenerated = 1;
inline constexpr std::int32_t noiseCustomLayer = 2;

// "Resolution"
inline constexpr std::int32_t resolutionLow = 1;
inline constexpr std::int32_t resolutionMedium = 2;
inline constexpr std::int32_t resolutionHigh = 3;

// "Interpolation" of the Neural Transition blend
inline constexpr std::int32_t blendSmooth = 1;
inline constexpr std::int32_t blendBlocky = 2;

// "Scaling"
inline constexpr std::int32_t scalingInside = 1;
inline constexpr std::int32_t scalingOutside = 2;
inline constexpr std::int32_t scalingFit = 3;

// "Interpolation" of the fit to the output
inline constexpr std::int32_t interpolationNearest = 1;
inline constexpr std::int32_t interpolationBilinear = 2;
inline constexpr std::int32_t interpolationBicubic = 3;

}  // namespace quarn::popupchoice
