#pragma once

namespace quarn {

// How long-running work asks whether to go on: check() returns to continue and throws
// PFInterruptCancelException to stop.
class ProgressCallback {
public:
    virtual void check() = 0;
    virtual ~ProgressCallback() = default;
};

}  // namespace quarn
