#pragma once
#include <cstdint>
#include <vector>

#include "aehost/CommandContext.h"
#include "aehost/PerfParamIdList.h"
#include "aehost/StepResult.h"
#include "effect/PopupChoices.h"

namespace quarn {

// What the effect controls show depends on four values, as the host holds them: "Mode" and
// "Noise Type" as popup values (1-based), "Number of Classes" and "Number of Input Layers".
struct VisibilityInputs {
    std::int32_t modePopup = popupchoice::modeGenerative;
    std::int32_t numClasses = 0;
    std::int32_t numLayers = 0;
    std::int32_t noiseTypePopup = popupchoice::noiseGenerated;
};

struct ParamVisibility {
    std::int16_t id;
    bool visible;
};

// Every parameter the selected mode shows or hides, in the order they are set. The mode popup,
// the group starts outside the input groups and their ends are never in it.
std::vector<ParamVisibility> visibilityPlan(const VisibilityInputs& inputs);

// Update Params UI: shows only what the selected mode uses, lets the framework set its
// "Backend & Performance" group (its samples and tiles stay hidden for this effect), and in
// Text-to-Image asks the host to render again, since the prompts are mask names, which no
// parameter change announces.
StepResult updateParamVisibility(CommandContext* context, const PerfParamIdList& perfIds);

// The text of the mask that "Add Text Input" adds.
inline constexpr const char* newTextInputName = "a bubble pattern";

// User Changed Param: a click on "Add Text Input" adds a mask named newTextInputName to the
// effect's layer; any other change does nothing.
StepResult handleParamChange(CommandContext* context);

}  // namespace quarn
