/*
 * Finds the frame number's place in a file name pattern, and converts between frames and paths
 * with it. The public functions all go through numberField, so they agree on which part of a
 * pattern is the number. frameOf also checks its answer against framePath, which makes the two
 * exact inverses.
 */
#include "host/cli/FramePattern.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <optional>
#include <string>

namespace quarn::cli {

namespace {

// Where the frame number goes and how many digits it takes at least.
struct NumberField {
    std::size_t first = 0;
    std::size_t length = 0;
    int width = 0;
};

// The last %d or %0Nd (N up to two digits).
std::optional<NumberField> printfField(const std::string& pattern) {
    // Searches from the right. The test for 0 matters: percent - 1 would wrap to npos, and rfind
    // would find the same sign forever.
    for (auto percent = pattern.rfind('%'); percent != std::string::npos;
         percent = percent == 0 ? std::string::npos : pattern.rfind('%', percent - 1)) {
        std::size_t i = percent + 1;
        int width = 0;
        if (i < pattern.size() && pattern[i] == '0') {
            ++i;
            const std::size_t digits = i;
            while (i < pattern.size() && i - digits < 2 &&
                   std::isdigit(static_cast<unsigned char>(pattern[i])))
                width = width * 10 + (pattern[i++] - '0');
            // "%0d" has no width after its zero and is no field; the search goes on to the left.
            if (i == digits) continue;
        }
        if (i < pattern.size() && pattern[i] == 'd')
            return NumberField{percent, i + 1 - percent, width};
    }
    return std::nullopt;
}

std::optional<NumberField> hashField(const std::string& pattern) {
    const auto last = pattern.rfind('#');
    if (last == std::string::npos) return std::nullopt;
    auto first = last;
    while (first > 0 && pattern[first - 1] == '#') --first;
    return NumberField{first, last - first + 1, static_cast<int>(last - first + 1)};
}

std::optional<NumberField> numberField(const std::string& pattern) {
    // The printf form wins wherever it stands: in "a-##-%d" the "##" stays as plain text.
    if (auto field = printfField(pattern)) return field;
    return hashField(pattern);
}

}  // namespace

bool hasFrameNumber(const std::string& pattern) { return numberField(pattern).has_value(); }

std::string framePath(const std::string& pattern, std::int64_t frame) {
    const auto field = numberField(pattern);
    if (!field) return pattern;
    // The width is a minimum: "##" gives 07 for frame 7 and 123 for frame 123.
    const std::string number =
        field->width > 0 ? fmt::format("{:0{}d}", frame, field->width) : std::to_string(frame);
    return pattern.substr(0, field->first) + number + pattern.substr(field->first + field->length);
}

std::string textBeforeNumber(const std::string& pattern) {
    const auto field = numberField(pattern);
    return field ? pattern.substr(0, field->first) : pattern;
}

std::optional<std::int64_t> frameOf(const std::string& pattern, const std::string& path) {
    const auto field = numberField(pattern);
    if (!field) return std::nullopt;
    const std::size_t suffix = pattern.size() - field->first - field->length;
    // The path must be longer than prefix and suffix together, which leaves at least one character
    // for the number and keeps the two from overlapping.
    if (path.size() <= field->first + suffix ||
        path.compare(0, field->first, pattern, 0, field->first) != 0 ||
        path.compare(path.size() - suffix, suffix, pattern, pattern.size() - suffix, suffix) != 0)
        return std::nullopt;
    const char* const begin = path.data() + field->first;
    const char* const end = path.data() + path.size() - suffix;
    std::int64_t frame = 0;
    const auto [stop, error] = std::from_chars(begin, end, frame);
    // Refuses a number too large for 64 bits, and text after the digits, as in "07a". For
    // "f-##.png", "f-07.png" passes here and below, while "f-7.png" reads as 7 but fails below.
    if (error != std::errc() || stop != end) return std::nullopt;
    // Padding and signs as framePath writes them, no other spelling of the number.
    if (framePath(pattern, frame) != path) return std::nullopt;
    return frame;
}

}  // namespace quarn::cli
