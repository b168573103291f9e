#pragma once
#include <string>
#include <string_view>

namespace quarn::os {

// The narrow encoding of this platform is UTF-8 (on Windows it would be the ANSI code page).
// Characters the narrow encoding cannot hold become this default character.
inline constexpr char defaultNarrowChar = '?';

std::string narrowFromWide(std::wstring_view wide);
// Invalid UTF-8 sequences become U+FFFD.
std::wstring wideFromNarrow(std::string_view narrow);

}  // namespace quarn::os
