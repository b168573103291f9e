/*
 * Finds the candidate with the fewest edits to a typed name and words it as a hint for an error
 * message. didYouMean asks closestName, which runs editDistance on each non-empty candidate and
 * keeps the best.
 */
#include "host/cli/ClosestName.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace quarn::cli {

namespace {

// std::tolower is undefined for negative values, which a plain char can hold, hence the cast.
char folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits from a to b, where swapping two neighbouring letters is one edit (optimal string
// alignment distance).
std::size_t editDistance(std::string_view a, std::string_view b) {
    const std::size_t columns = b.size() + 1;
    std::vector<std::size_t> rows(3 * columns);
    std::size_t* before = rows.data();     // row i - 2
    std::size_t* last = before + columns;  // row i - 1
    std::size_t* row = last + columns;     // row i
    for (std::size_t j = 0; j < columns; ++j) last[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j < columns; ++j) {
            const bool same = folded(a[i - 1]) == folded(b[j - 1]);
            // In order: drop a letter of a, add one of b, or change one, which costs nothing when
            // they match.
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
                folded(a[i - 2]) == folded(b[j - 1]))
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        // The two swaps rotate the rows: last becomes the row just filled, and the oldest is
        // overwritten next.
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

}  // namespace

std::optional<std::string> closestName(std::string_view typed,
                                       const std::vector<std::string>& candidates) {
    std::optional<std::string> closest;
    if (typed.empty()) return closest;
    // Five letters allow 1 edit, so "Medum" finds "Medium"; ten allow 3.
    const std::size_t nearEnough = std::max<std::size_t>(1, typed.size() / 3);
    std::size_t best = nearEnough + 1;
    for (const auto& candidate : candidates) {
        if (candidate.empty()) continue;
        const std::size_t distance = editDistance(typed, candidate);
        // Strictly less, so the first of equals stays.
        if (distance < best) {
            best = distance;
            closest = candidate;
        }
    }
    return closest;
}

std::string didYouMean(std::string_view typed, const std::vector<std::string>& candidates) {
    const auto closest = closestName(typed, candidates);
    return closest ? fmt::format("; did you mean \"{}\"?", *closest) : std::string();
}

}  // namespace quarn::cli
