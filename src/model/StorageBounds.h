#pragma once
#include <optional>
#include <string>

namespace torch::jit {
struct Module;
}

namespace quarn {

// The path ("self.conv.weight", "self.table[2]") of the first tensor reachable from the module
// (parameters, buffers and attributes, in submodules too, inside lists, tuples and dicts) whose
// elements do not all lie inside its storage; none when every tensor fits. A damaged archive can
// name a storage smaller than the tensor over it, and the loader does not compare the two.
std::optional<std::string> firstTensorOutsideStorage(const torch::jit::Module& module);

}  // namespace quarn
