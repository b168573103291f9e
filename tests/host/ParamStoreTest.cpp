// The parameter store's edits and texts, as each kind of parameter has them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "host/state/ParamKind.h"
#include "host/state/ParamStore.h"

namespace quarn::host {
namespace {

// The definition starts zeroed, so every field a caller leaves alone reads as 0. Copying at most
// one byte less than the name's size keeps the last byte 0, so a name that is too long is cut but
// still terminated.
PF_ParamDef declared(PF_ParamType type, const char* name) {
    PF_ParamDef def{};
    def.param_type = type;
    std::strncpy(def.name, name, sizeof def.name - 1);
    return def;
}

// One parameter of every kind, at indices 1 to 9 in the order of the enum below.
enum Index : PF_ParamIndex {
    // The values must follow the order of the add calls in Declarations: a kind inserted here
    // needs its definition added at the same place there, or every later index names the wrong
    // parameter.
    slider = 1,
    floatSlider,
    angle,
    checkbox,
    popup,
    layer,
    groupStart,
    groupEnd,
    button
};

struct Declarations {
    ParamStore store;
    // The definitions point into these strings while they are added. They are members, not locals,
    // so that a test can overwrite them afterwards.
    std::string texts[3] = {"Low|Medium|High", "Invert", "Add Text Input"};

