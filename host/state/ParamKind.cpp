/*
 * Holds one immutable object per parameter kind and finds it by type number, so callers can read,
 * check, store and copy values without switching on the type. A PF_ParamDef keeps its value in a
 * union, and the kind objects use their own member of it without looking at param_type. A kind
 * must therefore be looked up from the definition it is used on, as paramNumber does. The checking
 * setters write last, so a throw leaves the definition as it was. Kinds without a value inherit
 * the base behaviour: no number, no bytes and a setNumber that throws.
 */
#include "host/state/ParamKind.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace quarn::host {

namespace {

// The result points into `value` and copies nothing, so it is valid only as long as the definition
// it came from. Passing a temporary would leave it dangling.
template <typename T>
ValueBytes bytesOf(const T& value) {
    return {reinterpret_cast<const unsigned char*>(&value), sizeof value};
}

// A whole number as the messages show it; one too large for an integer is still shown.
std::string wholeText(double value) {
    // Converting a double beyond the range of long long is undefined, and 1e18 lies below that
    // limit of about 9.2e18. NaN fails the comparison too and takes the second branch.
    return std::fabs(value) < 1e18 ? std::to_string(static_cast<long long>(value))
                                   : std::to_string(value);
}

// Sliders and popups hold whole numbers.
void requireWhole(double value, const char* what) {
    // 2.5 differs from its floor 2 and is refused. NaN is unequal to everything and is refused as
    // well, but an infinity equals its own floor and passes, so the caller's range check has to
    // catch it.
    if (value != std::floor(value))
        throw std::invalid_argument(std::string(what) + " are whole numbers");
}

class SliderKind final : public ParamKind {
public:
    SliderKind() : ParamKind(PF_Param_SLIDER) {}
    std::optional<double> number(const PF_ParamDef& def) const override { return def.u.sd.value; }
    void setNumber(PF_ParamDef& def, double value) const override {
        requireWhole(value, "slider values");
        PF_SliderDef& sd = def.u.sd;
        // Compared as doubles before the cast below: converting first could overflow the integer
        // and let a huge number through.
        if (value < sd.valid_min || value > sd.valid_max)
            throw std::out_of_range("value " + wholeText(value) + " outside " +
                                    std::to_string(sd.valid_min) + " to " +
                                    std::to_string(sd.valid_max));
        sd.value = static_cast<PF_ParamValue>(value);
    }
    // Only the value moves; the limits, name and flags of `to` stay. The other kinds copy in the
    // same way.
    void copyValue(PF_ParamDef& to, const PF_ParamDef& from) const override {
        to.u.sd.value = from.u.sd.value;
    }
    ValueBytes valueBytes(const PF_ParamDef& def) const override { return bytesOf(def.u.sd.value); }
};

class FloatSliderKind final : public ParamKind {
public:
    FloatSliderKind() : ParamKind(PF_Param_FLOAT_SLIDER) {}
    std::optional<double> number(const PF_ParamDef& def) const override { return def.u.fs_d.value; }
    void setNumber(PF_ParamDef& def, double value) const override {
        PF_FloatSliderDef& fd = def.u.fs_d;
        // The finite test is needed for NaN, for which both range comparisons are false and which
        // would otherwise be stored.
        if (!std::isfinite(value) || value < fd.valid_min || value > fd.valid_max)
            throw std::out_of_range("value " + std::to_string(value) + " outside " +
                                    std::to_string(fd.valid_min) + " to " +
                                    std::to_string(fd.valid_max));
        fd.value = value;
    }
    void copyValue(PF_ParamDef& to, const PF_ParamDef& from) const override {
        to.u.fs_d.value = from.u.fs_d.value;
    }
    ValueBytes valueBytes(const PF_ParamDef& def) const override {
        return bytesOf(def.u.fs_d.value);
    }
};

// Degrees, held as 16.16 fixed point.
class AngleKind final : public ParamKind {
public:
    AngleKind() : ParamKind(PF_Param_ANGLE) {}
    std::optional<double> number(const PF_ParamDef& def) const override {
        // 5898240 / 65536 reads as 90 degrees.
        return static_cast<double>(def.u.ad.value) / PF_FIXED_ONE;
    }
    void setNumber(PF_ParamDef& def, double degrees) const override {
        if (!std::isfinite(degrees) || std::fabs(degrees) >= 32768.0)
            throw std::out_of_range("angle " + std::to_string(degrees) +
                                    " does not fit 16.16 fixed point");
        // Rounds to the nearest 1/65536 degree, so a value may not read back exactly: 0.1 * 65536
        // = 6553.6 is stored as 6554 and reads as about 0.100006.
        def.u.ad.value = static_cast<PF_Fixed>(std::lround(degrees * PF_FIXED_ONE));
    }
    void copyValue(PF_ParamDef& to, const PF_ParamDef& from) const override {
        to.u.ad.value = from.u.ad.value;
    }
    ValueBytes valueBytes(const PF_ParamDef& def) const override { return bytesOf(def.u.ad.value); }
};

// Any number but zero checks the box.
class CheckboxKind final : public ParamKind {
public:
    CheckboxKind() : ParamKind(PF_Param_CHECKBOX) {}
    // Gives the address of the pointer, not the text, so that the caller can redirect the
    // definition to its own copy.
    const char** text(PF_ParamDef& def) const override { return &def.u.bd.u.nameptr; }
    std::optional<double> number(const PF_ParamDef& def) const override { return def.u.bd.value; }
    void setNumber(PF_ParamDef& def, double value) const override {
        // No number is refused here: -3 and 0.5 are both stored as 1, and so is NaN, because it
        // compares unequal to zero.
        def.u.bd.value = value != 0.0 ? 1 : 0;
    }
    void copyValue(PF_ParamDef& to, const PF_ParamDef& from) const override {
        to.u.bd.value = from.u.bd.value;
    }
    ValueBytes valueBytes(const PF_ParamDef& def) const override { return bytesOf(def.u.bd.value); }
};

// A 1-based choice.
class PopupKind final : public ParamKind {
public:
    PopupKind() : ParamKind(PF_Param_POPUP) {}
    const char** text(PF_ParamDef& def) const override { return &def.u.pd.u.namesptr; }
    std::optional<double> number(const PF_ParamDef& def) const override { return def.u.pd.value; }
    void setNumber(PF_ParamDef& def, double value) const override {
        requireWhole(value, "popup choices");
        PF_PopupDef& pd = def.u.pd;
        // With three choices, 1 to 3 pass while 0 and 4 throw. A popup that declares no choices
        // accepts nothing.
        if (value < 1 || value > pd.num_choices)
            throw std::out_of_range("choice " + wholeText(value) + " outside 1 to " +
                                    std::to_string(pd.num_choices));
        pd.value = static_cast<A_long>(value);
    }
    void copyValue(PF_ParamDef& to, const PF_ParamDef& from) const override {
        to.u.pd.value = from.u.pd.value;
    }
    ValueBytes valueBytes(const PF_ParamDef& def) const override { return bytesOf(def.u.pd.value); }
};

// A button has a label but no value of the user's.
class ButtonKind final : public ParamKind {
public:
    ButtonKind() : ParamKind(PF_Param_BUTTON) {}
    const char** text(PF_ParamDef& def) const override { return &def.u.button_d.u.namesptr; }
};

// Layers, group starts and group ends: no text, no value.
class PlainKind final : public ParamKind {
public:
    // These kinds differ only in their type number, so one class serves them all and takes the
    // number as an argument.
    explicit PlainKind(PF_ParamType type) : ParamKind(type) {}
};

}  // namespace

