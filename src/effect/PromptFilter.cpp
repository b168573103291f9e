#include "effect/PromptFilter.h"

#include <optional>
#include <regex>
#include <vector>

#include "common/Logging.h"
#include "effect/PromptBlockList.h"

namespace quarn {
namespace {

// One pattern per entry, or none for an entry that is no valid expression (the list is tested
// against that, so it stays a guard: a bad entry must not keep the module from loading).
std::vector<std::optional<std::regex>> compileBlockList() {
    std::vector<std::optional<std::regex>> patterns;
    patterns.reserve(promptBlockList().size());
    for (const char* entry : promptBlockList()) {
        try {
            patterns.emplace_back(std::regex(entry, std::regex::ECMAScript));
        } catch (const std::regex_error&) {
            patterns.emplace_back(std::nullopt);
        }
    }
    return patterns;
}

// Compiled once when the module loads and never changed afterwards, so render threads read
// it without a lock.
const std::vector<std::optional<std::regex>> blockPatterns = compileBlockList();

}  // namespace

std::string filterPrompt(std::string prompt) {
    for (std::size_t i = 0; i < blockPatterns.size(); ++i) {
        if (!blockPatterns[i]) {
            logError("blocked entry {} is no regular expression", i);
            continue;
        }
        prompt = std::regex_replace(prompt, *blockPatterns[i], "");
    }
    return prompt;
}

}  // namespace quarn
