/*
 * Numbers the host checkouts; input offsets 0, 1, -1, 2, -2 give ids 0, 2, 1, 4, 3.
 */
#include "aehost/LayerCheckout.h"

namespace quarn {

std::int32_t inputCheckoutId(std::int32_t offset) { return offset >= 0 ? 2 * offset : -2 * offset - 1; }

std::int32_t layerParamCheckoutId(std::int32_t paramIndex) { return paramIndex * 100; }

}  // namespace quarn
