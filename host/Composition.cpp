/*
 * Holds the layers and masks of a composition and derives the state that tells one layer content
 * from another. Setting a layer stores its frames under a fresh serial. A state is that serial
 * plus the index of the frame shown at a time, so it changes when the frames are replaced or when
 * time reaches another frame.
 */
#include "host/Composition.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace quarn::host {

namespace {

A_long nextSerial() {
    static std::atomic<A_long> serial{0};
    return ++serial;
}

}  // namespace

std::size_t LayerSource::frameIndex(A_long time, A_long timeStep) const {
    // With a step of 100, time 250 gives frame 2; times past the end hold the last frame. The
    // subtraction needs at least one frame, which setLayerFrames ensures.
    if (time <= 0 || timeStep <= 0) return 0;
    return std::min<std::size_t>(frames.size() - 1, static_cast<std::size_t>(time / timeStep));
}

void Composition::setLayer(PF_ParamIndex index, Image image) {
    std::vector<Image> frames;
    frames.push_back(std::move(image));
    setLayerFrames(index, std::move(frames));
}

void Composition::setLayerFrames(PF_ParamIndex index, std::vector<Image> frames) {
    if (index < 0) throw std::invalid_argument("layer index " + std::to_string(index));
    if (frames.empty()) throw std::invalid_argument("a layer needs at least one frame");
    // All frames are checked before anything is stored, so a throw leaves the composition
    // unchanged.
    for (const Image& frame : frames) {
        if (frame.empty()) throw std::invalid_argument("a layer frame is empty");
        if (frame.width != frames.front().width || frame.height != frames.front().height)
            throw std::invalid_argument("the frames of a layer differ in size");
        if (frame.argb.size() != static_cast<std::size_t>(frame.width) * frame.height * 4)
            throw std::invalid_argument("a layer frame holds the wrong number of values");
    }
    // Layer 0 also sets the size kept in layer_; clearLayer does not reset it.
    if (index == 0) {
        layer_.width = frames.front().width;
        layer_.height = frames.front().height;
    }
    layers_[index] = LayerSource{nextSerial(), std::move(frames)};
}

void Composition::clearLayer(PF_ParamIndex index) { layers_.erase(index); }

const LayerSource* Composition::layer(PF_ParamIndex index) const {
    const auto it = layers_.find(index);
    return it == layers_.end() ? nullptr : &it->second;
}

Mask& Composition::addMask(std::u16string name, double opacity) {
    Mask& mask = masks_.emplace_back();
    mask.id = nextMaskId_++;
    mask.name = std::move(name);
    mask.opacity = opacity;
    return mask;
}

Mask* Composition::maskById(A_long id) {
    for (Mask& mask : masks_)
        if (mask.id == id) return &mask;
    return nullptr;
}

PF_State Composition::stateOf(PF_ParamIndex index, A_long time) const {
    PF_State state{};
    if (const LayerSource* source = layer(index)) {
        // Serials start at 1, so the all-zero state of an absent layer differs from that of a
        // layer just set.
        state.reserved[0] = source->serial;
        state.reserved[1] = static_cast<A_long>(source->frameIndex(time, layer_.timeStep));
    }
    return state;
}

}  // namespace quarn::host
