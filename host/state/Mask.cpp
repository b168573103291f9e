/*
 * Gives a mask's opacity at a time from its sorted keys, or the fixed percentage when there are
 * none; setting a fixed one drops the keys, which would otherwise win.
 */
#include "host/state/Mask.h"

namespace quarn::host {

double Mask::opacityAt(double seconds) const {
    if (opacityKeys.empty()) return opacity;
    if (seconds <= opacityKeys.front().first) return opacityKeys.front().second;
    for (std::size_t i = 1; i < opacityKeys.size(); ++i) {
        const auto& [t1, v1] = opacityKeys[i];
        if (seconds <= t1) {
            const auto& [t0, v0] = opacityKeys[i - 1];
            // Keys (0, 20) and (2, 60) at 0.5 seconds give 20 + 40 * 0.5 / 2 = 30.
            return t1 == t0 ? v1 : v0 + (v1 - v0) * (seconds - t0) / (t1 - t0);
        }
    }
    return opacityKeys.back().second;
}

void Mask::setOpacity(double percent) {
    opacity = percent;
    opacityKeys.clear();
}

}  // namespace quarn::host
