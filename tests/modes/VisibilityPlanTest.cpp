/*
 * Checks which parameters the visibility plan shows or hides for each mode, class count, layer
 * count and noise type. Most tests go through planOf, which turns the plan into a map by id and
 * fails on an id set twice. Three states matter: shown, hidden, and absent from the plan, which
 * leaves the parameter alone. The map loses the order of the entries, so the last test reads the
 * plan itself.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "effect/EffectParamIds.h"
#include "effect/ParamVisibility.h"

namespace quarn {
namespace {

namespace id = paramid;

std::map<std::int16_t, bool> planOf(std::int32_t mode, std::int32_t classes, std::int32_t layers, std::int32_t noise) {
    std::map<std::int16_t, bool> plan;
    for (const ParamVisibility& entry : visibilityPlan({mode, classes, layers, noise})) {
        // emplace keeps the first entry and reports false for a second one with the same id, so a
        // contradiction can't slip through as an overwrite.
        EXPECT_TRUE(plan.emplace(entry.id, entry.visible).second) << "id " << entry.id << " set twice";
    }
    return plan;
}

// The ids outside the input groups that each mode shows ("Generated" noise).
const std::map<std::int32_t, std::set<std::int16_t>> shownOutsideGroups = {
    {1,
     {id::noiseSeed, id::noiseOffset, id::numClasses, id::normalize, id::resolution, id::variety, id::noiseType,
      id::noiseMultiplicator, id::noiseAddition, id::contentAddition, id::contentMultiplicator, id::superresolution,
      id::scaling, id::interpolation}},
    {2, {id::numLayers, id::superresolution, id::latentDetailNoise, id::blockyInterpolation}},
    {3, {id::timestep, id::frameLayer0, id::frameLayer1}},
    {4,
     {id::noiseSeed, id::noiseOffset, id::textVariety, id::noiseType, id::textNoiseMultiplicator,
      id::textNoiseAddition, id::textContentAddition, id::textContentMultiplicator, id::superresolution,
      id::automaticKeying, id::scaling, id::interpolation, id::maskNamesLineStart, id::controlLineStart,
      id::addTextInput}},
};

// The range spans 1000 ids, ten for each of the 100 groups, of which the plan sets six.
bool inInputGroup(std::int16_t i) { return i >= 23 && i <= 1022; }

TEST(VisibilityPlan, EachModeShowsItsOwnParameters) {
    for (const auto& [mode, shown] : shownOutsideGroups) {
        SCOPED_TRACE(mode);
        const auto plan = planOf(mode, 3, 3, 1);
        std::set<std::int16_t> visible;
        for (const auto& [param, show] : plan) {
            // The input groups depend on the counts as well as the mode and have tests of their
            // own below.
            if (show && !inInputGroup(param)) visible.insert(param);
        }
        EXPECT_EQ(visible, shown);
        // 630 entries in every mode: the plan also names what it hides, so nothing shown by the
        // previous mode stays visible after a switch.
        EXPECT_EQ(plan.size(), 5u + 6u * 100u + 25u);
    }
}

TEST(VisibilityPlan, NeverTouchesTheModeOrTheOuterGroups) {
    const auto plan = planOf(1, 1, 1, 1);
    for (std::int16_t untouched : {id::mode, id::ingredientsStart, id::ingredientsEnd, id::noiseStart, id::noiseEnd,
                                   id::parametersStart, id::parametersEnd, id::displayStart, id::displayEnd,
                                   id::maskNamesLineEnd, id::controlLineEnd}) {
        // Absent, not merely hidden: an entry with either value would be wrong here.
        EXPECT_EQ(plan.count(untouched), 0u) << untouched;
    }
}

TEST(VisibilityPlan, GenerativeShowsTheFirstClassesOnly) {
    // Three classes show groups 0, 1 and 2. The layer count is set to 100 on purpose: it belongs
    // to another mode and must not open further groups or show a layer.
    const auto plan = planOf(1, 3, 100, 1);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        const bool shown = i < 3;
        EXPECT_EQ(plan.at(id::inputGroupStart(i)), shown);
        EXPECT_EQ(plan.at(id::inputGroupEnd(i)), shown);
        EXPECT_EQ(plan.at(id::inputClass(i)), shown);
        EXPECT_EQ(plan.at(id::inputClassInfluence(i)), shown);
        EXPECT_FALSE(plan.at(id::inputLayer(i)));
        EXPECT_FALSE(plan.at(id::inputLayerInfluence(i)));
    }
}

TEST(VisibilityPlan, NeuralTransitionShowsLayersOfAllGroups) {
    // The reverse of the test above: 100 layers open all the groups although the class count is 1.
    const auto plan = planOf(2, 1, 100, 1);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(plan.at(id::inputGroupStart(i)));
        EXPECT_TRUE(plan.at(id::inputLayer(i)));
        EXPECT_TRUE(plan.at(id::inputLayerInfluence(i)));
        EXPECT_FALSE(plan.at(id::inputClass(i)));
        EXPECT_FALSE(plan.at(id::inputClassInfluence(i)));
    }
}

TEST(VisibilityPlan, OtherModesShowNoInputGroup) {
    for (std::int32_t mode : {3, 4}) {
        // Both counts are at 100, so a group that wrongly followed either of them would show up.
        const auto plan = planOf(mode, 100, 100, 1);
        for (const auto& [param, show] : plan) {
            if (inInputGroup(param)) {
                EXPECT_FALSE(show) << mode << " " << param;
            }
        }
    }
}

TEST(VisibilityPlan, CustomNoiseShowsTheLayerInsteadOfSeedAndOffset) {
    for (std::int32_t mode : {1, 4}) {
        // Noise type 2 is the custom one; the tests above use 1, the generated one.
        const auto plan = planOf(mode, 1, 1, 2);
        EXPECT_TRUE(plan.at(id::noiseLayer));
        EXPECT_FALSE(plan.at(id::noiseSeed));
        EXPECT_FALSE(plan.at(id::noiseOffset));
    }
    // Modes without noise hide all three whatever the noise type.
    const auto plan = planOf(2, 1, 1, 2);
    EXPECT_FALSE(plan.at(id::noiseLayer));
    EXPECT_FALSE(plan.at(id::noiseSeed));
}

TEST(VisibilityPlan, SetsInTheOrderOfTheTable) {
    const auto plan = visibilityPlan({1, 1, 1, 1});
    // The loop below reads entries 0 to 10 without a bounds check, so at least 11 must exist.
    ASSERT_GT(plan.size(), 10u);
    // Five single parameters, then the six of group 0 from its start to its end, with the class
    // pair before the layer pair.
    const std::int16_t first[] = {id::noiseLayer, id::noiseSeed, id::noiseOffset, id::numClasses, id::numLayers,
                                  id::inputGroupStart(0), id::inputClass(0), id::inputClassInfluence(0),
                                  id::inputLayer(0), id::inputLayerInfluence(0), id::inputGroupEnd(0)};
    for (std::size_t k = 0; k < std::size(first); ++k) EXPECT_EQ(plan[k].id, first[k]) << k;
    // Together with the list above this pins both ends of the plan; the order in between is not
    // checked.
    EXPECT_EQ(plan.back().id, id::addTextInput);
}

}  // namespace
}  // namespace quarn
