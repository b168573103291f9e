#pragma once
#include <string>

namespace quarn {

// The prompt with every match of every blocked entry (promptBlockList) deleted, entry after
// entry in list order. Entries are case-sensitive regular expressions matched anywhere, also
// inside longer words, and each sees the text the earlier ones left.
std::string filterPrompt(std::string prompt);

}  // namespace quarn
