/*
 * Runs one method of a TorchScript module on the caller's values and returns its outputs as a flat
 * list. forward loads and places the model, has prepareFeed fit the inputs to it, calls the module
 * and cuts padding off the results. Placement has to come before prepareFeed, which reads device_
 * and modelType_ to decide where the tensors go and in which precision.
 */
#include <ATen/Context.h>
#include <ATen/TensorIndexing.h>
#include <torch/script.h>


#include "common/Failure.h"
#include "common/Logging.h"
#include "model/FlattenOutputs.h"
#include "model/ModelDefinition.h"
#include "model/QuarnModel.h"
#include "model/ValueConversion.h"
#include "tensor/RandomGenerator.h"

namespace quarn {

namespace {

constexpr std::size_t maxModuleArguments = 11;

// A list passes through, a single tensor becomes a list of one, and a tensor list gives one entry
// per tensor; other kinds are refused.
std::vector<QuarnIValue> outputList(QuarnIValue flattened) {
    switch (flattened.index()) {
        case QuarnIValue::listIndex: return flattened.list();
        case QuarnIValue::tensorIndex: return {flattened};
        case QuarnIValue::tensorListIndex: {
            std::vector<QuarnIValue> list;
            for (const auto& t : flattened.tensorList()) list.emplace_back(t);
            return list;
        }
        default:
            logError("payload: {}", flattened.index());
            failWith("cannot handle return type");
    }
}

}  // namespace

std::vector<QuarnIValue> QuarnModel::forward(std::vector<QuarnIValue> inputs, RunFlags flags,
                                             InferenceOptions options, std::string method) {
    // Held until the outputs are ready, so another thread cannot move or unload the model during
    // the pass. setup and moveTo lock it again on this thread, which a recursive mutex allows.
    std::lock_guard<std::recursive_mutex> lock(modelMutex);
    // The model may have been unloaded between the caller's own setup and this lock.
    if (!loaded_) setup();
    const bool half = flags.device == deviceCuda && options.halfPrecision && definition_->hasHalf;
    // The request may be declined, for example when the definition forbids CUDA; the feed
    // therefore follows device_, not flags.device.
    moveTo(flags.device, half ? modelTypeHalf : modelTypeOriginal);
    std::vector<c10::IValue> feed = prepareFeed(inputs, options);

    logDebug("lock in forward function");
    // No gradients are recorded on this thread for the rest of the call, so intermediate results
    // need not be kept for a backward pass.
    at::NoGradGuard noGradient;
    logDebug("inference {} {} ({}) on {} with type {}", definition_->name, method,
             fmt::ptr(active_->get()), deviceName(device_), modelTypeName(modelType_));

    c10::IValue result;
    {
        // Seeding and the draws inside the module are one step: another render thread must not
        // reseed in between, or wrong draws would be cached under the right key.
        std::lock_guard<std::recursive_mutex> seeded(randomGeneratorMutex());
        // A negative seed wraps round: -1 becomes 18446744073709551615.
        at::manual_seed(static_cast<std::uint64_t>(static_cast<std::int64_t>(options.seed)));
        logDebug("feed size {}", feed.size());
        // From 1 to 11 arguments are accepted; an empty feed is refused too.
        if (feed.empty() || feed.size() > maxModuleArguments) {
            failWith("forward cannot take that much arguments");
        }
        result = (*active_)->get_method(method)(std::move(feed));
    }

    std::vector<QuarnIValue> outputs = outputList(flattenOutputs(std::move(result), options, true));
    for (auto& output : outputs) {
        if (output.index() != QuarnIValue::tensorIndex) continue;
        QuarnTensor t = output.toTensor();
        // The first input's flag alone decides the cut, and it then applies to each tensor output.
        if (options.padInputs[0]) {
            // Cut back to the first input as the caller gave it, before any padding.
            const QuarnTensor first = inputs.at(0).toTensor();
            // prepareFeed padded its own copy of the list, so this is still the original size: a
            // height of 1080 padded to a multiple of 64 runs at 1088 and is cut back to 1080.
            const std::int32_t width = tensorWidth(first);
            const std::int32_t height = tensorHeight(first);
            logTrace("use padding and cut to {}, {}", height, width);
            using at::indexing::Slice;
            t = t.indexTensor({Slice(), Slice(), Slice(0, height), Slice(0, width)}, colorKeep);
            output = t;
        }
        logDebug("return from forward: {}", t.tensor.sizes().vec());
    }
    return outputs;
}

std::vector<c10::IValue> QuarnModel::prepareFeed(std::vector<QuarnIValue> inputs, InferenceOptions options) {
    logTrace("prepare feed...");
    const auto& padFlags = options.padInputs;
    std::vector<c10::IValue> feed;
    feed.reserve(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        logTrace("feed elem: {}", i);
        if (inputs[i].index() == QuarnIValue::tensorIndex) {
            QuarnTensor t = inputs[i].toTensor();
            logDebug("in tensor[{}]: {}, type {}, order {}", i, t.tensor.sizes().vec(), tensorTypeName(t.dtype),
                     static_cast<std::int32_t>(t.order));
            logDebug("move tensor from device {} to {}", deviceName(t.device), deviceName(device_));
            t = t.toDevice(device_);
            // Only 16-bit and 32-bit float tensors take on the model's precision; other types,
            // such as integer indices, keep theirs.
            if (t.dtype == typeFp16 || t.dtype == typeFp32) {
                t = t.toDtype(modelType_ == modelTypeHalf ? typeFp16 : typeFp32);
            }
            // Inputs beyond the end of the flags are not padded.
            if (i < padFlags.size() && padFlags[i]) {
                logDebug("pad with: {}", definition_->sizeMultiple);
                t = t.padToMultiple(definition_->sizeMultiple);
                logDebug("size now: {}", t.tensor.sizes().vec());
            } else {
                logDebug("don't pad");
            }
            inputs[i] = t;
        }
        feed.push_back(toIValue(inputs[i]));
    }
    return feed;
}

}  // namespace quarn
