/*
 * Converts between wide strings and UTF-8 by way of whole code points. Bad input does not stop
 * either direction: a substitute character is written and the conversion goes on. Surrogate pairs
 * are joined on the way to UTF-8 and, where wchar_t has 16 bits, split again on the way back.
 */
#include "platform/os/TextEncoding.h"

#include <cstdint>

namespace quarn::os {

namespace {

// Writes one to four bytes: the lead byte marks the length and each later byte carries six bits.
// U+20AC takes three, 0xE0|0x02, 0x80|0x02 and 0x80|0x2C, which is E2 82 AC. Surrogates and values
// above 0x10FFFF are not checked here; the caller has to sort them out first.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool isSurrogate(std::uint32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

}  // namespace

std::string narrowFromWide(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        auto cp = static_cast<std::uint32_t>(wide[i]);
        // A 16-bit wchar_t platform hands surrogate pairs; a 32-bit one whole code points.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < wide.size()) {
            auto low = static_cast<std::uint32_t>(wide[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // A surrogate that is left at this point had no matching partner.
        if (isSurrogate(cp) || cp > 0x10FFFF) {
            out.push_back(defaultNarrowChar);
        } else {
            appendUtf8(out, cp);
        }
    }
    return out;
}

std::wstring wideFromNarrow(std::string_view narrow) {
    constexpr std::uint32_t replacement = 0xFFFD;
    std::wstring out;
    // Enough for any input, since no byte yields more than one wchar_t; even a split pair comes
    // from four bytes.
    out.reserve(narrow.size());
    std::size_t i = 0;
    while (i < narrow.size()) {
        const auto lead = static_cast<unsigned char>(narrow[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        // The smallest code point that needs this length. An overlong form such as C0 80 for zero
        // falls below it and is refused.
        std::uint32_t min = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, min = 0x10000;
        } else {
            out.push_back(static_cast<wchar_t>(replacement));
            ++i;
            continue;
        }
        std::size_t k = 1;
        for (; k <= extra && i + k < narrow.size(); ++k) {
            const auto c = static_cast<unsigned char>(narrow[i + k]);
            if ((c & 0xC0) != 0x80) break;
            cp = (cp << 6) | (c & 0x3F);
        }
        // k counts the bytes used, lead included. A sequence cut short skips only the bytes that
        // fitted, so the byte that broke it is read again as a lead: E2 82 41 gives one U+FFFD and
        // then "A".
        if (k != extra + 1 || cp < min || cp > 0x10FFFF || isSurrogate(cp)) {
            out.push_back(static_cast<wchar_t>(replacement));
            i += k;
            continue;
        }
        if constexpr (sizeof(wchar_t) == 2) {
            if (cp >= 0x10000) {
                cp -= 0x10000;
                out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
                out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
                i += k;
                continue;
            }
        }
        out.push_back(static_cast<wchar_t>(cp));
        i += k;
    }
    return out;
}

}  // namespace quarn::os
