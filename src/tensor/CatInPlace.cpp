/*
 * Joins CPU tensors along one dimension and copies only the parts that do not already lie at their
 * place in the destination. catInPlace first works out the result's shape and checks every part,
 * and only then writes, so a refusal, returned as an undefined tensor, leaves `into` untouched.
 */
#include "tensor/CatInPlace.h"

#include <ATen/ATen.h>

#include "tensor/ReusedBuffers.h"

namespace quarn {

namespace {

// CPU parts of one type and rank that differ in `dim` at most.
bool joinable(const std::vector<at::Tensor>& parts, std::int64_t dim) {
    if (parts.empty()) return false;
    const at::Tensor& first = parts.front();
    const std::int64_t dims = first.dim();
    // Negative dimensions are refused rather than counted from the end, as `dim` later indexes the
    // sizes directly.
    if (dims < 1 || dim < 0 || dim >= dims) return false;
    for (const at::Tensor& part : parts) {
        if (!part.device().is_cpu() || part.scalar_type() != first.scalar_type() || part.dim() != dims) return false;
        for (std::int64_t d = 0; d < dims; ++d)
            if (d != dim && part.size(d) != first.size(d)) return false;
    }
    return true;
}

// LibTorch's cat makes a contiguous result when every part suggests that layout. A broadcast
// value stands for a plane made contiguous; a part already in its place was made contiguous
// there by its own node.
bool laidOutPlainly(const at::Tensor& part) {
    return isBroadcastValue(part) ||
           (part.is_contiguous() && part.suggest_memory_format() == at::MemoryFormat::Contiguous);
}

bool sameView(const at::Tensor& a, const at::Tensor& b) {
    // data_ptr includes the storage offset, so equal pointers, sizes and strides mean the same
    // elements in the same order.
    return a.data_ptr() == b.data_ptr() && a.sizes() == b.sizes() && a.strides() == b.strides();
}

}  // namespace

bool isBroadcastValue(const at::Tensor& t) {
    if (t.numel() < 2) return false;
    // A stride of 0 in every dimension longer than 1 means that all elements are one place in
    // memory, as after expanding a scalar.
    for (std::int64_t d = 0; d < t.dim(); ++d)
        if (t.size(d) != 1 && t.stride(d) != 0) return false;
    return true;
}

at::Tensor catInPlace(const std::vector<at::Tensor>& parts, std::int64_t dim, const at::Tensor& into) {
    if (!joinable(parts, dim)) return {};
    std::vector<std::int64_t> sizes = parts.front().sizes().vec();
    sizes[dim] = 0;
    for (const at::Tensor& part : parts) sizes[dim] += part.size(dim);
    const at::ScalarType type = parts.front().scalar_type();
    std::size_t bytes = c10::elementSize(type);
    for (const std::int64_t size : sizes) bytes *= static_cast<std::size_t>(size);
    if (bytes < reusedBufferMinimum) return {};

    const bool intoFits = into.defined() && into.sizes() == at::IntArrayRef(sizes) && into.scalar_type() == type &&
                          into.device().is_cpu();
    std::vector<bool> inPlace(parts.size(), false);
    std::int64_t offset = 0;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const at::Tensor& part = parts[k];
        const std::int64_t extent = part.size(dim);
        // Parts 3 and 5 long belong at offsets 0 and 3 of an extent of 8; a part is in place only
        // if it is exactly that view of `into`.
        inPlace[k] = intoFits && sameView(part, into.narrow(dim, offset, extent));
        offset += extent;
        if (inPlace[k]) continue;
        // A part that shares memory with `into` but lies elsewhere could be overwritten by an
        // earlier copy before it is read.
        if (intoFits && part.is_alias_of(into)) return {};
        if (!laidOutPlainly(part)) return {};
    }

    // The offsets start again from 0 and must advance as in the check above, since inPlace was
    // decided for those positions.
    at::Tensor out = intoFits ? into : reusedBuffer(sizes, type);
    offset = 0;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const at::Tensor& part = parts[k];
        const std::int64_t extent = part.size(dim);
        at::Tensor slice = out.narrow(dim, offset, extent);
        offset += extent;
        if (inPlace[k] || part.numel() == 0) continue;
        if (isBroadcastValue(part)) {
            // as_strided with no sizes gives a zero-dimensional view of the part's first element,
            // so one value is read and spread over the slice.
            slice.fill_(part.as_strided({}, {}));
        } else {
            slice.copy_(part);
        }
    }
    return out;
}

}  // namespace quarn
