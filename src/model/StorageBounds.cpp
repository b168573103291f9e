#include "model/StorageBounds.h"

#include <c10/core/CPUAllocator.h>
#include <malloc.h>
#include <torch/csrc/jit/api/module.h>

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quarn {

namespace {

// The loader takes a storage's size from the pickle and its bytes from the archive's record,
// without comparing the two. Memory of the CPU allocator comes from malloc, whose blocks know
// their size; memory of any other origin is taken at its word.
bool storageInsideItsMemory(const c10::Storage& storage) {
    const at::DataPtr& data = storage.data_ptr();
    if (storage.nbytes() == 0 || data.get() == nullptr || data.get() != data.get_context() ||
        data.get_deleter() != c10::GetCPUAllocator()->raw_deleter()) {
        return true;
    }
    return malloc_usable_size(data.get()) >= storage.nbytes();
}

// The elements a strided tensor reaches span [offset + sum of negative steps, offset + sum of
// positive steps]; every step is checked for overflow, since sizes and strides come from the file.
bool insideStorage(const at::Tensor& tensor) {
    if (!tensor.defined()) return true;
    if (tensor.layout() != at::kStrided || !tensor.has_storage()) return false;
    if (tensor.numel() == 0) return true;
    std::int64_t lowest = tensor.storage_offset();
    std::int64_t highest = lowest;
    const auto sizes = tensor.sizes();
    const auto strides = tensor.strides();
    for (std::size_t d = 0; d < sizes.size(); ++d) {
        std::int64_t reach = 0;
        if (__builtin_mul_overflow(sizes[d] - 1, strides[d], &reach)) return false;
        if (__builtin_add_overflow(reach < 0 ? lowest : highest, reach, reach < 0 ? &lowest : &highest)) return false;
    }
    std::int64_t endByte = 0;
    if (lowest < 0 || __builtin_add_overflow(highest, 1, &endByte) ||
        __builtin_mul_overflow(endByte, static_cast<std::int64_t>(tensor.element_size()), &endByte)) {
        return false;
    }
    return static_cast<std::uint64_t>(endByte) <= tensor.storage().nbytes() && storageInsideItsMemory(tensor.storage());
}

}  // namespace

std::optional<std::string> firstTensorOutsideStorage(const torch::jit::Module& module) {
    std::vector<std::pair<c10::IValue, std::string>> pending{{module._ivalue(), "self"}};
    // A damaged archive's pickle can make a container hold itself: each is walked once.
    std::unordered_set<const void*> walked;
    while (!pending.empty()) {
        auto [value, path] = std::move(pending.back());
        pending.pop_back();
        if (value.isTensor()) {
            if (!insideStorage(value.toTensor())) return path;
            continue;
        }
        if (!value.isPtrType() || !walked.insert(value.internalToPointer()).second) continue;
        if (value.isObject()) {
            const auto& object = value.toObjectRef();
            const auto type = object.type();
            const auto& slots = object.slots();
            for (std::size_t i = 0; i < slots.size(); ++i) {
                const std::string name = type && i < type->numAttributes() ? type->getAttributeName(i)
                                                                           : std::to_string(i);
                pending.emplace_back(slots[i], path + "." + name);
            }
        } else if (value.isTuple()) {
            const auto& elements = value.toTupleRef().elements();
            for (std::size_t i = 0; i < elements.size(); ++i)
                pending.emplace_back(elements[i], path + "[" + std::to_string(i) + "]");
        } else if (value.isList()) {
            const auto list = value.toListRef();
            for (std::size_t i = 0; i < list.size(); ++i)
                pending.emplace_back(list[i], path + "[" + std::to_string(i) + "]");
        } else if (value.isGenericDict()) {
            std::size_t i = 0;
            for (const auto& entry : value.toGenericDict()) {
                pending.emplace_back(entry.key(), path + "{key " + std::to_string(i) + "}");
                pending.emplace_back(entry.value(), path + "{" + std::to_string(i) + "}");
                ++i;
            }
        }
    }
    return std::nullopt;
}

}  // namespace quarn
