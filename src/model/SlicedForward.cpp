/*
 * Runs a model on inputs cut into horizontal bands and joins the outputs back into whole tensors.
 * Each band goes through forward separately, with overlap rows of context from its neighbours, and
 * the output rows of that context are cut off before the band is appended. The first band settles
 * how many outputs there are and how many rows each middle band contributes, so the bands must run
 * in order from the top.
 */
#include <ATen/TensorIndexing.h>

#include "common/Failure.h"
#include "common/Logging.h"
#include "model/ModelDefinition.h"
#include "model/QuarnModel.h"
#include "model/SliceBands.h"

namespace quarn {

namespace {

using at::indexing::None;
using at::indexing::Slice;

// Takes rows [from, to) along dimension 2 and leaves the first two dimensions whole; None as `to`
// runs to the bottom.
QuarnTensor rows(const QuarnTensor& t, std::int64_t from, c10::optional<std::int64_t> to) {
    return t.indexTensor({Slice(), Slice(), Slice(from, to)}, colorKeep);
}

}  // namespace

std::vector<QuarnIValue> QuarnModel::forwardSliced(std::vector<QuarnIValue> inputs, RunFlags flags,
                                                   const InferenceOptions& options, std::string /*method*/) {
    const std::int32_t slices = options.slices;
    if (slices == 1) {
        logDebug("only one slicing sample, forward");
        return forward(inputs, flags, options, "forward");
    }
    const std::int32_t multiple = definition_->sizeMultiple;
    for (const auto& input : inputs) {
        if (input.index() != QuarnIValue::tensorIndex) continue;
        logDebug("pad horizontal with {}", multiple > 1 ? tensorWidth(input.toTensor()) % multiple : 0);
    }

    std::vector<QuarnTensor> joined;
    // Indexed by output, not by band: the rows kept from the first band's output r, which the
    // middle bands then keep as well.
    std::vector<std::int32_t> bandHeights;
    for (std::int32_t i = 0; i < slices; ++i) {
        logDebug("compute slice {}", i);
        const bool last = i == slices - 1;
        std::vector<QuarnIValue> bandInputs;
        bandInputs.reserve(inputs.size());
        for (const auto& input : inputs) {
            if (input.index() != QuarnIValue::tensorIndex) {
                bandInputs.push_back(input);
                continue;
            }
            const QuarnTensor t = input.toTensor();
            // The band follows from this tensor's own height, so inputs of different heights are
            // still cut into the same number of bands.
            const SliceBand b = sliceBand(tensorHeight(t), slices, options.sliceOverlap, multiple, i);
            logDebug("debug number: {} {} {}", b.bandHeight, b.extra, b.start);
            logDebug("y range {} {}", b.start, b.end - 1);
            QuarnTensor band;
            if (!last) {
                band = rows(t, b.start, b.end);
            } else {
                // The last band takes whatever is left and is mirrored up to the nominal height:
                // 1080 rows in 2 bands of multiple 4 without overlap leave 536 of 544, so 8 are
                // added. With overlap 16 it starts at 528 and has 552 rows; the amount is then -8
                // and nothing is added.
                band = rows(t, b.start, None);
                const std::int32_t amount = b.bandHeight - tensorHeight(band);
                logDebug("extend height with: {}", amount);
                if (amount > 0) band = band.mirrorExtend(3, amount);
            }
            logDebug("slice has size {}", band.tensor.sizes().vec());
            bandInputs.emplace_back(band);
        }

        std::vector<QuarnIValue> outputs = forward(std::move(bandInputs), flags, options, "forward");
        const std::int32_t removal = overlapRemoval(options.outputScaleNum, options.outputScaleDen, options.sliceOverlap);
        logDebug("number of result tensors: {}", outputs.size());
        for (std::size_t r = 0; r < outputs.size(); ++r) {
            logDebug("r: {}", r);
            const QuarnTensor out = outputs[r].toTensor();
            logDebug("result slice has size {}", out.tensor.sizes().vec());
            const std::int32_t h = tensorHeight(out);
            if (i == 0) {
                // Only the context below is cut here, as nothing lies above. With 544-row bands,
                // overlap 16 and an output of twice the rows, removal is 32 and 1088 of 1120 rows
                // stay.
                QuarnTensor kept = rows(out, 0, h - removal);
                logDebug("sliced_ret pad removed for first slice: {}", kept.tensor.sizes().vec());
                bandHeights.push_back(tensorHeight(kept));
                joined.push_back(std::move(kept));
                continue;
            }
            // joined and bandHeights have one entry per output of the first band, so a further
            // output would index past their ends.
            if (r >= joined.size()) {
                failWith("band {} returned more outputs than the first band", i);
            }
            QuarnTensor kept;
            if (!last) {
                // Skipping the context above makes the first kept row follow the last one joined;
                // stopping after the first band's kept height drops the context below.
                kept = rows(out, removal, static_cast<std::int64_t>(removal) + bandHeights[r]);
                logDebug("sliced_ret pad removed for intermediate slice: {}", kept.tensor.sizes().vec());
            } else {
                logDebug("sliced_ret[rr]: {}", joined[r].tensor.sizes().vec());
                kept = rows(out, removal, None);
                logDebug("sliced_ret pad removed for last slice: {}", kept.tensor.sizes().vec());
            }
            const QuarnTensor& sofar = joined[r];
            joined[r] = cat({sofar, kept}, 2, sofar.device, sofar.dtype, sofar.colorFormat);
        }
    }

    std::vector<QuarnIValue> result;
    result.reserve(joined.size());
    for (auto& t : joined) result.emplace_back(std::move(t));
    return result;
}

}  // namespace quarn
