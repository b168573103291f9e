#include "common/Text.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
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
    // What replacing every match of "(.*[\\/])(?!.*[\\/])" (ECMAScript) with "<> " gives, without
    // std::regex: it recurses once per character of a line and overflows the stack on a line of a
    // few thousand characters (1 MB host threads), and these texts come from failed model runs.
    // As for the pattern's '.', a line ends at '\n' or '\r'.
    std::string out;
    out.reserve(text.size());
    std::size_t lineStart = 0;
    for (;;) {
        std::size_t lineEnd = text.find_first_of("\n\r", lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        std::size_t kept = lineStart;
        for (std::size_t i = lineEnd; i > lineStart; --i) {
            if (text[i - 1] == '\\' || text[i - 1] == '/') {
                kept = i;
                out += "<> ";
                break;
            }
        }
        out.append(text, kept, lineEnd - kept);
        if (lineEnd == text.size()) break;
        out.push_back(text[lineEnd]);
        lineStart = lineEnd + 1;
    }
    return out;
}

}  // namespace quarn
