/*
 * Turns text from the command line into numbers, 16.16 angles and 1-based popup choices, and
 * angles back into degrees. Text that does not convert gives an empty optional, which leaves the
 * error message to the caller. popupChoice tries parseInteger first and then compares names from a
 * list such as splitChoices makes.
 */
#include "host/cli/ParamUnits.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quarn::cli {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::optional<double> parseNumber(std::string_view text) {
    // strtod skips leading white space by itself, so " 5" has to be refused here.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    // strtod needs a terminated text; it also accepts forms like "1e3" and ".5".
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12px" ends early and is refused;
    // "inf", "nan" and an overflowing "1e999" fail the finite test.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<A_long> parseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    A_long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<PF_Fixed> degreesToFixed(double degrees) {
    if (!std::isfinite(degrees) || std::fabs(degrees) >= maxAngleDegrees) return std::nullopt;
    // 1.5 degrees become 1.5 * 65536 = 98304.
    return static_cast<PF_Fixed>(std::lround(degrees * PF_FIXED_ONE));
}

double fixedToDegrees(PF_Fixed value) { return static_cast<double>(value) / PF_FIXED_ONE; }

std::vector<std::string> splitChoices(const char* names) {
    std::vector<std::string> choices;
    if (names == nullptr) return choices;
    std::string_view rest(names);
    while (true) {
        const auto bar = rest.find('|');
        // After the last bar, substr takes the whole rest; "A||B" gives "A", "" and "B", so an
        // empty name keeps its place in the numbering.
        choices.emplace_back(rest.substr(0, bar));
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    return choices;
}

std::optional<A_long> popupChoice(std::string_view text, const std::vector<std::string>& choices,
                                  A_long count) {
    // A number is decided here alone: with a count of 3, "4" gives nothing, even if a choice has
    // that name.
    if (const auto number = parseInteger(text)) {
        if (*number >= 1 && *number <= count) return number;
        return std::nullopt;
    }
    for (std::size_t i = 0; i < choices.size() && static_cast<A_long>(i) < count; ++i) {
        if (equalIgnoringCase(text, choices[i])) return static_cast<A_long>(i + 1);
    }
    return std::nullopt;
}

}  // namespace quarn::cli
