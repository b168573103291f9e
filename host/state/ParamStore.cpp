#include "host/state/ParamStore.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace quarn::host {

namespace {

std::string nameOf(const PF_ParamDef& def) {
    return std::string(def.name, strnlen(def.name, sizeof def.name));
}

}  // namespace

ParamStore::ParamStore() { reset(); }

void ParamStore::reset() {
    entries_.clear();
    ParamEntry& input = entries_.emplace_back();
    input.def.param_type = PF_Param_LAYER;
    input.def.u.ld.dephault = PF_LayerDefault_MYSELF;
}

PF_ParamIndex ParamStore::add(const PF_ParamDef& def) {
    ParamEntry& entry = entries_.emplace_back();
    entry.def = def;
    entry.def.name[PF_MAX_EFFECT_PARAM_NAME_LEN] = '\0';
    entry.def.checkout_ref = 0;
    const char** text = nullptr;
    switch (def.param_type) {
        case PF_Param_POPUP: text = &entry.def.u.pd.u.namesptr; break;
        case PF_Param_CHECKBOX: text = &entry.def.u.bd.u.nameptr; break;
        case PF_Param_BUTTON: text = &entry.def.u.button_d.u.namesptr; break;
        default: break;
    }
    if (text) {
        entry.text = *text ? *text : "";
        *text = entry.text.c_str();
    }
    return count() - 1;
}

const ParamEntry& ParamStore::entry(PF_ParamIndex index) const {
    if (!valid(index)) throw std::out_of_range("no parameter at index " + std::to_string(index));
    return entries_[static_cast<std::size_t>(index)];
}

ParamEntry& ParamStore::entry(PF_ParamIndex index) {
    if (!valid(index)) throw std::out_of_range("no parameter at index " + std::to_string(index));
    return entries_[static_cast<std::size_t>(index)];
}

const PF_ParamDef& ParamStore::def(PF_ParamIndex index) const { return entry(index).def; }

ParamEntry& ParamStore::typed(PF_ParamIndex index, PF_ParamType type) {
    ParamEntry& e = entry(index);
    if (e.def.param_type != type)
        throw std::invalid_argument("parameter " + std::to_string(index) + " (\"" + nameOf(e.def) +
                                    "\") has another type");
    return e;
}

void ParamStore::setSlider(PF_ParamIndex index, PF_ParamValue value) {
    PF_SliderDef& sd = typed(index, PF_Param_SLIDER).def.u.sd;
    if (value < sd.valid_min || value > sd.valid_max)
        throw std::out_of_range("value " + std::to_string(value) + " outside " + std::to_string(sd.valid_min) +
                                " to " + std::to_string(sd.valid_max));
    sd.value = value;
    ++changes_;
}

void ParamStore::setFloat(PF_ParamIndex index, PF_FpLong value) {
    PF_FloatSliderDef& fd = typed(index, PF_Param_FLOAT_SLIDER).def.u.fs_d;
    if (!std::isfinite(value) || value < fd.valid_min || value > fd.valid_max)
        throw std::out_of_range("value " + std::to_string(value) + " outside " + std::to_string(fd.valid_min) +
                                " to " + std::to_string(fd.valid_max));
    fd.value = value;
    ++changes_;
}

void ParamStore::setCheckbox(PF_ParamIndex index, bool checked) {
    typed(index, PF_Param_CHECKBOX).def.u.bd.value = checked ? 1 : 0;
    ++changes_;
}

void ParamStore::setPopup(PF_ParamIndex index, A_long choice) {
    PF_PopupDef& pd = typed(index, PF_Param_POPUP).def.u.pd;
    if (choice < 1 || choice > pd.num_choices)
        throw std::out_of_range("choice " + std::to_string(choice) + " outside 1 to " + std::to_string(pd.num_choices));
    pd.value = choice;
    ++changes_;
}

void ParamStore::setAngle(PF_ParamIndex index, double degrees) {
    if (!std::isfinite(degrees) || std::fabs(degrees) >= 32768.0)
        throw std::out_of_range("angle " + std::to_string(degrees) + " does not fit 16.16 fixed point");
    typed(index, PF_Param_ANGLE).def.u.ad.value = static_cast<PF_Fixed>(std::lround(degrees * PF_FIXED_ONE));
    ++changes_;
}

void ParamStore::setNumber(PF_ParamIndex index, double value) {
    switch (def(index).param_type) {
        case PF_Param_SLIDER:
            if (value != std::floor(value)) throw std::invalid_argument("slider values are whole numbers");
            setSlider(index, static_cast<PF_ParamValue>(value));
            break;
        case PF_Param_FLOAT_SLIDER: setFloat(index, value); break;
        case PF_Param_CHECKBOX: setCheckbox(index, value != 0.0); break;
        case PF_Param_POPUP:
            if (value != std::floor(value)) throw std::invalid_argument("popup choices are whole numbers");
            setPopup(index, static_cast<A_long>(value));
            break;
        case PF_Param_ANGLE: setAngle(index, value); break;
        default:
            throw std::invalid_argument("parameter " + std::to_string(index) + " (\"" + nameOf(def(index)) +
                                        "\") takes no number");
    }
}

void ParamStore::setUiFlags(PF_ParamIndex index, PF_ParamUIFlags flags) { entry(index).def.ui_flags = flags; }

bool ParamStore::visible(PF_ParamIndex index, bool premiere) const {
    const ParamEntry& e = entry(index);
    return premiere ? (e.def.ui_flags & PF_PUI_INVISIBLE) == 0 : (e.streamFlags & AEGP_DynStreamFlag_HIDDEN) == 0;
}

std::optional<PF_ParamIndex> ParamStore::findById(A_long id) const {
    for (A_long i = 1; i < count(); ++i)
        if (entries_[static_cast<std::size_t>(i)].def.uu.id == id) return i;
    return std::nullopt;
}

std::optional<PF_ParamIndex> ParamStore::findByName(std::string_view name, int nth) const {
    for (A_long i = 1; i < count(); ++i)
        if (nameOf(entries_[static_cast<std::size_t>(i)].def) == name && nth-- == 0) return i;
    return std::nullopt;
}

}  // namespace quarn::host
