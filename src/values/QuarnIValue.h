#pragma once
#include <ATen/core/ivalue.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "tensor/QuarnTensor.h"

namespace quarn {

// The value that nodes and models exchange. The alternative numbers are part of the contract
// (they are logged and switched on): 0 a labelled tensor, 1 a LibTorch value, 2 a device number
// that a model returned, 3 a nested list, 4 a tensor list that a model returned.
class QuarnIValue {
public:
    using Payload = std::variant<QuarnTensor, c10::IValue, std::uint32_t, std::vector<QuarnIValue>,
                                 std::vector<QuarnTensor>>;

    static constexpr std::int32_t tensorIndex = 0;
    static constexpr std::int32_t libTorchIndex = 1;
    static constexpr std::int32_t numberIndex = 2;
    static constexpr std::int32_t listIndex = 3;
    static constexpr std::int32_t tensorListIndex = 4;

    // LibTorch's None.
    QuarnIValue();
    // A LibTorch string holding its own copy of the text.
    QuarnIValue(std::string text);
    QuarnIValue(std::vector<QuarnIValue> list);
    QuarnIValue(QuarnTensor tensor);
    QuarnIValue(std::vector<QuarnTensor> tensors);
    QuarnIValue(std::uint32_t number);
    // Not a constructor: a LibTorch value converts from texts and numbers as well, which would
    // make the constructors above ambiguous.
    static QuarnIValue fromLibTorch(c10::IValue value);

    QuarnIValue(const QuarnIValue&) = default;
    QuarnIValue(QuarnIValue&&) noexcept = default;
    QuarnIValue& operator=(const QuarnIValue&) = default;
    QuarnIValue& operator=(QuarnIValue&&) noexcept = default;
    ~QuarnIValue() = default;

    // Replaces a held tensor and its labels in place; any other alternative is destroyed first.
    QuarnIValue& operator=(const QuarnTensor& tensor);

    // The alternative held, -1 when a throwing assignment left none.
    std::int32_t index() const noexcept;

    // A copy of the held tensor (sharing its data); std::bad_variant_access for any other
    // alternative.
    QuarnTensor toTensor() const;

    // Access to the held alternative; a wrong one throws std::bad_variant_access.
    const c10::IValue& libTorchValue() const { return std::get<libTorchIndex>(payload_); }
    std::uint32_t number() const { return std::get<numberIndex>(payload_); }
    const std::vector<QuarnIValue>& list() const { return std::get<listIndex>(payload_); }
    const std::vector<QuarnTensor>& tensorList() const { return std::get<tensorListIndex>(payload_); }

    const Payload& payload() const { return payload_; }
    Payload& payload() { return payload_; }

private:
    Payload payload_;
};

}  // namespace quarn
