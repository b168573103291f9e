/*
 * Holds what the effect is applied to: the layer and its clock, the parameters, the layer sources
 * and the masks. Frames in memory and frames read on demand are checked by their own setters, then
 * meet in setSource, which gives each source a fresh serial. stateOf pairs that serial with a
 * frame index, so a replaced layer does not pass for the earlier one.
 */
#include "host/state/Composition.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace quarn::host {

namespace {

// Starts at 1, so a layer's state differs from the all-zero state of a missing layer. The counter
// is atomic because all compositions of the process share it.
A_long nextSerial() {
    static std::atomic<A_long> serial{0};
    return ++serial;
}

}  // namespace

// Value 10 at scale 25 becomes 10 * 30 / 25 = 12 at scale 30; fractions are cut off. The product
// is formed in 64 bits, and a scale of 0 returns the value unchanged instead of dividing by it.
A_long inTimeScale(const A_Time& time, A_u_long timeScale) {
    if (time.scale == 0 || time.scale == timeScale) return time.value;
    return static_cast<A_long>(static_cast<std::int64_t>(time.value) * timeScale / time.scale);
}

// With 10 frames and a step of 2, time 5 shows frame 2 and time 40 shows frame 9. There must be at
// least one frame, or the subtraction wraps; the setters ensure it.
std::size_t LayerSource::frameIndex(A_long time, A_long timeStep) const {
    if (time <= 0 || timeStep <= 0) return 0;
    return std::min<std::size_t>(frameCount() - 1, static_cast<std::size_t>(time / timeStep));
}

// For a read layer the reference holds only until a different frame is asked for.
const Image& LayerSource::frameAt(A_long time, A_long timeStep) const {
    const std::size_t index = frameIndex(time, timeStep);
    if (!reader.read) return frames[index];
    if (!lastRead_ || lastRead_->first != index) {
        // Dropped before reading, so two frames are not held at once and a throwing read leaves no
        // cached frame behind.
        lastRead_.reset();
        Image frame = reader.read(index);
        if (frame.width != reader.width || frame.height != reader.height ||
            frame.argb.size() != static_cast<std::size_t>(frame.width) * frame.height * 4)
            throw std::invalid_argument("frame " + std::to_string(index) + " of a layer differs in size from the others");
        lastRead_.emplace(index, std::move(frame));
    }
    return lastRead_->second;
}

void Composition::setLayer(PF_ParamIndex index, Image image) {
    std::vector<Image> frames;
    frames.push_back(std::move(image));
    setLayerFrames(index, std::move(frames));
}

void Composition::setLayerFrames(PF_ParamIndex index, std::vector<Image> frames) {
    if (index < 0) throw std::invalid_argument("layer index " + std::to_string(index));
    if (frames.empty()) throw std::invalid_argument("a layer needs at least one frame");
    // All checks come before any change, so a throw leaves the previous layer in place.
    for (const Image& frame : frames) {
        if (frame.empty()) throw std::invalid_argument("a layer frame is empty");
        if (frame.width != frames.front().width || frame.height != frames.front().height)
            throw std::invalid_argument("the frames of a layer differ in size");
        if (frame.argb.size() != static_cast<std::size_t>(frame.width) * frame.height * 4)
            throw std::invalid_argument("a layer frame holds the wrong number of values");
    }
    const A_long width = frames.front().width;
    const A_long height = frames.front().height;
    LayerSource source;
    source.frames = std::move(frames);
    setSource(index, width, height, std::move(source));
}

void Composition::setLayerReader(PF_ParamIndex index, FrameReader reader) {
    if (index < 0) throw std::invalid_argument("layer index " + std::to_string(index));
    if (reader.count == 0) throw std::invalid_argument("a layer needs at least one frame");
    if (reader.width <= 0 || reader.height <= 0) throw std::invalid_argument("a layer frame is empty");
    if (!reader.read) throw std::invalid_argument("a read layer needs a read function");
    LayerSource source;
    const A_long width = reader.width;
    const A_long height = reader.height;
    source.reader = std::move(reader);
    setSource(index, width, height, std::move(source));
}

// Replaces the whole source, its cached frame included. Setting identical pixels again still gives
// a new serial.
void Composition::setSource(PF_ParamIndex index, A_long width, A_long height, LayerSource source) {
    if (index == 0) {
        layer_.width = width;
        layer_.height = height;
    }
    source.serial = nextSerial();
    layers_.insert_or_assign(index, std::move(source));
}

// Clearing index 0 leaves the effect layer's size as it was.
void Composition::clearLayer(PF_ParamIndex index) { layers_.erase(index); }

const LayerSource* Composition::layer(PF_ParamIndex index) const {
    const auto it = layers_.find(index);
    return it == layers_.end() ? nullptr : &it->second;
}

void Composition::readFramesAt(A_long time) const {
    for (const auto& [index, source] : layers_)
        if (source.reader.read) source.frameAt(time, layer_.timeStep);
}

// The reference holds only until the next addMask, which may move the vector's elements.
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
        state.reserved[0] = source->serial;
        state.reserved[1] = static_cast<A_long>(source->frameIndex(time, layer_.timeStep));
    }
    return state;
}

}  // namespace quarn::host
