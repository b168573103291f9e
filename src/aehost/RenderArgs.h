#pragma once
#include <cstdint>
#include <map>

#include "aehost/EffectArgsBase.h"
#include "aehost/LayerCheckout.h"
#include "model/InferenceOptions.h"

namespace quarn {

// The checked-out input layer by time offset (in time steps); offset 0 is the current time.
using LayerMap = std::map<std::int32_t, LayerCheckout>;

// One frame's record, kept in a host handle of exactly its size from pre-render to the end of
// the render. Host handle memory is not zeroed: construct it in place (new (pointer) RenderArgs)
// before use; a new record has no EffectArgs and no layers.
struct RenderArgs {
    InferenceOptions options;           // from "Backend & Performance"
    RunFlags runFlags;
    EffectArgsBase* effectArgs = nullptr;  // owned; made by the effect's checkoutArgs
    LayerMap* layers = nullptr;            // owned; made by the input-layer checkout
};

}  // namespace quarn
