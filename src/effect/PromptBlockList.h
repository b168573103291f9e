#pragma once
#include <array>
#include <cstddef>

namespace quarn {

inline constexpr std::size_t promptBlockListSize = 417;

// The words and phrases the prompt filter deletes from every Text-to-Image prompt: sexual
// content, slurs and violence, in lower case. Each entry is used as an ECMAScript regular
// expression, so each must be a valid one. Their order counts: the filter removes them one
// after the other, and a later entry sees what the earlier ones left.
const std::array<const char*, promptBlockListSize>& promptBlockList();

}  // namespace quarn
