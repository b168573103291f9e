#pragma once
#include <string>
#include <vector>

#include "host/state/Composition.h"

namespace quarn::cli {

// A file the command line gave a layer, as it was given (a sequence's pattern), with the size
// of its pictures and the host parameter index the layer shows in (0: the effect's own layer).
struct LayerFile {
    PF_ParamIndex index = 0;
    std::string file;
    A_long width = 0;
    A_long height = 0;
};

// What the renderer knows of a frame the plug-in refused for the sizes of its layers that its
// message (`said`) does not say: the effect layer's size, then each layer the mode shows and the
// command line set, with its id, name, size and file ("the effect layer is 1920 x 1080 (a.png);
// 1042 ("0") is 1920 x 1080 (a.png), 1043 ("1") is 1280 x 720 (b.png)"). Empty when the
// message is about something else.
std::string layerSizes(const std::string& said, const host::Composition& composition,
                       const std::vector<LayerFile>& files, bool premiere);

}  // namespace quarn::cli
