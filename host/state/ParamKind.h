#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/hostapi/Params.h"

namespace quarn::host {

// The bytes of a definition's value, as a frame's identity takes them in.
struct ValueBytes {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// What the host knows of one kind of parameter (slider, popup, layer, ...): the text its
// definition points to, its value as a number and how that number is checked and stored, and the
// bytes that make up its value. One object per kind; a kind without a value keeps the defaults.
// The renderer's words for the same kinds are a record of its own (host/cli/ParamKindText.h).
class ParamKind {
public:
    explicit constexpr ParamKind(PF_ParamType type) : type_(type) {}
    virtual ~ParamKind() = default;
    ParamKind(const ParamKind&) = delete;
    ParamKind& operator=(const ParamKind&) = delete;

    PF_ParamType type() const { return type_; }

    // Where the definition points to its text (a popup's choices, a checkbox's or a button's
    // label), which the host keeps a copy of; null when the kind has none.
    virtual const char** text(PF_ParamDef&) const { return nullptr; }
    // The value as a number: an integer slider's, a float slider's, a checkbox's (0 or 1), a
    // popup's 1-based choice or an angle in degrees; nothing for a kind without one.
    virtual std::optional<double> number(const PF_ParamDef&) const { return std::nullopt; }
    // Sets the value from such a number. Throws std::invalid_argument for a number this kind
    // cannot hold (a fraction of a slider or a popup) and std::out_of_range for one outside the
    // valid range; `def` is then unchanged. The caller asks number() first whether there is a
    // value to set at all.
    virtual void setNumber(PF_ParamDef& def, double value) const;
    // Copies the value of `from`, a definition of this kind, into `to`, unchecked.
    virtual void copyValue(PF_ParamDef&, const PF_ParamDef&) const {}
    // The value's own bytes; none for a kind without a value.
    virtual ValueBytes valueBytes(const PF_ParamDef&) const { return {}; }

private:
    PF_ParamType type_;
};

// The kind of a type number, the one place the kinds are told apart; null for a type the host
// does not know.
const ParamKind* paramKind(PF_ParamType type);

// The value of a definition as its kind's number; nothing for a kind without a value or a type
// the host does not know.
std::optional<double> paramNumber(const PF_ParamDef& def);

// Every kind the host knows, in the order of their type numbers.
const std::vector<const ParamKind*>& paramKinds();

}  // namespace quarn::host
