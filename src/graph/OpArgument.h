#pragma once
#include <ATen/core/Tensor.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "graph/TensorIndexList.h"
#include "model/InferenceOptions.h"
#include "tensor/TensorEnums.h"

namespace quarn {

class NodeOp;
class ModelServer;

// One argument of a graph node. The alternative numbers are fixed: hashing and the typed
// getters go by them, and the trace lines print them. Alternatives 9, 13, 16, 17, 18, 23, 25
// and 26 are never built by the system; 21 and 24 both hold text and are built only through
// modelNameArgument and textArgument.
using OpArgument = std::variant<
    std::int32_t,                                   // 0 integer parameter
    DataOrder,                                      // 1
    DeviceType,                                     // 2
    TensorType,                                     // 3
    ColorFormat,                                    // 4
    std::shared_ptr<NodeOp>,                        // 5 one input node
    float,                                          // 6
    double,                                         // 7
    bool,                                           // 8
    std::uint32_t,                                  // 9 unused
    std::vector<std::int64_t>,                      // 10 sizes, dimensions, repeat counts
    std::array<double, 3>,                          // 11 colour conversion parameters
    TensorIndexList,                                // 12 indexing expression
    std::uint32_t,                                  // 13 unused
    InterpolationMode,                              // 14
    std::vector<std::shared_ptr<NodeOp>>,           // 15 input list
    std::uint32_t,                                  // 16 unused
    at::Tensor,                                     // 17 unused; cannot be hashed
    std::int64_t,                                   // 18 unused; cannot be hashed
    InferenceOptions,                               // 19
    RunFlags,                                       // 20
    std::string,                                    // 21 model name
    std::shared_ptr<ModelServer>,                   // 22 the model server
    std::uint8_t,                                   // 23 unused
    std::string,                                    // 24 text or module method name
    std::int64_t,                                   // 25 unused
    std::pair<std::uint32_t, std::uint32_t>,        // 26 unused
    std::uint64_t>;                                 // 27 reserved, always 0

// Alternative numbers, for getArg<...> and for switching on OpArgument::index().
enum OpArgumentKind : std::size_t {
    argInt = 0,
    argOrder = 1,
    argDevice = 2,
    argTensorType = 3,
    argColor = 4,
    argNode = 5,
    argFloat = 6,
    argDouble = 7,
    argBool = 8,
    argUnused9 = 9,
    argInt64List = 10,
    argTriple = 11,
    argIndices = 12,
    argUnused13 = 13,
    argInterpolation = 14,
    argNodeList = 15,
    argUnused16 = 16,
    argTensor = 17,
    argUnused18 = 18,
    argOptions = 19,
    argRunFlags = 20,
    argModelName = 21,
    argModelServer = 22,
    argUnused23 = 23,
    argText = 24,
    argUnused25 = 25,
    argUnused26 = 26,
    argReserved = 27,
};

// The alternative an argument holds, -1 when a throwing assignment left it without one.
inline std::int32_t argumentIndex(const OpArgument& argument) noexcept {
    return argument.valueless_by_exception() ? -1 : static_cast<std::int32_t>(argument.index());
}

// The kinds that a node reads back; the others have no getter.
constexpr bool hasArgumentGetter(std::size_t kind) {
    return kind <= argBool || kind == argInt64List || kind == argTriple || kind == argIndices ||
           kind == argInterpolation || kind == argNodeList || kind == argOptions ||
           kind == argRunFlags || kind == argModelName || kind == argModelServer || kind == argText;
}

inline OpArgument modelNameArgument(std::string name) {
    return OpArgument(std::in_place_index<argModelName>, std::move(name));
}
inline OpArgument textArgument(std::string text) {
    return OpArgument(std::in_place_index<argText>, std::move(text));
}
// The value 0 that every model-running node carries.
inline OpArgument reservedArgument() { return OpArgument(std::in_place_index<argReserved>, 0u); }

}  // namespace quarn
