/*
 * Counts characters in one pass over the bytes, without decoding them.
 */
#include "host/cli/ShortText.h"

namespace quarn::cli {

namespace {

constexpr std::size_t longestQuoted = 60;

bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string shortText(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continuesCharacter(text[i])) continue;
        // Here i is the first byte of character 61, so the cut falls between characters.
        if (characters == longestQuoted) return std::string(text.substr(0, i)) + "...";
        ++characters;
    }
    return std::string(text);
}

}  // namespace quarn::cli
