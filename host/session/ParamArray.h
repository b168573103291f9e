#pragma once
#include <vector>

#include "host/state/ParamStore.h"

namespace quarn::host {

// The params argument of one command: copies of the current definitions and values, and the
// array of pointers to them that EffectMain receives.
class ParamArray {
public:
    explicit ParamArray(const ParamStore& store);
    ParamArray(const ParamArray&) = delete;
    ParamArray& operator=(const ParamArray&) = delete;

    PF_ParamDef** list() { return pointers_.data(); }
    PF_ParamDef& at(PF_ParamIndex index) { return defs_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<PF_ParamDef> defs_;
    std::vector<PF_ParamDef*> pointers_;
};

}  // namespace quarn::host
