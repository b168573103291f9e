// The settings against a store of the tests' own, whose "plug-in" shows parameters by the values
// of others: what a name stands for as the values change what is shown.
#include <gtest/gtest.h>

#include <cstring>

#include "host/cli/CliError.h"
#include "host/cli/ParamSettings.h"

namespace quarn::cli {
namespace {

PF_ParamIndex declare(host::ParamStore& store, PF_ParamType type, A_long id, const char* name,
                      const char* choices = "") {
    PF_ParamDef def{};
    def.param_type = type;
    def.uu.id = id;
    std::strncpy(def.name, name, sizeof def.name - 1);
    if (type == PF_Param_POPUP) {
        def.u.pd.num_choices = 3;
        def.u.pd.value = 1;
        def.u.pd.u.namesptr = choices;
    }
    return store.add(def);
}

void show(host::ParamStore& store, PF_ParamIndex index, bool shown) {
    store.entry(index).streamFlags = shown ? 0 : AEGP_DynStreamFlag_HIDDEN;
}

A_long value(const host::ParamStore& store, PF_ParamIndex index) {
    const PF_ParamDef& def = store.def(index);
    return def.param_type == PF_Param_POPUP ? def.u.pd.value : def.u.bd.value;
}

// "Mode" picks which of two popups named "Pick" shows; each "Flip" shows only while the first
// is off, and the second only while the first is on.
struct Switching {
    host::ParamStore store;
    PF_ParamIndex mode = declare(store, PF_Param_POPUP, modeParamId, "Mode", "A|B|C");
    PF_ParamIndex pickA = declare(store, PF_Param_POPUP, 1, "Pick", "x|y|z");
    PF_ParamIndex pickB = declare(store, PF_Param_POPUP, 2, "Pick", "x|y|z");
    PF_ParamIndex flipA = declare(store, PF_Param_CHECKBOX, 3, "Flip");
    PF_ParamIndex flipB = declare(store, PF_Param_CHECKBOX, 4, "Flip");
    int updates = 0;

    void updateUi() {
        ++updates;
        show(store, pickA, value(store, mode) == 1);
        show(store, pickB, value(store, mode) == 2);
        show(store, flipA, value(store, flipA) == 0);
        show(store, flipB, value(store, flipA) == 1);
    }
    void apply(const std::vector<ParamSetting>& settings) {
        applyParamSettings(store, std::nullopt, settings, false, [&] { updateUi(); });
    }
};

TEST(ParamSettings, ANameThatComesToStandForAnotherParameterLeavesTheFirstAsItWas) {
    Switching s;
    s.apply({{0, "pick", "3"}, {0, "Mode", "B"}});
    EXPECT_EQ(value(s.store, s.mode), 2);
    EXPECT_EQ(value(s.store, s.pickB), 3);
    EXPECT_EQ(value(s.store, s.pickA), 1);  // set in the first round, put back after it
    EXPECT_TRUE(s.store.visible(s.pickB, false));
    EXPECT_FALSE(s.store.visible(s.pickA, false));
}

TEST(ParamSettings, ANameWhoseValueChangesWhatItStandsForIsRefused) {
    Switching s;
    try {
        s.apply({{0, "Flip", "1"}});
        ADD_FAILURE() << "accepted";
    } catch (const CliError& e) {
        EXPECT_EQ(e.exitCode(), exitUsage);
        EXPECT_STREQ(e.what(),
                     "--param: \"Flip\" stands for 3 and 4 by turns, as each changes what the "
                     "plug-in shows; give the id instead of the name");
    }
    EXPECT_LE(s.updates, 4);
    // By its id it is only a value.
    Switching byId;
    byId.apply({{3, "", "1"}});
    EXPECT_EQ(value(byId.store, byId.flipA), 1);
}

}  // namespace
}  // namespace quarn::cli
