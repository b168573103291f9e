/*
 * Pins down the effect's parameter table and its translation into the host's PF_ParamDef. One
 * group of tests reads the table through atIndex and compares ids, kinds, names, defaults and
 * ranges. The other runs single entries through fillParamDef, by way of filled, and checks the
 * union member that belongs to each parameter type. Both address entries by host index, which
 * starts at 1, because saved projects and the host depend on these numbers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "effect/EffectParams.h"

namespace quarn {
namespace {

// fillParamDef takes its string copy as a function; here strcpy does that job without a host.
A_char* plainStrcpy(A_char* dest, const A_char* src) { return std::strcpy(dest, src); }

// Host index 1 is element 0 of the table. An index of 0 or beyond the end makes at() throw, so a
// wrong number fails the test instead of reading stray memory.
const ParamSpec& atIndex(int hostIndex) { return effectParamTable().at(hostIndex - 1); }

// The columns of a table entry that are compared; ranges, flags and defaults have tests of their
// own.
struct Row {
    int index;
    int id;
    ParamKind kind;
    const char* name;
};

// Rows of the published table, by host index.
const Row publishedRows[] = {
    {1, 1036, ParamKind::popup, "Mode"},
    {2, 15, ParamKind::groupStart, "Ingredients"},
    {3, 1023, ParamKind::slider, "Number of Classes"},
    {4, 1040, ParamKind::slider, "Number of Input Layers"},
    {5, 23, ParamKind::groupStart, "Input 1"},
    {6, 24, ParamKind::slider, "Class"},
    {7, 25, ParamKind::floatSlider, "Influence"},
    {8, 26, ParamKind::layer, "Layer"},
    {9, 27, ParamKind::floatSlider, "Influence"},
    {10, 32, ParamKind::groupEnd, ""},
    {11, 33, ParamKind::groupStart, "Input 2"},
    {59, 113, ParamKind::groupStart, "Input 10"},
    {599, 1013, ParamKind::groupStart, "Input 100"},
    {600, 1014, ParamKind::slider, "Class"},
    {603, 1017, ParamKind::floatSlider, "Influence"},
    {604, 1022, ParamKind::groupEnd, ""},
    {605, 1042, ParamKind::layer, "0"},
    {606, 1043, ParamKind::layer, "1"},
    {607, 1031, ParamKind::checkbox, "Normalize"},
    {608, 16, ParamKind::groupEnd, ""},
    {609, 17, ParamKind::groupStart, "Noise"},
    {610, 1025, ParamKind::popup, "Noise Type"},
    {611, 1028, ParamKind::angle, "Noise Offset"},
    {612, 1032, ParamKind::slider, "Noise Seed"},
    {613, 10, ParamKind::layer, "Noise"},
    {614, 1038, ParamKind::floatSlider, "Latent Detail Noise"},
    {615, 18, ParamKind::groupEnd, ""},
    {616, 19, ParamKind::groupStart, "Parameters"},
    {617, 1024, ParamKind::popup, "Resolution"},
    {618, 11, ParamKind::floatSlider, "Variety"},
    {619, 1027, ParamKind::floatSlider, "Content Multiplicator"},
    {620, 1026, ParamKind::floatSlider, "Content Addition"},
    {621, 12, ParamKind::floatSlider, "Noise Multiplicator"},
    {622, 13, ParamKind::floatSlider, "Noise Addition"},
    {623, 1050, ParamKind::floatSlider, "Variety"},
    {624, 1054, ParamKind::floatSlider, "Content Multiplicator"},
    {625, 1053, ParamKind::floatSlider, "Content Addition"},
    {626, 1051, ParamKind::floatSlider, "Noise Multiplicator"},
    {627, 1052, ParamKind::floatSlider, "Noise Addition"},
    {628, 1041, ParamKind::floatSlider, "Timestep Interpolation"},
    {629, 1039, ParamKind::popup, "Interpolation"},
    {630, 20, ParamKind::groupEnd, ""},
    {631, 21, ParamKind::groupStart, "Display"},
    {632, 1029, ParamKind::popup, "Scaling"},
    {633, 1030, ParamKind::popup, "Interpolation"},
    {634, 14, ParamKind::checkbox, "Use Superresolution"},
    {635, 1044, ParamKind::checkbox, "Automatic Keying"},
    {636, 1045, ParamKind::groupStart, "Use names of masks"},
    {637, 1046, ParamKind::groupEnd, ""},
    {638, 1047, ParamKind::groupStart, "to control generation!"},
    {639, 1048, ParamKind::groupEnd, ""},
    {640, 1049, ParamKind::button, "Add Text Input"},
    {641, 22, ParamKind::groupEnd, ""},
};

TEST(EffectParamsTable, HoldsThePublishedRowsInIndexOrder) {
    // Checked first because the rows reach up to index 641. Input groups 3 to 9 and 11 to 99 are
    // not listed, so this size is what notices an entry added or lost among them.
    ASSERT_EQ(effectParamTable().size(), 641u);
    for (const Row& row : publishedRows) {
        SCOPED_TRACE(row.index);
        const ParamSpec& param = atIndex(row.index);
        EXPECT_EQ(param.id, row.id);
        EXPECT_EQ(param.kind, row.kind);
        EXPECT_EQ(param.name, row.name);
    }
}

TEST(EffectParamsTable, IdsAreUniqueAndLeaveTheReservedOnesFree) {
    std::set<int> ids;
    // insert returns false in second when the id is already in the set, so the message names the
    // duplicate.
    for (const ParamSpec& param : effectParamTable()) EXPECT_TRUE(ids.insert(param.id).second) << param.id;
    // Backend & Performance ids, the never-used 1037 and the four spare ids of each input group.
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 1033, 1034, 1035, 1037}) EXPECT_EQ(ids.count(id), 0u) << id;
    // Group i owns the ids from 23 + 10 * i on and leaves offsets 5 to 8 unused: 28 to 31 for the
    // first group, 1018 to 1021 for the last. Its end marker takes offset 9.
    for (int i = 0; i < 100; ++i)
        for (int spare = 5; spare <= 8; ++spare) EXPECT_EQ(ids.count(23 + 10 * i + spare), 0u);
}

TEST(EffectParamsTable, FirstInputGroupDiffersFromTheOthers) {
    // The first group, its direct neighbour and the last one: an error in the stride of six shows
    // most clearly at the far end.
    for (int i : {0, 1, 99}) {
        SCOPED_TRACE(i);
        // A group takes six consecutive indices: start, class, influence, layer, influence, end.
        // For i = 99 this gives k = 599, so its class slider is at 600 and its layer at 602.
        const int k = 5 + 6 * i;
        const bool first = i == 0;
        EXPECT_EQ(atIndex(k).flags, first ? 0 : PF_ParamFlag_START_COLLAPSED);
        // Only the first group starts with something to show, class 948 at 100 percent; the others
        // have class 1 at influence 0 and add nothing until the user raises it.
        EXPECT_EQ(atIndex(k + 1).dflt, first ? 948 : 1);
        EXPECT_EQ(atIndex(k + 2).dflt, first ? 100 : 0);
        EXPECT_EQ(atIndex(k + 4).dflt, first ? 100 : 0);
        EXPECT_EQ(atIndex(k + 1).validMin, 1);
        EXPECT_EQ(atIndex(k + 1).validMax, 1000);
        EXPECT_TRUE(atIndex(k + 2).percent);
    }
}

PF_ParamDef filled(int hostIndex) {
    PF_ParamDef def;
    // Zeroed first, so a field that fillParamDef leaves alone reads as 0 and not as stack garbage.
    // The def is returned by value, so the strings its pointers refer to must not live inside this
    // local one.
    std::memset(&def, 0, sizeof def);
    fillParamDef(atIndex(hostIndex), def, plainStrcpy);
    return def;
}

TEST(EffectParamsFill, SlidersCarryRangesAndDefaultAsValue) {
    const PF_ParamDef seed = filled(612);
    EXPECT_EQ(seed.param_type, PF_Param_SLIDER);
    EXPECT_EQ(seed.uu.id, 1032);
    EXPECT_STREQ(seed.name, "Noise Seed");
    // The valid range limits what can be typed, the slider range only what can be dragged: seed
    // 10000 can be entered although the slider stops at 100.
    EXPECT_EQ(seed.u.sd.valid_min, 1);
    EXPECT_EQ(seed.u.sd.valid_max, 10000);
    EXPECT_EQ(seed.u.sd.slider_min, 1);
    EXPECT_EQ(seed.u.sd.slider_max, 100);
    // Both value and dephault are checked, since the first is what a new instance starts with and
    // the second what a reset returns to.
    EXPECT_EQ(seed.u.sd.value, 1);
    EXPECT_EQ(seed.u.sd.dephault, 1);
    EXPECT_STREQ(seed.u.sd.value_str, "");

    const PF_ParamDef mul = filled(619);
    EXPECT_EQ(mul.param_type, PF_Param_FLOAT_SLIDER);
    // The range fields are single precision while value and dephault are doubles, hence the two
    // kinds of comparison.
    EXPECT_FLOAT_EQ(mul.u.fs_d.valid_min, -5);
    EXPECT_FLOAT_EQ(mul.u.fs_d.valid_max, 5);
    EXPECT_FLOAT_EQ(mul.u.fs_d.slider_min, -2);
    EXPECT_FLOAT_EQ(mul.u.fs_d.slider_max, 2);
    EXPECT_DOUBLE_EQ(mul.u.fs_d.value, 1.0);
    EXPECT_DOUBLE_EQ(mul.u.fs_d.dephault, 1.0);
    EXPECT_EQ(mul.u.fs_d.precision, 2);
    EXPECT_FLOAT_EQ(mul.u.fs_d.curve_tolerance, 0.05f);
    EXPECT_EQ(mul.u.fs_d.display_flags, PF_ValueDisplayFlag_NONE);

    const PF_ParamDef detail = filled(614);
    EXPECT_EQ(detail.u.fs_d.display_flags, PF_ValueDisplayFlag_PERCENT);
    // Percent parameters hold the number the user sees: 25.0 means 25 percent, so whoever needs a
    // fraction has to divide by 100.
    EXPECT_DOUBLE_EQ(detail.u.fs_d.value, 25.0);
    EXPECT_FLOAT_EQ(detail.u.fs_d.slider_max, 100);

    const PF_ParamDef timestep = filled(628);
    // This one is a plain fraction from 0 to 1 without a percent sign, so 0.5 is the middle.
    EXPECT_DOUBLE_EQ(timestep.u.fs_d.value, 0.5);
    EXPECT_FLOAT_EQ(timestep.u.fs_d.slider_max, 1);
    EXPECT_EQ(timestep.u.fs_d.display_flags, PF_ValueDisplayFlag_NONE);
}

TEST(EffectParamsFill, PopupsCheckboxesAndButton) {
    // Choices are separated by '|' and counted from 1, so default 2 of "Smooth|Blocky" is Blocky.
    // The count has to be one more than the number of separators.
    const struct {
        int index;
        const char* choices;
        int count;
        int dflt;
    } popups[] = {
        {1, "Generative|Neural Transition|Frame Interpolation|Text-to-Image", 4, 1},
        {610, "Generated|Custom Layer", 2, 1},
        {617, "Low|Medium|High", 3, 1},
        {629, "Smooth|Blocky", 2, 2},
        {632, "Inside|Outside|Fit", 3, 1},
        {633, "Nearest|Bilinear|Bicubic", 3, 2},
    };
    for (const auto& p : popups) {
        SCOPED_TRACE(p.index);
        const PF_ParamDef def = filled(p.index);
        EXPECT_EQ(def.param_type, PF_Param_POPUP);
        EXPECT_STREQ(def.u.pd.u.namesptr, p.choices);
        EXPECT_EQ(def.u.pd.num_choices, p.count);
        EXPECT_EQ(def.u.pd.value, p.dflt);
        EXPECT_EQ(def.u.pd.dephault, p.dflt);
    }

    const PF_ParamDef normalize = filled(607);
    EXPECT_EQ(normalize.u.bd.value, 1);
    EXPECT_EQ(normalize.u.bd.dephault, 1);
    EXPECT_STREQ(normalize.u.bd.u.nameptr, "");
    EXPECT_EQ(filled(634).u.bd.value, 0);

    const PF_ParamDef button = filled(640);
    EXPECT_EQ(button.param_type, PF_Param_BUTTON);
    // After Effects reports a change to the effect only for supervised parameters; without this
    // flag a click on the button would have no effect.
    EXPECT_EQ(button.flags, PF_ParamFlag_SUPERVISE);
    EXPECT_STREQ(button.u.button_d.u.namesptr, "Add Text Input");

    const PF_ParamDef angle = filled(611);
    EXPECT_EQ(angle.param_type, PF_Param_ANGLE);
    EXPECT_EQ(angle.u.ad.value, 0);

    // A group end carries only its type and id, with an empty name; it closes the group most
    // recently opened, which is why the order of entries matters.
    const PF_ParamDef end = filled(641);
    EXPECT_EQ(end.param_type, PF_Param_GROUP_END);
    EXPECT_STREQ(end.name, "");
}

}  // namespace
}  // namespace quarn