    Declarations() {
        PF_ParamDef def = declared(PF_Param_SLIDER, "Noise Seed");
        def.u.sd.valid_min = 1;
        def.u.sd.valid_max = 10;
        def.u.sd.value = 1;
        store.add(def);
        // Assigning a new definition clears the whole union, so the slider's limits do not carry
        // over. The value stays 0, which lies within -2 to 2.
        def = declared(PF_Param_FLOAT_SLIDER, "Content Addition");
        def.u.fs_d.valid_min = -2;
        def.u.fs_d.valid_max = 2;
        store.add(def);
        store.add(declared(PF_Param_ANGLE, "Noise Offset"));
        def = declared(PF_Param_CHECKBOX, "Normalize");
        def.u.bd.u.nameptr = texts[1].c_str();
        store.add(def);
        def = declared(PF_Param_POPUP, "Resolution");
        // Choices count from 1: the three texts between the bars are 1, 2 and 3, and 0 is out of
        // range.
        def.u.pd.num_choices = 3;
        def.u.pd.value = 1;
        def.u.pd.u.namesptr = texts[0].c_str();
        store.add(def);
        store.add(declared(PF_Param_LAYER, "Noise"));
        store.add(declared(PF_Param_GROUP_START, "Display"));
        store.add(declared(PF_Param_GROUP_END, ""));
        def = declared(PF_Param_BUTTON, "Add Text Input");
        def.u.button_d.u.namesptr = texts[2].c_str();
        store.add(def);
    }
};

enum class Outcome { stored, invalid, outOfRange };

// Angles are kept in 16.16 fixed point: 0.00001 * 65536 is about 0.66 and rounds to one step,
// while 32768 * 65536 is 2^31, one more than a signed 32-bit value holds.
TEST(ParamStore, ANumberIsCheckedAndStoredByTheParametersKind) {
    const struct {
        PF_ParamIndex index;
        double number;
        Outcome outcome;
        double stored;  // the number read back
    } cases[] = {
        {slider, 10, Outcome::stored, 10},
        {slider, 11, Outcome::outOfRange, 0},
        {slider, 2.5, Outcome::invalid, 0},
        {slider, 1e30, Outcome::outOfRange, 0},  // beyond any integer: refused, not converted
        {floatSlider, -1.25, Outcome::stored, -1.25},
        {floatSlider, 2.5, Outcome::outOfRange, 0},
        {floatSlider, std::nan(""), Outcome::outOfRange, 0},
        {angle, -720.5, Outcome::stored, -720.5},
        {angle, 0.00001, Outcome::stored, 1.0 / 65536},  // rounded to the next 16.16 step
        {angle, 32768, Outcome::outOfRange, 0},
        {checkbox, 7, Outcome::stored, 1},
        {checkbox, 0, Outcome::stored, 0},
        {popup, 3, Outcome::stored, 3},
        {popup, 0, Outcome::outOfRange, 0},
        {popup, 1.5, Outcome::invalid, 0},
        {layer, 1, Outcome::invalid, 0},
        {groupStart, 1, Outcome::invalid, 0},
        {groupEnd, 1, Outcome::invalid, 0},
        {button, 1, Outcome::invalid, 0},
    };
    for (const auto& c : cases) {
        // Each row gets a new store, so its change count is exactly 1 after a stored number and 0
        // after a refused one.
        Declarations d;
        const PF_ParamDef before = d.store.def(c.index);
        const auto label = std::string(before.name) + " = " + std::to_string(c.number);
        try {
            d.store.setNumber(c.index, c.number);
            // Reached only when nothing was thrown, so a row that expects a refusal fails here if
            // the number is accepted.
            EXPECT_EQ(c.outcome, Outcome::stored) << label;
            EXPECT_EQ(paramNumber(d.store.def(c.index)), c.stored) << label;
            EXPECT_EQ(d.store.changeCount(), 1u) << label;
        } catch (const std::invalid_argument&) {
            EXPECT_EQ(c.outcome, Outcome::invalid) << label;
        } catch (const std::out_of_range&) {
            EXPECT_EQ(c.outcome, Outcome::outOfRange) << label;
        }
        // A refused edit must leave every byte of the definition as it was, not just its value.
        if (c.outcome != Outcome::stored) {
            EXPECT_EQ(std::memcmp(&d.store.def(c.index), &before, sizeof before), 0) << label;
            EXPECT_EQ(d.store.changeCount(), 0u) << label;
        }
    }
    // The typed edits refuse a parameter of another kind.
    Declarations d;
    // 1 is a valid choice and 90 a valid angle, so only the parameter's kind can be the reason for
    // the refusal.
    EXPECT_THROW(d.store.setPopup(slider, 1), std::invalid_argument);
    EXPECT_THROW(d.store.setAngle(checkbox, 90), std::invalid_argument);
}

// The comparison is by bytes, so 0.1, which has no exact binary form, must arrive without a
// conversion on the way. The angle is one step short of -32768 degrees.
TEST(ParamStore, AnEditedCopyOfADefinitionSetsExactlyItsValue) {
    Declarations d;
    const struct {
        PF_ParamIndex index;
        void (*edit)(PF_ParamDef&);
    } edits[] = {
        {slider, [](PF_ParamDef& def) { def.u.sd.value = 7; }},
        {floatSlider, [](PF_ParamDef& def) { def.u.fs_d.value = 0.1; }},
        {angle, [](PF_ParamDef& def) { def.u.ad.value = -0x7fffffff; }},  // the widest angle
        {checkbox, [](PF_ParamDef& def) { def.u.bd.value = 1; }},
        {popup, [](PF_ParamDef& def) { def.u.pd.value = 2; }},
    };
    for (const auto& e : edits) {
        PF_ParamDef copy = d.store.def(e.index);
        e.edit(copy);
        d.store.setValue(e.index, copy);
        EXPECT_EQ(std::memcmp(&d.store.def(e.index), &copy, sizeof copy), 0) << copy.name;
    }
    // One change for each row: setting a whole definition counts as a single edit.
    EXPECT_EQ(d.store.changeCount(), std::size(edits));
    // Kinds without a value take none.
    for (PF_ParamIndex index : {layer, groupStart, groupEnd, button})
        d.store.setValue(index, d.store.def(index));
    EXPECT_EQ(d.store.changeCount(), std::size(edits));
}

TEST(ParamStore, KeepsItsOwnCopyOfEachKindsText) {
    Declarations d;
    // Assigning the same length writes into the buffer the string already has. A definition still
    // pointing at the caller's text would therefore read as a row of '#'.
    for (std::string& text : d.texts) text.assign(text.size(), '#');
    EXPECT_STREQ(d.store.def(popup).u.pd.u.namesptr, "Low|Medium|High");
    EXPECT_STREQ(d.store.def(checkbox).u.bd.u.nameptr, "Invert");
    EXPECT_STREQ(d.store.def(button).u.button_d.u.namesptr, "Add Text Input");
}

}  // namespace
}  // namespace quarn::host
