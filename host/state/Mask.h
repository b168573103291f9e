#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/hostapi/AEGPSuites.h"

namespace quarn::host {

struct MaskVertex {
    double x = 0;
    double y = 0;
};

struct MaskOutline {
    std::vector<MaskVertex> vertices;
    bool open = true;
};

// One mask of the effect layer.
struct Mask {
    A_long id = 0;                 // stable for the session; never reused
    std::u16string name;           // the name on the mask's stream group
    double opacity = 100.0;        // percent, when not animated
    std::vector<std::pair<double, double>> opacityKeys;  // (seconds, percent), sorted by time
    MaskOutline outline;
    PF_MaskMode mode = PF_MaskMode_ADD;
    bool rotoBezier = false;
    AEGP_ColorVal color{1.0, 1.0, 1.0, 0.0};
    AEGP_DynStreamFlags groupFlags = 0;
    AEGP_DynStreamFlags outlineFlags = 0;
    AEGP_DynStreamFlags opacityFlags = 0;

    // Linear between keys, constant before the first and after the last.
    double opacityAt(double seconds) const;
    void setOpacity(double percent);
};

}  // namespace quarn::host
