#include "host/cli/LayerFiles.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "host/cli/CliError.h"
#include "host/cli/FramePattern.h"
#include "host/cli/ImageFiles.h"
#include "host/cli/RenderOptions.h"

namespace quarn::cli {

namespace {

// A picture for a layer, within the host's limit on a layer's sides.
host::Image readLayerImage(const std::string& path) {
    host::Image image = readImageFile(path);
    if (image.width > maxLayerSide || image.height > maxLayerSide) {
        throw usageError(fmt::format("{} is {} x {}: a layer's sides go from 1 to {}", path,
                                     image.width, image.height, maxLayerSide));
    }
    return image;
}

}  // namespace

LayerFiles LayerFiles::still(host::Image image) {
    LayerFiles files;
    files.width_ = image.width;
    files.height_ = image.height;
    files.still_ = std::move(image);
    return files;
}

LayerFiles LayerFiles::open(const std::string& path, int start, const FrameSpan& frames) {
    if (!hasFrameNumber(path)) return still(readLayerImage(path));
    for (int frame = frames.first; frame <= frames.last; ++frame) {
        const std::string file = framePath(path, start + frame);
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            throw usageError(
                fmt::format("cannot read image {}: no such file (frame {} of the "
                            "sequence {}{})",
                            file, frame, path,
                            start != 0 ? fmt::format(" from --start {}", start) : std::string()));
        }
    }
    const host::Image first = readLayerImage(framePath(path, start + frames.first));
    LayerFiles files;
    files.pattern_ = path;
    files.start_ = start;
    files.frameCount_ = frames.last + 1;
    files.width_ = first.width;
    files.height_ = first.height;
    return files;
}

void LayerFiles::attach(host::Composition& composition, PF_ParamIndex index) && {
    if (still_) {
        composition.setLayer(index, std::move(*still_));
        return;
    }
    host::FrameReader reader;
    reader.width = width_;
    reader.height = height_;
    reader.count = static_cast<std::size_t>(frameCount_);
    reader.read = [pattern = pattern_, start = start_, width = width_,
                   height = height_](std::size_t frame) {
        const std::string file = framePath(pattern, start + static_cast<int>(frame));
        host::Image image = readImageFile(file);
        if (image.width != width || image.height != height) {
            throw usageError(fmt::format("{} is {} x {}, the other frames of {} are {} x {}", file,
                                         image.width, image.height, pattern, width, height));
        }
        return image;
    };
    composition.setLayerReader(index, std::move(reader));
}

}  // namespace quarn::cli
