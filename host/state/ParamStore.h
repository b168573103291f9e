#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/hostapi/AEGPSuites.h"
#include "platform/hostapi/Params.h"

namespace quarn::host {

// A parameter as the plug-in declared it, with its current value.
struct ParamEntry {
    PF_ParamDef def{};
    std::string text;  // the popup choices or the checkbox or button label, owned here
    AEGP_DynStreamFlags streamFlags = 0;  // the effect stream's dynamic flags (After Effects)
};

// The parameters by host index. Index 0 is the effect's input layer, which the host supplies.
// Values do not vary over time.
class ParamStore {
public:
    ParamStore();
    ParamStore(const ParamStore&) = delete;
    ParamStore& operator=(const ParamStore&) = delete;

    // Back to the input layer alone.
    void reset();
    // Appends a declaration (its texts are copied) and returns its index.
    PF_ParamIndex add(const PF_ParamDef& def);
    A_long count() const { return static_cast<A_long>(entries_.size()); }
    bool valid(PF_ParamIndex index) const { return index >= 0 && index < count(); }
    // Throw std::out_of_range for an index that is not declared.
    const PF_ParamDef& def(PF_ParamIndex index) const;
    const ParamEntry& entry(PF_ParamIndex index) const;
    ParamEntry& entry(PF_ParamIndex index);

    // The user's edits. Each throws std::invalid_argument for a parameter of another type and
    // std::out_of_range for a value outside the valid range.
    void setSlider(PF_ParamIndex index, PF_ParamValue value);
    void setFloat(PF_ParamIndex index, PF_FpLong value);
    void setCheckbox(PF_ParamIndex index, bool checked);
    void setPopup(PF_ParamIndex index, A_long choice);  // 1-based
    void setAngle(PF_ParamIndex index, double degrees);
    // A number for any value parameter: slider, float slider, checkbox (non-zero is on),
    // popup (1-based) or angle (degrees).
    void setNumber(PF_ParamIndex index, double value);
    // The value of `value`, an edited copy of this parameter's definition; nothing for a kind
    // without a value.
    void setValue(PF_ParamIndex index, const PF_ParamDef& value);
    // Puts back the value of `earlier`, a copy of this parameter's definition taken before, as it
    // was (unchecked: it was the store's own).
    void restoreValue(PF_ParamIndex index, const PF_ParamDef& earlier);

    // The plug-in's own UI changes.
    void setUiFlags(PF_ParamIndex index, PF_ParamUIFlags flags);
    // Visible in the effect controls: After Effects reads the effect stream's HIDDEN flag,
    // Premiere Pro the PF_PUI_INVISIBLE UI flag.
    bool visible(PF_ParamIndex index, bool premiere) const;

    std::optional<PF_ParamIndex> findById(A_long id) const;
    // The n-th (0-based) parameter of that name; names may repeat.
    std::optional<PF_ParamIndex> findByName(std::string_view name, int nth = 0) const;

    // Grows with every edit of a value by the user.
    std::uint64_t changeCount() const { return changes_; }

private:
    ParamEntry& typed(PF_ParamIndex index, PF_ParamType type);
    // Sets the value of a parameter of this type, checked by its kind.
    void set(PF_ParamIndex index, PF_ParamType type, double value);

    std::deque<ParamEntry> entries_;  // stable: defs point into their own texts
    std::uint64_t changes_ = 0;
};

}  // namespace quarn::host
