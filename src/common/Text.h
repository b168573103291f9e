#pragma once
#include <cstddef>
#include <string>

namespace quarn {

// A NUL-terminated wide text in the platform's narrow encoding (for log lines).
std::string wideToNarrow(const wchar_t* text);

// Converts a narrow text with the C runtime's multibyte conversion of the current locale and
// copies it, terminated, into `buffer`, writing at most `capacity` characters (terminator
// included). A text that does not fit is cut and still terminated.
void copyNarrowToWide(const char* text, wchar_t* buffer, std::size_t capacity);

// Replaces, on each line, everything up to and including the line's last '\' or '/' with "<> ".
std::string scrubPaths(std::string text);

}  // namespace quarn
