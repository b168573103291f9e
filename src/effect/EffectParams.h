#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "effect/EffectParamIds.h"
#include "platform/hostapi/Params.h"

namespace quarn {

enum class ParamKind { layer, slider, angle, checkbox, popup, floatSlider, groupStart, groupEnd, button };

// One parameter as the effect declares it. Fields a kind does not use stay at their defaults.
struct ParamSpec {
    paramid::ParamId id = 0;
    ParamKind kind = ParamKind::groupEnd;
    std::string name;
    double validMin = 0.0;
    double validMax = 0.0;
    double sliderMin = 0.0;
    double sliderMax = 0.0;
    double dflt = 0.0;         // popups: the 1-based choice; checkboxes: 0 or 1
    bool percent = false;      // float sliders shown with a % sign
    const char* choices = "";  // popups: "|"-separated, static text (the host keeps the pointer)
    const char* label = "";    // buttons: the label, static text
    PF_ParamFlags flags = 0;
};

// Host index 0 is the input layer; the effect's own parameters take indices 1 to 641.
inline constexpr int effectParamCount = 641;

// The effect's parameters in host index order (row 0 is index 1). Built once, never changed.
const std::vector<ParamSpec>& effectParamTable();

// Fills an all-zero definition from a row; the name goes through the host's string copy.
void fillParamDef(const ParamSpec& param, PF_ParamDef& def, A_char* (*hostStrcpy)(A_char*, const A_char*));

// The ids of the "Backend & Performance" parameters by position; position 12 is the end mark.
inline constexpr std::array<std::int32_t, 13> effectPerfParamIds{2, 3, 4, 9, 5, 7, 8, 6, 1, 1034, 1033, 1035, -1};

}  // namespace quarn
