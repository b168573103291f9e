/*
 * Stores the plug-in's parameter declarations by index and applies edits to their values. The
 * typed setters and setNumber meet in set(), which checks index and type, lets the parameter's
 * kind check and store the number, and then raises the change count. Restoring an earlier value
 * skips the range check but still counts as a change. Each entry owns the text its definition
 * points to, so entries must not be copied or moved once added.
 */
#include "host/state/ParamStore.h"

#include <cstring>
#include <stdexcept>

#include "host/state/ParamKind.h"

namespace quarn::host {

namespace {

std::string nameOf(const PF_ParamDef& def) {
    // The length is bounded by the array, so a name that fills it without a terminator is not read
    // past its end.
    return std::string(def.name, strnlen(def.name, sizeof def.name));
}

}  // namespace

ParamStore::ParamStore() { reset(); }

// The change count is not set back, so it keeps growing across a reset.
void ParamStore::reset() {
    entries_.clear();
    ParamEntry& input = entries_.emplace_back();
    input.def.param_type = PF_Param_LAYER;
    input.def.u.ld.dephault = PF_LayerDefault_MYSELF;
}

PF_ParamIndex ParamStore::add(const PF_ParamDef& def) {
    // A deque leaves existing elements in place when it grows at the end. A vector could move
    // them, and a short string's characters move with it, leaving earlier definitions with
    // dangling text pointers.
    ParamEntry& entry = entries_.emplace_back();
    entry.def = def;
    entry.def.name[PF_MAX_EFFECT_PARAM_NAME_LEN] = '\0';
    entry.def.checkout_ref = 0;
    const ParamKind* kind = paramKind(def.param_type);
    // The plug-in's text is copied and the stored definition redirected to the copy, so the
    // plug-in may free its own afterwards. A null text becomes an empty one.
    if (const char** text = kind ? kind->text(entry.def) : nullptr) {
        entry.text = *text ? *text : "";
        *text = entry.text.c_str();
    }
    // The input layer holds index 0, so the first declaration gets 1.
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

void ParamStore::setSlider(PF_ParamIndex index, PF_ParamValue value) { set(index, PF_Param_SLIDER, value); }
void ParamStore::setFloat(PF_ParamIndex index, PF_FpLong value) { set(index, PF_Param_FLOAT_SLIDER, value); }
void ParamStore::setCheckbox(PF_ParamIndex index, bool checked) { set(index, PF_Param_CHECKBOX, checked ? 1 : 0); }
void ParamStore::setPopup(PF_ParamIndex index, A_long choice) { set(index, PF_Param_POPUP, choice); }
void ParamStore::setAngle(PF_ParamIndex index, double degrees) { set(index, PF_Param_ANGLE, degrees); }

// The type comes from the stored definition, so the type check in set() cannot fail on this path.
void ParamStore::setNumber(PF_ParamIndex index, double value) { set(index, def(index).param_type, value); }

void ParamStore::setValue(PF_ParamIndex index, const PF_ParamDef& value) {
    // A kind without a value returns quietly, before the index is even looked at.
    if (const auto number = paramNumber(value)) set(index, value.param_type, *number);
}

void ParamStore::restoreValue(PF_ParamIndex index, const PF_ParamDef& earlier) {
    ParamEntry& e = typed(index, earlier.param_type);
    if (const ParamKind* kind = paramKind(earlier.param_type)) kind->copyValue(e.def, earlier);
    ++changes_;
}

void ParamStore::set(PF_ParamIndex index, PF_ParamType type, double value) {
    ParamEntry& e = typed(index, type);
    const ParamKind* kind = paramKind(type);
    // Layers, groups and buttons are turned away here, with a message that names the parameter.
    if (!kind || !kind->number(e.def))
        throw std::invalid_argument("parameter " + std::to_string(index) + " (\"" + nameOf(e.def) +
                                    "\") takes no number");
    // Throws for a bad value before the count is raised, so a refused edit does not look like a
    // change.
    kind->setNumber(e.def, value);
    ++changes_;
}

void ParamStore::setUiFlags(PF_ParamIndex index, PF_ParamUIFlags flags) { entry(index).def.ui_flags = flags; }

bool ParamStore::visible(PF_ParamIndex index, bool premiere) const {
    const ParamEntry& e = entry(index);
    return premiere ? (e.def.ui_flags & PF_PUI_INVISIBLE) == 0 : (e.streamFlags & AEGP_DynStreamFlag_HIDDEN) == 0;
}

std::optional<PF_ParamIndex> ParamStore::findById(A_long id) const {
    // Starts after the input layer, which the plug-in did not declare. If ids repeat, the lowest
    // index wins.
    for (A_long i = 1; i < count(); ++i)
        if (entries_[static_cast<std::size_t>(i)].def.uu.id == id) return i;
    return std::nullopt;
}

std::optional<PF_ParamIndex> ParamStore::findByName(std::string_view name, int nth) const {
    // nth goes down only on a matching name, because && skips the decrement otherwise. With
    // "Size", "Color", "Size" at 1 to 3 and nth 1, index 1 lowers it to 0 and index 3 is returned.
    for (A_long i = 1; i < count(); ++i)
        if (nameOf(entries_[static_cast<std::size_t>(i)].def) == name && nth-- == 0) return i;
    return std::nullopt;
}

}  // namespace quarn::host
