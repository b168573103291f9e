#include "model/FlattenOutputs.h"

#include <ATen/core/Tensor.h>

#include <vector>

#include "common/Logging.h"
#include "model/ValueConversion.h"

namespace quarn {

QuarnIValue flattenOutputs(c10::IValue value, InferenceOptions options, bool tuplesAllowed) {
    if (value.isTuple() && tuplesAllowed) {
        logTrace("flatten tuple");
        std::vector<QuarnIValue> list;
        for (const auto& element : value.toTupleRef().elements()) {
            list.push_back(flattenOutputs(element, options, false));
        }
        return QuarnIValue(std::move(list));
    }
    if (value.isTensorList()) {
        logTrace("flatten tensor list");
        std::vector<QuarnTensor> tensors;
        for (const at::Tensor& t : value.toTensorVector()) {
            tensors.emplace_back(t, options.outputOrder, options.outputColor);
        }
        return QuarnIValue(std::move(tensors));
    }
    if (value.isList()) {
        logTrace("flatten list");
        std::vector<QuarnIValue> list;
        for (const c10::IValue& element : value.toListRef()) {
            list.push_back(flattenOutputs(element, options, true));
        }
        return QuarnIValue(std::move(list));
    }
    if (value.isTensor()) return QuarnIValue(QuarnTensor(value.toTensor(), options.outputOrder, options.outputColor));
    if (value.isDevice()) return QuarnIValue(static_cast<std::uint32_t>(deviceTypeOf(value.toDevice())));
    return QuarnIValue::fromLibTorch(std::move(value));
}

}  // namespace quarn
