#pragma once
#include <cstdint>

#include "platform/hostapi/Params.h"
#include "platform/hostapi/SmartRender.h"
#include "platform/hostapi/Worlds.h"

namespace quarn {

// One checked-out layer.
struct LayerCheckout {
    // The pixels: null after a smart checkout until the render checks them out; after a
    // parameter checkout a heap copy of the parameter's world record, owned by the record's owner.
    PF_EffectWorld* world = nullptr;
    std::int32_t time = 0;        // requested time in in_data's time scale
    std::int32_t checkoutId = 0;  // the id the host knows this checkout under
    PF_ParamDef param{};          // the parameter record of a parameter checkout; zero after a smart one
    std::uint8_t smart = 0;       // 1 after a smart checkout (pixels come later)
    PF_State state{};             // the host's identity of the layer's content at that time
    PF_CheckoutResult result{};
};

// Checkout ids: the input layer at offset o (in time steps) gets 2o for o >= 0 and 2|o| - 1 for
// o < 0; another layer parameter gets its host index times 100.
std::int32_t inputCheckoutId(std::int32_t offset);
std::int32_t layerParamCheckoutId(std::int32_t paramIndex);

}  // namespace quarn
