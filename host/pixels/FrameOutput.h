#pragma once
#include <memory>

#include "host/pixels/HostWorld.h"
#include "host/pixels/Image.h"

namespace quarn::host {

// A frame's output world as the plug-in left it, read into the host's picture the first time
// the picture is asked for: a caller that only needs the frame rendered does not pay for reading
// back every pixel, and a caller that hands the frame to another thread reads it there. The
// world is shared with the host, which serves it again as an output only once no FrameOutput
// holds it any more. Copies share the world and the picture; reading is safe from any thread.
class FrameOutput {
public:
    FrameOutput() = default;
    explicit FrameOutput(std::shared_ptr<const HostWorld> world);
    FrameOutput(Image picture);  // a picture that needs no reading back

    bool has_value() const { return state_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    // No output, or one without pixels; known without reading the world.
    bool empty() const;
    // The picture; throws std::bad_optional_access without an output.
    const Image& value() const;
    const Image& operator*() const { return value(); }
    const Image* operator->() const { return &value(); }
    Image value_or(Image fallback) const { return has_value() ? value() : std::move(fallback); }

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace quarn::host
