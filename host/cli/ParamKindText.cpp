/*
 * Holds one immutable object per kind of parameter and finds it by type number. Each class with a
 * value works on its own member of the definition's union, so an object must only be given
 * definitions of its own kind; looking it up by def.param_type ensures that. Reading parses into a
 * local, checks it and stores last, which is what leaves a definition unchanged when the text is
 * refused.
 */
#include "host/cli/ParamKindText.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "host/cli/ClosestName.h"
#include "host/cli/ParamUnits.h"

namespace quarn::cli {

namespace {

// Whole numbers, both ends of the valid range included: with a range of 1 to 100, "100" is stored
// and "101" is refused.
class SliderText final : public ParamKindText {
public:
    std::string name(const PF_ParamDef&) const override { return "slider"; }
    std::string accepted(const PF_ParamDef& def) const override {
        return fmt::format("an integer from {} to {}", def.u.sd.valid_min, def.u.sd.valid_max);
    }
    bool read(PF_ParamDef& def, std::string_view text) const override {
        const auto value = parseInteger(text);
        if (!value || *value < def.u.sd.valid_min || *value > def.u.sd.valid_max) return false;
        def.u.sd.value = *value;
        return true;
    }
    std::string shown(const PF_ParamDef& def) const override {
        return std::to_string(def.u.sd.value);
    }
};

// Percent sliders hold the number as shown, 0 to 100; a trailing '%' may follow it.
class FloatSliderText final : public ParamKindText {
public:
    std::string name(const PF_ParamDef& def) const override {
        return percent(def) ? "percent slider" : "float slider";
    }
    std::string accepted(const PF_ParamDef& def) const override {
        return fmt::format("a number from {} to {}{}", def.u.fs_d.valid_min, def.u.fs_d.valid_max,
                           percent(def) ? " (percent)" : "");
    }
    bool read(PF_ParamDef& def, std::string_view text) const override {
        // Just one sign is dropped: "50%" is read as 50, while "50%%" still has a sign when it
        // reaches parseNumber. The empty test comes first because back() on an empty view is
        // undefined. A plain float slider keeps the sign in its text.
        if (percent(def) && !text.empty() && text.back() == '%') text.remove_suffix(1);
        const auto value = parseNumber(text);
        if (!value || *value < def.u.fs_d.valid_min || *value > def.u.fs_d.valid_max) return false;
        def.u.fs_d.value = *value;
        return true;
    }
    std::string shown(const PF_ParamDef& def) const override {
        return fmt::format("{}", def.u.fs_d.value);
    }

private:
    static bool percent(const PF_ParamDef& def) {
        // The flags are a bit set, so the percent bit is masked out and others may be set beside
        // it.
        return (def.u.fs_d.display_flags & PF_ValueDisplayFlag_PERCENT) != 0;
    }
};

// Degrees, stored as 16.16 fixed point.
class AngleText final : public ParamKindText {
public:
    std::string name(const PF_ParamDef&) const override { return "angle"; }
    std::string accepted(const PF_ParamDef&) const override {
        return fmt::format("an angle in degrees, between -{0} and {0}", maxAngleDegrees);
    }
    bool read(PF_ParamDef& def, std::string_view text) const override {
        const auto degrees = parseNumber(text);
        // Empty when the text is no number or when the conversion refuses the angle, so one test
        // below covers both. In 16.16 form 45.5 degrees is 45.5 * 65536 = 2981888.
        const auto fixed = degrees ? degreesToFixed(*degrees) : std::nullopt;
        if (!fixed) return false;
        def.u.ad.value = *fixed;
        return true;
    }
    std::string shown(const PF_ParamDef& def) const override {
        return fmt::format("{}", fixedToDegrees(def.u.ad.value));
    }
};

class CheckboxText final : public ParamKindText {
public:
    std::string name(const PF_ParamDef&) const override { return "checkbox"; }
    std::string accepted(const PF_ParamDef&) const override { return "0 or 1"; }
    bool read(PF_ParamDef& def, std::string_view text) const override {
        // The match is exact: "01", "true" and " 1" are refused. The next line can therefore take
        // whatever is not "1" as 0.
        if (text != "0" && text != "1") return false;
        def.u.bd.value = text == "1" ? 1 : 0;
        return true;
    }
    // Any nonzero value shows as "1", so the result is always a text that read() takes.
    std::string shown(const PF_ParamDef& def) const override { return def.u.bd.value ? "1" : "0"; }
};

// A 1-based choice, by its number or its name.
class PopupText final : public ParamKindText {
public:
    std::string name(const PF_ParamDef&) const override { return "popup"; }
    std::string accepted(const PF_ParamDef& def) const override {
        const auto choices = splitChoices(def.u.pd.u.namesptr);
        const A_long count = def.u.pd.num_choices;
        std::string text = fmt::format("a choice from 1 to {}", count);
        if (!choices.empty()) {
            text += " (";
            // Bounded by both the names and the declared count, which may differ: a count of 3
            // with the names A and B gives "a choice from 1 to 3 (1 A, 2 B)".
            for (std::size_t i = 0; i < choices.size() && static_cast<A_long>(i) < count; ++i) {
                text += fmt::format("{}{} {}", i == 0 ? "" : ", ", i + 1, choices[i]);
            }
            text += ")";
        }
        return text;
    }
    bool read(PF_ParamDef& def, std::string_view text) const override {
        const auto choices = splitChoices(def.u.pd.u.namesptr);
        const auto choice = popupChoice(text, choices, def.u.pd.num_choices);
        if (!choice) return false;
        def.u.pd.value = *choice;
        return true;
    }
    std::string suggestion(const PF_ParamDef& def, std::string_view text) const override {
        auto choices = splitChoices(def.u.pd.u.namesptr);
        // Names past the declared count are dropped, so that no choice outside the popup's range
        // is suggested. The count is raised to 0 before the cast, since a negative one would turn
        // into a huge size and keep all the names: five names with a count of 3 leave three, with
        // a count of -1 none.
        choices.resize(std::min(
            choices.size(), static_cast<std::size_t>(std::max<A_long>(0, def.u.pd.num_choices))));
        return didYouMean(text, choices);
    }
    std::string shown(const PF_ParamDef& def) const override {
        const auto choices = splitChoices(def.u.pd.u.namesptr);
        const A_long choice = def.u.pd.value;
        // Checked against the number of names, as that is what the index below relies on. With
        // four names, 2 shows choices[1], while 0 or 5 falls back to the number itself.
        if (choice >= 1 && choice <= static_cast<A_long>(choices.size()))
            return choices[static_cast<std::size_t>(choice - 1)];
        return std::to_string(choice);
    }
};

// A layer's picture comes from a file of its own option.
class LayerText final : public ParamKindText {
public:
    std::string name(const PF_ParamDef&) const override { return "layer"; }
    // read() keeps its default and refuses every text, so assignParamValue puts this wording in
    // its error and points the user to the right option.
    std::string accepted(const PF_ParamDef&) const override {
        return "an image file, given with --layer ID=FILE";
    }
    std::string shown(const PF_ParamDef&) const override { return "none"; }
};

// Group starts, group ends and buttons: a name and no value.
class NamedText final : public ParamKindText {
public:
    explicit NamedText(const char* name) : name_(name) {}
    std::string name(const PF_ParamDef&) const override { return name_; }

private:
    // Only the pointer is kept, so the text must outlive the object; the string literals passed
    // below do.
    const char* name_;
};

// The fallback for a type without a row in the table. The inherited defaults make it refuse every
// text and show "-".
class UnknownText final : public ParamKindText {
public:
    std::string name(const PF_ParamDef& def) const override {
        return fmt::format("kind {}", def.param_type);
    }
};

}  // namespace

const ParamKindText& paramKindText(PF_ParamType type) {
    // Function-local statics are built on the first call and last until the program ends, so
    // callers may keep the returned reference. They stand before the table because it stores their
    // addresses.
    static const LayerText layer;
    static const SliderText slider;
    static const AngleText angle;
    static const CheckboxText checkbox;
    static const PopupText popup;
    static const FloatSliderText floatSlider;
    static const NamedText groupStart("group start");
    static const NamedText groupEnd("group end");
    static const NamedText button("button");
    static const UnknownText unknown;
    // A new kind needs a row here as well as an object above; without the row it is treated as
    // unknown.
    static const std::pair<PF_ParamType, const ParamKindText*> texts[] = {
        {PF_Param_LAYER, &layer},
        {PF_Param_SLIDER, &slider},
        {PF_Param_ANGLE, &angle},
        {PF_Param_CHECKBOX, &checkbox},
        {PF_Param_POPUP, &popup},
        {PF_Param_FLOAT_SLIDER, &floatSlider},
        {PF_Param_GROUP_START, &groupStart},
        {PF_Param_GROUP_END, &groupEnd},
        {PF_Param_BUTTON, &button},
    };
    const auto* text = std::find_if(std::begin(texts), std::end(texts),
                                    [&](const auto& entry) { return entry.first == type; });
    return text == std::end(texts) ? unknown : *text->second;
}

}  // namespace quarn::cli