// Reached by the kinds that do not override it, which are the ones whose number() is empty.
void ParamKind::setNumber(PF_ParamDef&, double) const {
    throw std::invalid_argument("a parameter of type " + std::to_string(type_) +
                                " takes no number");
}

// The objects are made on the first call and live until the program ends, so pointers to them can
// be kept and must not be deleted. A new kind has to be added to the list as well as declared, or
// paramKind will not find it.
const std::vector<const ParamKind*>& paramKinds() {
    static const PlainKind layer(PF_Param_LAYER);
    static const SliderKind slider;
    static const AngleKind angle;
    static const CheckboxKind checkbox;
    static const PopupKind popup;
    static const FloatSliderKind floatSlider;
    static const PlainKind groupStart(PF_Param_GROUP_START);
    static const PlainKind groupEnd(PF_Param_GROUP_END);
    static const ButtonKind button;
    static const std::vector<const ParamKind*> kinds{
        &layer, &slider, &angle, &checkbox, &popup, &floatSlider, &groupStart, &groupEnd, &button};
    return kinds;
}

const ParamKind* paramKind(PF_ParamType type) {
    const auto& kinds = paramKinds();
    const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                   [&](const ParamKind* k) { return k->type() == type; });
    return kind == kinds.end() ? nullptr : *kind;
}

std::optional<double> paramNumber(const PF_ParamDef& def) {
    const ParamKind* kind = paramKind(def.param_type);
    return kind ? kind->number(def) : std::nullopt;
}

}  // namespace quarn::host
