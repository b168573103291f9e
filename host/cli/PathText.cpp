/*
 * Rewrites a path byte by byte into a single printable line. pathText copies printable ASCII,
 * doubles the backslash, and asks sequenceLength about each byte from 0x80 up. A well-formed
 * sequence is copied whole, except for C1 controls, which are escaped like the other control
 * characters.
 */
#include "host/cli/PathText.h"

#include <fmt/format.h>

namespace quarn::cli {

namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0 when its bytes are none.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // The bounds for the second byte, which some lead bytes narrow; the later bytes may take the
    // full range 0x80 to 0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        // Continuation bytes, C0 and C1 (which could only start overlong forms) and F5 upwards
        // cannot start a sequence.
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

}  // namespace

std::string pathText(std::string_view path) {
    std::string text;
    text.reserve(path.size());
    for (std::size_t i = 0; i < path.size();) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\') text += '\\';
            text += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c >= 0x80) {
            const std::size_t length = sequenceLength(path, i);
            // U+0080 to U+009F are C2 80 to C2 9F.
            if (length == 2 && c == 0xC2 && static_cast<unsigned char>(path[i + 1]) <= 0x9F) {
                text += fmt::format("\\u{:04x}", static_cast<unsigned char>(path[i + 1]));
                i += 2;
            } else if (length > 0) {
                text.append(path.substr(i, length));
                i += length;
            } else {
                // Only this one byte is consumed, and the next is judged afresh: E2 followed by
                // "A" gives \xe2A.
                text += fmt::format("\\x{:02x}", c);
                ++i;
            }
            continue;
        }
        switch (c) {
            case '\a':
                text += "\\a";
                break;
            case '\b':
                text += "\\b";
                break;
            case '\t':
                text += "\\t";
                break;
            case '\n':
                text += "\\n";
                break;
            case '\v':
                text += "\\v";
                break;
            case '\f':
                text += "\\f";
                break;
            case '\r':
                text += "\\r";
                break;
            default:
                // The controls without a short escape, and DEL, end up here: byte 0x1B gives \x1b.
                text += fmt::format("\\x{:02x}", c);
        }
        ++i;
    }
    return text;
}

}  // namespace quarn::cli
