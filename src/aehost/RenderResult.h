#pragma once
#include <variant>

#include "platform/hostapi/Worlds.h"
#include "tensor/QuarnTensor.h"

namespace quarn {

// What a render produces: a copy of the output world that is already written (an early out,
// an input copy), or a tensor still to be written into it.
using RenderResult = std::variant<PF_EffectWorld, QuarnTensor>;

inline constexpr std::size_t renderResultWorld = 0;
inline constexpr std::size_t renderResultTensor = 1;

}  // namespace quarn
