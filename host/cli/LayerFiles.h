#pragma once
#include <cstdint>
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
    // Checks that every file the frames need is a regular file, naming the first one that is
    // not, and reads the first to know the layer's size. Throws a usage error.
    static LayerFiles open(const std::string& path, std::int64_t start, const FrameSpan& frames);
    // A layer of one image, or transparent black of a size.
    static LayerFiles still(host::Image image);

    A_long width() const { return width_; }
    A_long height() const { return height_; }
    // Gives the pictures to the composition's layer `index`; a sequence's frames are read
    // when the host shows them, and one that cannot be read then (it no longer decodes, has
    // another size, is gone) fails the render at its frame: a render error naming both.
    void attach(host::Composition& composition, PF_ParamIndex index) &&;

private:
    std::string pattern_;
    std::int64_t start_ = 0;
    int firstFrame_ = 0;
    int frameCount_ = 0;
    std::optional<host::Image> still_;
    A_long width_ = 0;
    A_long height_ = 0;
};

}  // namespace quarn::cli
