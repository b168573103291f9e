#pragma once
#include <ATen/core/ivalue.h>

#include "values/QuarnIValue.h"
#include "model/InferenceOptions.h"

namespace quarn {

// A module's result as one framework value: tuples (where allowed) and lists become lists,
// tensors are labelled with the options' output order and colour, a device becomes its number.
QuarnIValue flattenOutputs(c10::IValue value, InferenceOptions options, bool tuplesAllowed);

}  // namespace quarn
