#include <gtest/gtest.h>

#include "host/cli/ClosestName.h"

namespace quarn::cli {
namespace {

TEST(ClosestName, IsTheNearestWithinAThirdOfTheLettersTyped) {
    const std::vector<std::string> names = {"Noise Seed", "Noise Offset", "Noise", "Resolution",
                                            "Mode",       "Class",        "0",     "1"};
    const struct {
        const char* typed;
        const char* expected;  // null: none
    } cases[] = {
        {"Noise Sed", "Noise Seed"},    // a letter dropped
        {"noise seeds", "Noise Seed"},  // any case, a letter added
        {"Resolutoin", "Resolution"},   // two neighbours swapped: one edit
        {"Nosie", "Noise"},
        {"Mdoe", "Mode"},
        {"Clas", "Class"},
        {"Noise Ofset", "Noise Offset"},
        {"Mood", nullptr},    // two edits in four letters
        {"Colour", nullptr},  // nothing near
        {"2", "0"},           // one letter: one edit allowed, the first of equals wins
        {"Resol", nullptr},   // five letters short
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto closest = closestName(c.typed, names);
        if (c.expected)
            EXPECT_EQ(closest, std::string(c.expected)) << c.typed;
        else
            EXPECT_FALSE(closest) << c.typed << " gave " << *closest;
    }
    EXPECT_EQ(didYouMean("Meduim", {"Low", "Medium", "High"}), "; did you mean \"Medium\"?");
    EXPECT_EQ(didYouMean("Ultra", {"Low", "Medium", "High"}), "");
    EXPECT_FALSE(closestName("x", {}));
}

}  // namespace
}  // namespace quarn::cli
