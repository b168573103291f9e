#pragma once
#include <string>
#include <string_view>

namespace quarn::host {

// UTF-8 and the host's UTF-16. Invalid UTF-8 becomes U+FFFD; lone surrogates become '?'.
std::u16string utf16FromUtf8(std::string_view text);
std::string utf8FromUtf16(std::u16string_view text);

}  // namespace quarn::host
