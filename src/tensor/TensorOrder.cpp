/*
 * Rearranges dimensions in two steps, from the source order to bchw and from there to the target,
 * so an order needs one mapping per direction and not one per pair. Dimensions the source lacks
 * get size 1, and those the target lacks are squeezed out. The steps are LibTorch views, so no
 * data is copied.
 */
#include <ATen/ATen.h>

#include <stdexcept>

#include "common/Failure.h"
#include "common/Logging.h"
#include "tensor/QuarnTensor.h"

namespace quarn {

namespace {

at::Tensor toBchw(const at::Tensor& t, DataOrder from) {
    switch (from) {
        case orderBchw: return t;
        case orderBhwc: return t.permute({0, 3, 1, 2});
        case orderBwhc: return t.permute({0, 3, 2, 1});
        case orderChw: return t.unsqueeze(0);
        case orderHwc: return t.permute({2, 0, 1}).unsqueeze(0);
        case orderHw: return t.unsqueeze(0).unsqueeze(0);
        // [C] becomes [C, 1], then [C, 1, 1], then [1, C, 1, 1].
        case orderC: return t.unsqueeze(1).unsqueeze(1).unsqueeze(0);
        case orderBc: return t.unsqueeze(2).unsqueeze(2);
        case orderBhw: return t.unsqueeze(1);
        case orderBch: return t.unsqueeze(3);
        case orderCh: return t.unsqueeze(0).unsqueeze(3);
        default: throw std::invalid_argument("order is not implemented");
    }
}

// squeeze removes a dimension only when its size is 1, so chw and hwc need a batch of 1. orderC is
// mapped in toBchw but not here: it can be a source, not a target.
at::Tensor fromBchw(const at::Tensor& t, DataOrder to) {
    switch (to) {
        case orderBchw: return t;
        case orderBhwc: return t.permute({0, 2, 3, 1});
        case orderBwhc: return t.permute({0, 3, 2, 1});
        case orderChw: return t.squeeze(0);
        case orderHwc: return t.squeeze(0).permute({1, 2, 0});
        case orderHw: return t.squeeze(0).squeeze(0);
        // Once height is gone, width has moved to index 2.
        case orderBc: return t.squeeze(2).squeeze(2);
        case orderBhw:
            if (t.dim() < 2 || t.size(1) != 1) {
                failWith("dim 1 wrong");
            }
            return t.squeeze(1);
        case orderBch: return t.squeeze(3);
        case orderCh: return t.squeeze(3).squeeze(0);
        default: throw std::invalid_argument("not implemented back order");
    }
}

}  // namespace

QuarnTensor QuarnTensor::convertOrder(DataOrder target) const {
    // Equal orders return before either switch, so even an unmapped order such as orderRaw passes
    // if it does not change.
    if (target == order) return *this;
    logTrace("convert order {} to {}", static_cast<std::int32_t>(order), static_cast<std::int32_t>(target));
    logTrace("current sizes {}", tensor.sizes().vec());
    QuarnTensor result = withTensor(fromBchw(toBchw(tensor, order), target));
    logTrace("new sizes {}", result.tensor.sizes().vec());
    result.order = target;
    return result;
}

}  // namespace quarn
