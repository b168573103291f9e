#pragma once

namespace quarn::os {

// The separator of this platform's paths: the host hands paths with it, and every piece of
// code that cuts or joins a path asks for it here.
inline constexpr wchar_t pathSeparator = L'/';
inline constexpr char pathSeparatorNarrow = '/';

inline constexpr bool isPathSeparator(wchar_t c) { return c == pathSeparator; }

}  // namespace quarn::os
