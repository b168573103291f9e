#pragma once

namespace quarn {

// The effect's per-frame parameter snapshot, as the host layer sees it: an opaque record that
// RenderArgs owns and the host layer deletes at the end of the frame. The effect derives its
// EffectArgs from it and allocates it value-initialised (every field zero).
struct EffectArgsBase {
    virtual ~EffectArgsBase() = default;
};

}  // namespace quarn
