/*
 * Both selections work along dimension 1 and hand the new tensor to relabelled, which copies the
 * source's other labels.
 */
#include "tensor/ChannelSelection.h"

#include <ATen/ATen.h>

namespace quarn {

namespace {

QuarnTensor relabelled(const QuarnTensor& like, at::Tensor selected, ColorFormat label) {
    QuarnTensor result(like);
    result.tensor = std::move(selected);
    // With colorKeep the source's colour label, already copied, stays.
    if (label != colorKeep) result.colorFormat = label;
    return result;
}

}  // namespace

QuarnTensor pickChannels(const QuarnTensor& bchw, const std::vector<std::int64_t>& channels, ColorFormat label) {
    // index_select needs its positions on the image's own device.
    const at::Tensor positions = at::tensor(channels, at::kLong).to(bchw.tensor.device());
    return relabelled(bchw, bchw.tensor.index_select(1, positions), label);
}

QuarnTensor channelRange(const QuarnTensor& bchw, std::int64_t start, std::int64_t end, ColorFormat label) {
    return relabelled(bchw, bchw.tensor.slice(1, start, end), label);
}

}  // namespace quarn
