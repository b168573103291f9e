#pragma once
#include <optional>
#include <string>

namespace torch::jit {
struct Module;
}

namespace quarn {

// The path ("self.conv.weight", "self.table[2]") of a tensor reachable from the module
// (parameters, buffers and attributes, in submodules too, inside lists, tuples and dicts) whose
// elements do not all lie inside its storage, or whose storage is larger than the memory behind
// it; none when every tensor fits. A damaged archive can declare a storage smaller than the
// tensor over it, or larger than its record, and the loader compares neither.
std::optional<std::string> firstTensorOutsideStorage(const torch::jit::Module& module);

}  // namespace quarn
