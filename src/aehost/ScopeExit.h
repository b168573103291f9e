#pragma once
#include <utility>

namespace quarn {

// Runs a release at the end of a scope, on every path, unless dismissed: host objects handed out
// by a call (references, streams, handles) are given back however the code in between ends.
template <typename Release>
class ScopeExit {
public:
    explicit ScopeExit(Release release) : release_(std::move(release)) {}
    ~ScopeExit() {
        if (active_) release_();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    void dismiss() { active_ = false; }

private:
    Release release_;
    bool active_ = true;
};

}  // namespace quarn
