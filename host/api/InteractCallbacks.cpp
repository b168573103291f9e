// in_data's interaction callbacks: parameter checkout and check-in, Params Setup, progress.
#include <cstring>

#include "host/api/CallbackGuard.h"
#include "host/api/ServedCalls.h"
#include "host/state/ParamKind.h"

namespace quarn::host {

namespace {

// Fills the caller's record from the stored definition, adds a world when the parameter is a
// layer, and files the checkout under a fresh checkout_ref. what_time matters for layers alone;
// the other time arguments are ignored.
PF_Err checkoutParam(PF_ProgPtr ref, PF_ParamIndex index, A_long what_time, A_long, A_u_long, PF_ParamDef* param) {
    const char* call = "checkout_param";
    return withHost(ref, call, PF_Err_BAD_CALLBACK_PARAM, [&](HostState& s) -> PF_Err {
        if (missing(s, param, call, "a parameter record")) return PF_Err_BAD_CALLBACK_PARAM;
        // The four commands listed here are refused before the index is looked at, so the breach
        // names the misplaced call even if the index is bad too.
        if (s.command == PF_Cmd_PARAMS_SETUP || s.command == PF_Cmd_GLOBAL_SETUP ||
            s.command == PF_Cmd_GLOBAL_SETDOWN || s.command == PF_Cmd_ABOUT) {
            s.breach(BreachKind::callOutOfPlace, std::string(call) + " is not offered in this command");
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        if (!s.composition.params().valid(index)) {
            s.breach(BreachKind::badArgument, std::string(call) + " of index " + std::to_string(index));
            return PF_Err_INVALID_INDEX;
        }
        // Nothing has been written or registered yet, so a checkout that fails here needs no
        // check-in.
        if (const auto err = s.faults.failure(HostCall::checkoutParam)) return *err;
        *param = s.composition.params().def(index);
        // The world stays null for a parameter that is not a layer, and also when no layer world
        // could be made.
        ParamCheckout checkout{index, nullptr};
        if (param->param_type == PF_Param_LAYER) {
            // dephault is saved first because both the reset and the copy of the world's record
            // overwrite the whole of u.ld; it is put back after each.
            const A_long dephault = param->u.ld.dephault;
            param->u.ld = PF_LayerDef{};
            param->u.ld.dephault = dephault;
            checkout.world = s.makeLayerWorld(index, what_time, nullptr, s.cpuFormat());
            // Without a world the plug-in receives an empty layer definition and success. The
            // checkout is still registered and has to be checked in.
            if (checkout.world) {
                param->u.ld = *checkout.world->record();
                param->u.ld.dephault = dephault;
            }
        }
        // Set after the definition was copied in, as that copy would overwrite it. The number is
        // the key by which checkinParam finds the checkout.
        param->checkout_ref = s.nextCheckoutRef++;
        s.paramCheckouts[param->checkout_ref] = checkout;
        return PF_Err_NONE;
    });
}

// Reads nothing but checkout_ref from the record, so the plug-in may have altered the other
// fields. A second check-in of the same record is reported, because the first one erased its
// entry.
PF_Err checkinParam(PF_ProgPtr ref, PF_ParamDef* param) {
    const char* call = "checkin_param";
    return withHost(ref, call, PF_Err_BAD_CALLBACK_PARAM, [&](HostState& s) -> PF_Err {
        if (missing(s, param, call, "a parameter record")) return PF_Err_BAD_CALLBACK_PARAM;
        const auto it = s.paramCheckouts.find(param->checkout_ref);
        if (it == s.paramCheckouts.end()) {
            s.breach(BreachKind::unknownParamCheckin, std::string(call) + " of a record no checkout handed out");
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        // A failed check-in still ends the checkout: the plug-in gave the record back and has no
        // other way to do so.
        const auto err = s.faults.failure(HostCall::checkinParam);
        // The world must be released before the erase, which invalidates the iterator that leads
        // to it.
        s.releaseWorld(it->second.world);
        s.paramCheckouts.erase(it);
        return err.value_or(PF_Err_NONE);
    });
}

// Parameters can be added at the end only. With 3 present, index 3 and PF_ParamIndex_APPEND are
// accepted, while 2 and 4 are refused. The definition is checked in full before the store is
// touched.
PF_Err addParam(PF_ProgPtr ref, PF_ParamIndex index, PF_ParamDefPtr def) {
    const char* call = "add_param";
    return withHost(ref, call, PF_Err_BAD_CALLBACK_PARAM, [&](HostState& s) -> PF_Err {
        if (!s.during({PF_Cmd_PARAMS_SETUP}, call)) return PF_Err_BAD_CALLBACK_PARAM;
        if (missing(s, def, call, "a parameter definition")) return PF_Err_BAD_CALLBACK_PARAM;
        ParamStore& params = s.composition.params();
        if (index != PF_ParamIndex_APPEND && index != params.count()) {
            s.breach(BreachKind::badArgument, std::string(call) + " at index " + std::to_string(index));
            return PF_Err_INVALID_INDEX;
        }
        if (!paramKind(def->param_type)) {
            s.breach(BreachKind::badArgument, std::string(call) + " of type " + std::to_string(def->param_type));
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        // The search is bounded by the field's size, so a name without a zero is caught without
        // reading past it.
        if (!std::memchr(def->name, '\0', sizeof def->name)) {
            s.breach(BreachKind::badArgument, std::string(call) + " with a name that fills its field without a zero");
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        if (const auto err = s.faults.failure(HostCall::addParam)) return *err;
        params.add(*def);
        return PF_Err_NONE;
    });
}

// Counts the calls that pass the guard. With cancelAtProgressCall at 3, calls 1 and 2 go on and
// the third and later ones answer cancel; 0 turns this off. Cancelling takes precedence over an
// injected failure.
PF_Err progress(PF_ProgPtr ref, A_long, A_long) {
    return withHost(ref, "progress", PF_Err_BAD_CALLBACK_PARAM, [&](HostState& s) -> PF_Err {
        ++s.progressCalls;
        if (s.cancelAtProgressCall > 0 && s.progressCalls >= s.cancelAtProgressCall) return PF_Interrupt_CANCEL;
        if (const auto err = s.faults.failure(HostCall::progress)) return *err;
        return PF_Err_NONE;
    });
}

}  // namespace

// The table is a function-local static, so it is built once, on first use, and the reference stays
// valid until the program ends. Its entries are matched to the struct by position.
const PF_InteractCallbacks& interactCallbacks() {
    static const PF_InteractCallbacks callbacks{checkoutParam, checkinParam, addParam, progress};
    return callbacks;
}

}  // namespace quarn::host
