#include "host/cli/ParamAssignment.h"

#include <fmt/format.h>

#include "host/cli/CliError.h"
#include "host/cli/ParamUnits.h"
#include "host/cli/ShortText.h"

namespace quarn::cli {

namespace {

bool isPercent(const PF_ParamDef& def) {
    return def.param_type == PF_Param_FLOAT_SLIDER &&
           (def.u.fs_d.display_flags & PF_ValueDisplayFlag_PERCENT) != 0;
}

[[noreturn]] void refuse(const PF_ParamDef& def, std::string_view text) {
    throw usageError(fmt::format("parameter {} (\"{}\", {}) takes {}, not \"{}\"", def.uu.id,
                                 def.name, paramKindName(def), describeAcceptedValues(def),
                                 shortText(text)));
}

}  // namespace

std::string paramKindName(const PF_ParamDef& def) {
    switch (def.param_type) {
        case PF_Param_LAYER:
            return "layer";
        case PF_Param_SLIDER:
            return "slider";
        case PF_Param_ANGLE:
            return "angle";
        case PF_Param_CHECKBOX:
            return "checkbox";
        case PF_Param_POPUP:
            return "popup";
        case PF_Param_FLOAT_SLIDER:
            return isPercent(def) ? "percent slider" : "float slider";
        case PF_Param_GROUP_START:
            return "group start";
        case PF_Param_GROUP_END:
            return "group end";
        case PF_Param_BUTTON:
            return "button";
        default:
            return fmt::format("kind {}", def.param_type);
    }
}

std::string describeAcceptedValues(const PF_ParamDef& def) {
    switch (def.param_type) {
        case PF_Param_SLIDER:
            return fmt::format("an integer from {} to {}", def.u.sd.valid_min, def.u.sd.valid_max);
        case PF_Param_FLOAT_SLIDER:
            return fmt::format("a number from {} to {}{}", def.u.fs_d.valid_min,
                               def.u.fs_d.valid_max, isPercent(def) ? " (percent)" : "");
        case PF_Param_ANGLE:
            return fmt::format("an angle in degrees, between -{0} and {0}", maxAngleDegrees);
        case PF_Param_CHECKBOX:
            return "0 or 1";
        case PF_Param_POPUP: {
            const auto choices = splitChoices(def.u.pd.u.namesptr);
            const A_long count = def.u.pd.num_choices;
            std::string text = fmt::format("a choice from 1 to {}", count);
            if (!choices.empty()) {
                text += " (";
                for (std::size_t i = 0; i < choices.size() && static_cast<A_long>(i) < count; ++i) {
                    text += fmt::format("{}{} {}", i == 0 ? "" : ", ", i + 1, choices[i]);
                }
                text += ")";
            }
            return text;
        }
        case PF_Param_LAYER:
            return "an image file, given with --layer ID=FILE";
        default:
            return "no value";
    }
}

void assignParamValue(PF_ParamDef& def, std::string_view text) {
    switch (def.param_type) {
        case PF_Param_SLIDER: {
            const auto value = parseInteger(text);
            if (!value || *value < def.u.sd.valid_min || *value > def.u.sd.valid_max)
                refuse(def, text);
            def.u.sd.value = *value;
            return;
        }
        case PF_Param_FLOAT_SLIDER: {
            std::string_view number = text;
            if (isPercent(def) && !number.empty() && number.back() == '%') number.remove_suffix(1);
            const auto value = parseNumber(number);
            if (!value || *value < def.u.fs_d.valid_min || *value > def.u.fs_d.valid_max)
                refuse(def, text);
            def.u.fs_d.value = *value;
            return;
        }
        case PF_Param_ANGLE: {
            const auto degrees = parseNumber(text);
            const auto fixed = degrees ? degreesToFixed(*degrees) : std::nullopt;
            if (!fixed) refuse(def, text);
            def.u.ad.value = *fixed;
            return;
        }
        case PF_Param_CHECKBOX: {
            if (text != "0" && text != "1") refuse(def, text);
            def.u.bd.value = text == "1" ? 1 : 0;
            return;
        }
        case PF_Param_POPUP: {
            const auto choices = splitChoices(def.u.pd.u.namesptr);
            const auto choice = popupChoice(text, choices, def.u.pd.num_choices);
            if (!choice) refuse(def, text);
            def.u.pd.value = *choice;
            return;
        }
        default:
            refuse(def, text);
    }
}

}  // namespace quarn::cli
