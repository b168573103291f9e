#include "host/pixels/FrameOutput.h"

#include <mutex>
#include <optional>
#include <utility>

namespace quarn::host {

struct FrameOutput::State {
    A_long width = 0;  // known before the world is read, and after it is let go
    A_long height = 0;
    std::shared_ptr<const HostWorld> world;  // a reader of it while held
    std::once_flag read;
    Image picture;

    void letGo() {
        if (!world) return;
        world->dropReader();
        world.reset();
    }
    ~State() { letGo(); }
};

FrameOutput::FrameOutput(std::shared_ptr<const HostWorld> world) {
    if (!world) return;
    state_ = std::make_shared<State>();
    state_->width = world->width();
    state_->height = world->height();
    world->addReader();
    state_->world = std::move(world);
}

FrameOutput::FrameOutput(Image picture) : state_(std::make_shared<State>()) {
    state_->width = picture.width;
    state_->height = picture.height;
    state_->picture = std::move(picture);
}

bool FrameOutput::empty() const { return !state_ || state_->width <= 0 || state_->height <= 0; }

const Image& FrameOutput::value() const {
    if (!state_) throw std::bad_optional_access();
    std::call_once(state_->read, [state = state_.get()] {
        if (!state->world) return;
        state->picture = state->world->toImage();
        // Read once: the host may serve the world again.
        state->letGo();
    });
    return state_->picture;
}

}  // namespace quarn::host
