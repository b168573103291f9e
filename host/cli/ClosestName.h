#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::cli {

// The candidate a mistyped text most likely meant, ignoring case: the one fewest letters away
// (a letter changed, added, dropped, or two neighbours swapped), when that is at most a third of
// the text's letters (at least one). The first of equally near candidates; nothing when none is
// near enough or the text is empty.
std::optional<std::string> closestName(std::string_view typed,
                                       const std::vector<std::string>& candidates);

// "; did you mean "NAME"?" for the closest candidate, or nothing.
std::string didYouMean(std::string_view typed, const std::vector<std::string>& candidates);

}  // namespace quarn::cli
