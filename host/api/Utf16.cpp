/*
 * Converts text between UTF-8 and UTF-16, going through the platform layer's wide strings in both
 * directions.
 */
#include "host/api/Utf16.h"

#include "platform/os/TextEncoding.h"

namespace quarn::host {

std::u16string utf16FromUtf8(std::string_view text) {
    std::u16string out;
    for (const wchar_t wide : os::wideFromNarrow(text)) {
        const auto cp = static_cast<char32_t>(wide);
        // Reached only where wchar_t is wider than 16 bits. U+1F600 leaves 0xF600 after the
        // subtraction, giving 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf8FromUtf16(std::u16string_view text) {
    // narrowFromWide joins surrogate pairs itself.
    return os::narrowFromWide(std::wstring(text.begin(), text.end()));
}

}  // namespace quarn::host
