#include "common/Text.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <regex>
#include <vector>

#include "platform/os/TextEncoding.h"

namespace quarn {

std::string wideToNarrow(const wchar_t* text) {
    if (text == nullptr) return {};
    return os::narrowFromWide(std::wstring_view(text));
}

void copyNarrowToWide(const char* text, wchar_t* buffer, std::size_t capacity) {
    if (buffer == nullptr || capacity == 0) return;
    if (text == nullptr) {
        buffer[0] = L'\0';
        return;
    }
    const std::size_t n = std::strlen(text) + 1;
    std::vector<wchar_t> converted(n, L'\0');
    std::size_t length = std::mbstowcs(converted.data(), text, n);
    if (length == static_cast<std::size_t>(-1)) {
        // Not valid in the current locale: keep the bytes as code units, which is what the
        // only caller's plain ASCII would give anyway.
        for (std::size_t i = 0; i < n; ++i) converted[i] = static_cast<unsigned char>(text[i]);
        length = n - 1;
    }
    const std::size_t count = length < capacity - 1 ? length : capacity - 1;
    std::wmemcpy(buffer, converted.data(), count);
    buffer[count] = L'\0';
}

std::string scrubPaths(std::string text) {
    const std::regex folderPart("(.*[\\\\/])(?!.*[\\\\/])", std::regex::ECMAScript);
    return std::regex_replace(text, folderPart, "<> ");
}

}  // namespace quarn
