#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "host/pixels/Image.h"
#include "host/state/Mask.h"
#include "host/state/ParamStore.h"
#include "platform/hostapi/Params.h"

namespace quarn::host {

// The layer the effect is applied to, and the clock of the composition. Times are in
// timeScale units; one frame lasts timeStep units.
struct EffectLayer {
    A_long width = 0;  // full resolution; the input layer's frames set it
    A_long height = 0;
    A_u_long timeScale = 30;
    A_long timeStep = 1;
    A_Time inPoint{0, 30};
    A_Time duration{300, 30};
    PF_RationalScale downsampleX{1, 1};
    PF_RationalScale downsampleY{1, 1};
};

// A time of the composition's layer in its time scale.
A_long inTimeScale(const A_Time& time, A_u_long timeScale);

// The frames of a layer that are read when the host shows them rather than held in memory (a
// clip on disk): frame k of `count`, each `width` x `height`. `read` may throw; a frame read
// ahead of a render (Composition::readFramesAt) fails there rather than inside a command.
struct FrameReader {
    A_long width = 0;
    A_long height = 0;
    std::size_t count = 0;
    std::function<Image(std::size_t frame)> read;
};

// The pixels a layer parameter (or the input, index 0) shows: frame k from time k * timeStep,
// the last frame after its end.
struct LayerSource {
    A_long serial = 0;  // unique in the process, so that equal states always mean equal content
    std::vector<Image> frames;  // held in memory; empty when `reader` gives them
    FrameReader reader;

    std::size_t frameCount() const { return reader.read ? reader.count : frames.size(); }
    std::size_t frameIndex(A_long time, A_long timeStep) const;
    // The frame showing at a time. A read frame stays until another one is asked for, so the
    // checkouts of one render read it once.
    const Image& frameAt(A_long time, A_long timeStep) const;

private:
    mutable std::optional<std::pair<std::size_t, Image>> lastRead_;
};

class Composition {
public:
    EffectLayer& effectLayer() { return layer_; }
    const EffectLayer& effectLayer() const { return layer_; }
    ParamStore& params() { return params_; }
    const ParamStore& params() const { return params_; }

    // Index 0 is the effect's own layer: its frames also set the effect layer's size. Other
    // indices are layer parameters. Throws std::invalid_argument for no frames, empty frames or
    // frames of different sizes.
    void setLayer(PF_ParamIndex index, Image image);
    void setLayerFrames(PF_ParamIndex index, std::vector<Image> frames);
    // Frames read when shown. Throws std::invalid_argument for no frames, an empty size or no
    // read function.
    void setLayerReader(PF_ParamIndex index, FrameReader reader);
    // The parameter shows no layer ("None").
    void clearLayer(PF_ParamIndex index);
    const LayerSource* layer(PF_ParamIndex index) const;
    // Reads the frame every read layer shows at this time, so that a render finds it read.
    void readFramesAt(A_long time) const;

    // Masks of the effect layer, in order.
    Mask& addMask(std::u16string name, double opacity = 100.0);
    std::vector<Mask>& masks() { return masks_; }
    const std::vector<Mask>& masks() const { return masks_; }
    Mask* maskById(A_long id);

    // The host's description of a layer's content at a time: equal for the same frame of the
    // same pixels, different for any other content.
    PF_State stateOf(PF_ParamIndex index, A_long time) const;

private:
    void setSource(PF_ParamIndex index, A_long width, A_long height, LayerSource source);

    EffectLayer layer_;
    ParamStore params_;
    std::map<PF_ParamIndex, LayerSource> layers_;
    std::vector<Mask> masks_;
    A_long nextMaskId_ = 1;
};

}  // namespace quarn::host
