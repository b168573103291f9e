/*
 * Builds the tagged value and reads its tag back. Constructors name the variant slot by index, so
 * the slot follows from the constructor chosen and not from a conversion inside the variant. An
 * empty value is a LibTorch None in slot 1, so a new object already counts as holding something.
 */
#include "values/QuarnIValue.h"

#include <utility>

namespace quarn {

QuarnIValue::QuarnIValue() : payload_(std::in_place_index<libTorchIndex>) {}

QuarnIValue::QuarnIValue(std::string text)
    : payload_(std::in_place_index<libTorchIndex>, c10::IValue(std::move(text))) {}

QuarnIValue::QuarnIValue(std::vector<QuarnIValue> list)
    : payload_(std::in_place_index<listIndex>, std::move(list)) {}

QuarnIValue::QuarnIValue(QuarnTensor tensor)
    : payload_(std::in_place_index<tensorIndex>, std::move(tensor)) {}

QuarnIValue::QuarnIValue(std::vector<QuarnTensor> tensors)
    : payload_(std::in_place_index<tensorListIndex>, std::move(tensors)) {}

QuarnIValue::QuarnIValue(std::uint32_t number) : payload_(std::in_place_index<numberIndex>, number) {}

QuarnIValue QuarnIValue::fromLibTorch(c10::IValue value) {
    QuarnIValue result;
    result.payload_.emplace<libTorchIndex>(std::move(value));
    return result;
}

QuarnIValue& QuarnIValue::operator=(const QuarnTensor& tensor) {
    // Only a held tensor is assigned through, keeping the slot; get_if yields null for other slots
    // and for a valueless payload.
    if (auto* held = std::get_if<tensorIndex>(&payload_)) {
        *held = tensor;
    } else {
        payload_.emplace<tensorIndex>(tensor);
    }
    return *this;
}

std::int32_t QuarnIValue::index() const noexcept {
    return payload_.valueless_by_exception() ? -1 : static_cast<std::int32_t>(payload_.index());
}

QuarnTensor QuarnIValue::toTensor() const { return std::get<tensorIndex>(payload_); }

}  // namespace quarn
