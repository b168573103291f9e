#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <set>
#include <string>

#include "effect/PromptBlockList.h"
#include "effect/PromptFilter.h"

namespace quarn {
namespace {

TEST(PromptBlockList, EveryEntryIsALowerCaseEcmaScriptExpression) {
    std::set<std::string> seen;
    for (const char* entry : promptBlockList()) {
        SCOPED_TRACE(entry);
        EXPECT_NO_THROW(std::regex(entry, std::regex::ECMAScript));
        const std::string text(entry);
        EXPECT_FALSE(text.empty());
        for (char c : text) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(seen.insert(text).second) << "listed twice";
    }
    EXPECT_EQ(seen.size(), 417u);
}

struct FilterCase {
    const char* prompt;
    const char* filtered;
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << '"' << c.prompt << '"'; }

class PromptFilterCases : public ::testing::TestWithParam<FilterCase> {};

TEST_P(PromptFilterCases, DeletesEveryBlockedMatch) {
    EXPECT_EQ(filterPrompt(GetParam().prompt), GetParam().filtered);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PromptFilterCases,
    ::testing::Values(
        // "Add Text Input"'s default and other harmless prompts pass unchanged.
        FilterCase{"a bubble pattern", "a bubble pattern"}, FilterCase{"a red tree by the sea", "a red tree by the sea"},
        FilterCase{"", ""},
        // A blocked word goes, the blanks around it stay.
        FilterCase{"a kill tree", "a  tree"}, FilterCase{"murder", ""}, FilterCase{"kill rape gore", "  "},
        // Every occurrence goes.
        FilterCase{"kill a kill", " a "},
        // No word limits: cut out of longer, harmless words too.
        FilterCase{"a skillful painter", "a sful painter"}, FilterCase{"grapes", "gs"},
        // Case-sensitive.
        FilterCase{"Kill the lights", "Kill the lights"},
        // A phrase goes as a whole before the word it contains.
        FilterCase{"a sex toy", "a "},
        // In list order: deleting an earlier entry can join a later one, not the reverse.
        FilterCase{"kipornll", ""}, FilterCase{"pokillrn", "porn"},
        // Bytes that are not UTF-8 (mask names are narrowed to 8 bits a unit) survive.
        FilterCase{"B\xE4ume kill", "B\xE4ume "}));

}  // namespace
}  // namespace quarn
