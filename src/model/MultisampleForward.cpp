/*
 * Runs a model on several shifted, partly mirrored copies of its inputs and averages the results
 * into one output. One set of offsets serves both directions: jitteredBatch applies it and
 * averaged undoes it, so position k in the batch must stay tied to offset k throughout. In
 * between, the samples go through forwardSliced, either as one batch or one at a time.
 */
#include <ATen/ATen.h>

#include <exception>

#include "common/Failure.h"
#include "common/Logging.h"
#include "model/JitterOffsets.h"
#include "model/ModelDefinition.h"
#include "model/QuarnModel.h"

namespace quarn {

namespace {

// The samples of one tensor input, shifted (odd ones mirrored first), as one batch.
QuarnTensor jitteredBatch(const QuarnTensor& t, const JitterOffsets& offsets, const InferenceOptions& options) {
    std::vector<QuarnTensor> samples;
    samples.reserve(offsets.x.size());
    for (std::size_t j = 0; j < offsets.x.size(); ++j) {
        logDebug("{}", t.tensor.sizes().vec());
        QuarnTensor sample = t;
        // Samples 1, 3, 5 and so on are mirrored before the shift, so averaged has to undo the
        // shift first and the mirroring second.
        if (j % 2 == 1) sample = sample.fliplr();
        sample = sample.resizeAndPad(offsets.x[j], offsets.y[j], options.maxExtension, options.jitterPadMode,
                                     options.shrinkBeforeJitter,
                                     static_cast<InterpolationMode>(options.jitterInterpolation));
        samples.push_back(std::move(sample));
    }
    QuarnTensor batch = cat(std::move(samples), 0, t.device, t.dtype, t.colorFormat);
    logDebug("multisamples sizes: {}", batch.tensor.sizes().vec());
    return batch;
}

// The mean of the N stacked results, each cropped back at its offset and mirrored back.
QuarnTensor averaged(const QuarnTensor& stacked, const JitterOffsets& offsets, std::int32_t scale,
                     const InferenceOptions& options) {
    const std::int32_t h = tensorHeight(stacked);
    const std::int32_t w = tensorWidth(stacked);
    // The extension is given in input pixels and has to be scaled to output pixels. With scale 2
    // and maxExtension 8 it is 16, so a result 1040 high and 528 wide is averaged at 1024 by 512.
    const std::int32_t extension = scale * options.maxExtension;
    // Both sides must be larger than the extension; otherwise neither is cropped and the results
    // are averaged at full size.
    const bool crop = h > extension && w > extension;
    const std::int32_t outH = crop ? h - extension : h;
    const std::int32_t outW = crop ? w - extension : w;

    const DataOrder order = stacked.order;
    const QuarnTensor r = stacked.convertOrder(orderBchw);
    QuarnTensor sum = zeros({1, tensorChannels(r), outH, outW}, orderBchw, r.device, r.dtype, options.outputColor);
    logDebug("average order: {} {}", sum.tensor.sizes().vec(), static_cast<std::int32_t>(r.device));
    const auto n = static_cast<std::int64_t>(offsets.x.size());
    for (std::int64_t k = 0; k < n; ++k) {
        QuarnTensor sample = r;
        sample.tensor = r.tensor.select(0, k);
        // select removed the batch dimension, so the order label has to be changed to match the
        // tensor.
        sample.order = orderChw;
        if (crop) {
            try {
                sample = sample.dejitter(scale * offsets.x[k], scale * offsets.y[k], extension);
            } catch (const std::exception&) {
                logDebug("error in dejitter");
            }
        }
        if (k % 2 == 1) sample = sample.fliplr();
        // The sum has a leading dimension of 1, so a sample of shape C, H, W is added by
        // broadcasting.
        sum.tensor = sum.tensor.add(sample.tensor);
    }
    return sum.divScalar(static_cast<double>(n)).convertOrder(order);
}

}  // namespace

// The method name is ignored: the passes started here run "forward".
std::vector<QuarnIValue> QuarnModel::forwardMultisample(std::vector<QuarnIValue> inputs, RunFlags flags,
                                                        const InferenceOptions& options, std::string /*method*/) {
    // A single sample is neither shifted nor averaged, so it skips the offsets and the scale check
    // below.
    if (options.samples == 1) return forwardSliced(inputs, flags, options, "forward");

    logDebug("max extension: {}", options.maxExtension);
    const JitterOffsets offsets = jitterOffsets(options.samples, options.maxExtension);
    logDebug("run multisampling with {} samples", options.samples);
    if (options.outputScaleDen == 0) {
        failWith("output scale denominator is 0");
    }
    // Integer division: 4 over 2 gives 2, and a remainder is dropped.
    const std::int32_t scale = options.outputScaleNum / options.outputScaleDen;

    std::vector<QuarnIValue> batched;
    batched.reserve(inputs.size());
    for (const auto& input : inputs) {
        if (input.index() == QuarnIValue::tensorIndex) {
            batched.emplace_back(jitteredBatch(input.toTensor(), offsets, options));
        } else {
            // Values that are not tensors have nothing to shift; each sample receives them
            // unchanged.
            batched.push_back(input);
        }
    }

    std::vector<QuarnIValue> stacked;
    // One large batch needs both the caller's wish and a definition that permits batches;
    // otherwise each sample costs a pass of its own.
    if (options.parallel && definition_->batchable) {
        stacked = forwardSliced(batched, flags, options, "forward");
    } else {
        const auto n = static_cast<std::int64_t>(options.samples);
        for (std::int64_t j = 0; j < n; ++j) {
            std::vector<QuarnIValue> sampleInputs;
            sampleInputs.reserve(batched.size());
            for (const auto& input : batched) {
                if (input.index() == QuarnIValue::tensorIndex) {
                    QuarnTensor entry = input.toTensor();
                    // narrow, unlike select, keeps dimension 0 with size 1, so the module still
                    // receives a batch. It is a view, so no pixels are copied.
                    entry.tensor = entry.tensor.narrow(0, j, 1);
                    sampleInputs.emplace_back(std::move(entry));
                } else {
                    sampleInputs.push_back(input);
                }
            }
            std::vector<QuarnIValue> outputs = forwardSliced(std::move(sampleInputs), flags, options, "forward");
            if (j == 0) {
                // The first sample's outputs start the stack; later ones are appended along
                // dimension 0 in sample order, which is the order averaged relies on.
                stacked = std::move(outputs);
                continue;
            }
            for (std::size_t r = 0; r < stacked.size() && r < outputs.size(); ++r) {
                const QuarnTensor sofar = stacked[r].toTensor();
                stacked[r] = cat({sofar, outputs[r].toTensor()}, 0, sofar.device, sofar.dtype, sofar.colorFormat);
            }
        }
    }

    for (auto& result : stacked) {
        // A result that is not a tensor is left out of the averaging and returned as it is.
        if (result.index() != QuarnIValue::tensorIndex) continue;
        result = averaged(result.toTensor(), offsets, scale, options);
    }
    return stacked;
}

}  // namespace quarn
