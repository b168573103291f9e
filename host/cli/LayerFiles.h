#pragma once
#include <optional>
#include <string>

#include "host/cli/FrameRange.h"
#include "host/pixels/Image.h"
#include "host/state/Composition.h"

namespace quarn::cli {

// The pictures --input or --layer names: one image, shown at every frame, or an image sequence
// (a numbered pattern, see FramePattern.h) whose file number start + n is frame n.
class LayerFiles {
public:
    // Checks every file the frames need, naming the first one missing, and reads the first to
    // know the layer's size. Throws a usage error.
    static LayerFiles open(const std::string& path, int start, const FrameSpan& frames);
    // A layer of one image, or transparent black of a size.
    static LayerFiles still(host::Image image);

    A_long width() const { return width_; }
    A_long height() const { return height_; }
    // Gives the pictures to the composition's layer `index`; a sequence's frames are read
    // when the host shows them.
    void attach(host::Composition& composition, PF_ParamIndex index) &&;

private:
    std::string pattern_;
    int start_ = 0;
    int frameCount_ = 0;
    std::optional<host::Image> still_;
    A_long width_ = 0;
    A_long height_ = 0;
};

}  // namespace quarn::cli
