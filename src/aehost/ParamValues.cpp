#include "aehost/ParamValues.h"

#include <cstring>

namespace quarn {

PF_Err readParamValue(CommandContext* context, PF_ParamIndex index, PF_ParamDef& def) {
    std::memset(&def, 0, sizeof(def));
    const PF_InData* in = context->inData;
    const PF_Err err =
        in->inter.checkout_param(in->effect_ref, index, in->current_time, in->time_step, in->time_scale, &def);
    if (err != PF_Err_NONE) {
        std::memset(&def, 0, sizeof(def));
        return err;
    }
    in->inter.checkin_param(in->effect_ref, &def);
    return PF_Err_NONE;
}

}  // namespace quarn
