/*
 * Checks how a text given for a parameter becomes a value in its PF_ParamDef, and what the user is
 * told when it can't. Small builders each make a fresh definition of one kind, and two tables pair
 * a builder with a text: one with the number that must end up stored, the other with words the
 * CliError must contain. assignParamValue changes the definition in place, so the second table
 * also compares it with a copy taken beforehand. The last tests call the helpers directly, for
 * kind names, fixed-point angles and popup choices.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "host/cli/CliError.h"
#include "host/cli/ParamAssignment.h"
#include "host/cli/ParamUnits.h"
#include "host/state/ParamKind.h"

namespace quarn::cli {
namespace {

PF_ParamDef named(PF_ParamType type, A_long id, const char* name) {
    PF_ParamDef def{};
    def.param_type = type;
    def.uu.id = id;
    // The definition starts zeroed and the copy stops one byte short, so even a name that is cut
    // still ends in a null.
    std::strncpy(def.name, name, sizeof(def.name) - 1);
    return def;
}

PF_ParamDef slider() {
    auto def = named(PF_Param_SLIDER, 1032, "Noise Seed");
    def.u.sd.valid_min = 1;
    def.u.sd.valid_max = 10000;
    def.u.sd.value = def.u.sd.dephault = 1;
    return def;
}

// valid_min stays 0 from the zeroed definition, which is where the "from 0 to 100" of the refusals
// comes from. Values are stored as shown: "50" is kept as 50, not 0.5.
PF_ParamDef percent() {
    auto def = named(PF_Param_FLOAT_SLIDER, 25, "Influence");
    def.u.fs_d.valid_max = 100;
    def.u.fs_d.slider_max = 100;
    def.u.fs_d.display_flags = PF_ValueDisplayFlag_PERCENT;
    return def;
}

PF_ParamDef plainFloat() {
    auto def = named(PF_Param_FLOAT_SLIDER, 1027, "Content Multiplicator");
    def.u.fs_d.valid_min = -5;
    def.u.fs_d.valid_max = 5;
    def.u.fs_d.value = 1;
    return def;
}

PF_ParamDef angle() { return named(PF_Param_ANGLE, 1028, "Noise Offset"); }
PF_ParamDef checkbox() { return named(PF_Param_CHECKBOX, 1031, "Normalize"); }

PF_ParamDef popup() {
    auto def = named(PF_Param_POPUP, 1024, "Resolution");
    def.u.pd.num_choices = 3;
    // A string literal, because copies of the definition share this pointer and it must outlive
    // them. Choices count from 1, so "Medium" is stored as 2.
    def.u.pd.u.namesptr = "Low|Medium|High";
    def.u.pd.value = 1;
    return def;
}

// stored must read the union member that belongs to the kind make builds; a mismatched pair would
// read another member's bytes.
struct Accepted {
    const char* label;
    std::function<PF_ParamDef()> make;
    const char* text;
    std::function<double(const PF_ParamDef&)> stored;
    double expected;
};

double sliderValue(const PF_ParamDef& d) { return d.u.sd.value; }
double floatValue(const PF_ParamDef& d) { return d.u.fs_d.value; }
double angleValue(const PF_ParamDef& d) { return d.u.ad.value; }
double checkboxValue(const PF_ParamDef& d) { return d.u.bd.value; }
double popupValue(const PF_ParamDef& d) { return d.u.pd.value; }

// Half a degree is 0.5 * 65536 = 32768 steps. 0.00001 degrees is 0.65536 of a step, so the
// expected 1 shows rounding where cutting off would give 0.
TEST(ParamAssignment, StoresValuesInTheHostsUnits) {
    const Accepted cases[] = {
        {"slider low end", slider, "1", sliderValue, 1},
        {"slider high end", slider, "10000", sliderValue, 10000},
        {"percent as shown", percent, "50", floatValue, 50},
        {"percent with sign", percent, "12.5%", floatValue, 12.5},
        {"percent zero", percent, "0", floatValue, 0},
        {"plain float negative", plainFloat, "-4.25", floatValue, -4.25},
        // 16.16 fixed point: degrees times 65536.
        {"angle 90", angle, "90", angleValue, 90 * 65536.0},
        {"angle -720", angle, "-720", angleValue, -720 * 65536.0},
        {"angle half degree", angle, "0.5", angleValue, 32768},
        {"angle rounds to a step", angle, "0.00001", angleValue, 1},
        {"checkbox on", checkbox, "1", checkboxValue, 1},
        {"checkbox off", checkbox, "0", checkboxValue, 0},
        {"popup by number", popup, "3", popupValue, 3},
        {"popup by name", popup, "Medium", popupValue, 2},
        {"popup by name in any case", popup, "high", popupValue, 3},
    };
    for (const auto& c : cases) {
        auto def = c.make();
        // Nothing catches a CliError here, so a row that is wrongly refused ends the test and the
        // rows after it do not run.
        assignParamValue(def, c.text);
        EXPECT_DOUBLE_EQ(c.stored(def), c.expected) << c.label;
    }
}

// The explanation is looked for anywhere in the message, so a row can give a whole sentence or
// just the range it cares about.
struct Refused {
    std::function<PF_ParamDef()> make;
    const char* text;
    const char* explanation;  // part of the message
};

TEST(ParamAssignment, RefusesValuesOutsideTheDeclaredRangeAndSaysWhy) {
    const Refused cases[] = {
        {slider, "0",
         "parameter 1032 (\"Noise Seed\", slider) takes an integer from 1 to 10000, not \"0\""},
        {slider, "10001", "from 1 to 10000"},
        {slider, "2.5", "an integer"},
        {slider, "", "an integer"},
        {percent, "100.5",
         "parameter 25 (\"Influence\", percent slider) takes a number from 0 to 100 (percent)"},
        {percent, "-1", "from 0 to 100"},
        {percent, "half", "a number"},
        {plainFloat, "5.01",
         "(\"Content Multiplicator\", float slider) takes a number from -5 to 5"},
        {angle, "north", "parameter 1028 (\"Noise Offset\", angle) takes an angle in degrees"},
        {angle, "40000", "an angle in degrees, between -32768 and 32768"},  // beyond 16.16
        {angle, "nan", "an angle in degrees"},
        {checkbox, "2", "parameter 1031 (\"Normalize\", checkbox) takes 0 or 1"},
        {checkbox, "on", "0 or 1"},
        {popup, "0",
         "parameter 1024 (\"Resolution\", popup) takes a choice from 1 to 3 (1 Low, 2 Medium, 3 "
         "High)"},
        {popup, "4", "a choice from 1 to 3"},
        {popup, "Ultra", "a choice from 1 to 3"},
        {[] { return named(PF_Param_LAYER, 1042, "0"); }, "a.png", "--layer ID=FILE"},
        {[] { return named(PF_Param_GROUP_START, 15, "Ingredients"); }, "1",
         "(\"Ingredients\", group start) takes no value"},
        {[] { return named(PF_Param_BUTTON, 1049, "Add Text Input"); }, "1",
         "button) takes no value"},
    };
    for (const auto& c : cases) {
        auto def = c.make();
        const auto before = def;
        try {
            assignParamValue(def, c.text);
            ADD_FAILURE() << "accepted \"" << c.text << "\" for " << def.name;
        } catch (const CliError& e) {
            EXPECT_EQ(e.exitCode(), exitUsage);
            EXPECT_NE(std::string(e.what()).find(c.explanation), std::string::npos) << e.what();
        }
        // The whole definition is compared, not just its value, so a refusal that had first
        // clamped or partly stored something would show up.
        EXPECT_EQ(std::memcmp(&def, &before, sizeof def), 0)
            << "changed by the refused \"" << c.text << "\"";
    }
    // A value pasted at length is quoted by its first 60 characters.
    auto def = slider();
    try {
        assignParamValue(def, std::string(100000, '9'));
        ADD_FAILURE() << "accepted";
    } catch (const CliError& e) {
        EXPECT_NE(std::string(e.what()).find("not \"" + std::string(60, '9') + "...\""),
                  std::string::npos);
        // With the wording of the first row above and 60 quoted digits the message is about 140
        // characters, so 200 leaves room for the text around the value but not for the value
        // itself.
        EXPECT_LT(std::string(e.what()).size(), 200u);
    }
}

// The renderer's words for a kind live beside the host's record of it: a kind the host learns
// must get its name and values here too.
TEST(ParamAssignment, EveryKindTheHostKnowsHasItsOwnName) {
    for (const host::ParamKind* kind : host::paramKinds()) {
        const PF_ParamDef def = named(kind->type(), 1, "Any");
        // paramKindName falls back to "kind" and the number, so equality here means the kind has
        // no words of its own.
        EXPECT_NE(paramKindName(def), fmt::format("kind {}", kind->type()));
    }
    // Type 2 takes the fallback. If the host's list gained it, the loop above and this line would
    // contradict each other, and another number would be needed here.
    EXPECT_EQ(paramKindName(named(2, 1, "Odd")), "kind 2");
    EXPECT_EQ(describeAcceptedValues(named(2, 1, "Odd")), "no value");
}

TEST(ParamUnits, FixedPointAngleRoundTrips) {
    for (double degrees : {0.0, 90.0, -720.0, 359.5, 32767.0}) {
        const auto fixed = degreesToFixed(degrees);
        ASSERT_TRUE(fixed) << degrees;
        EXPECT_DOUBLE_EQ(fixedToDegrees(*fixed), degrees);
    }
    // 32768 * 65536 is 2^31, one past the largest signed 32-bit value. -32768 would just fit, yet
    // it is refused too, so both ends of the range are exclusive.
    EXPECT_FALSE(degreesToFixed(32768.0));
    EXPECT_FALSE(degreesToFixed(-32768.0));
}

TEST(ParamUnits, PopupWithoutChoiceTextAcceptsNumbersOnly) {
    EXPECT_EQ(popupChoice("2", {}, 2), 2);
    EXPECT_FALSE(popupChoice("Low", {}, 2));
    // The empty middle entry is kept because a choice's number is its position: dropping it would
    // turn "B" from choice 3 into choice 2.
    EXPECT_EQ(splitChoices("A||B"), (std::vector<std::string>{"A", "", "B"}));
}

}  // namespace
}  // namespace quarn::cli
