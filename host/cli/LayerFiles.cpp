/*
 * Resolves a layer's path to either one still picture or a numbered sequence, and hands it to the
 * composition. open() does the checks that can fail before rendering: number overflow, the kind of
 * each file, and the first picture's size. Only that first picture of a sequence is decoded there;
 * attach() installs a reader that decodes the others on demand and compares them with the recorded
 * size. Failures in open() are usage errors, failures in the reader are render errors.
 */
#include "host/cli/LayerFiles.h"

#include <fmt/format.h>

#include <limits>
#include <utility>

#include "host/cli/CliError.h"
#include "host/cli/FramePattern.h"
#include "host/cli/ImageFiles.h"
#include "host/cli/PathText.h"
#include "host/cli/RenderOptions.h"
#include "platform/os/RegularFile.h"

namespace quarn::cli {

namespace {

// A picture for a layer, within the host's limit on a layer's sides.
host::Image readLayerImage(const std::string& path) {
    host::Image image = readImageFile(path);
    if (image.width > maxLayerSide || image.height > maxLayerSide) {
        throw usageError(fmt::format("{} is {} x {}: a layer's sides go from 1 to {}", pathText(path),
                                     image.width, image.height, maxLayerSide));
    }
    return image;
}

std::string startText(std::int64_t start) {
    return start != 0 ? fmt::format(" from --start {}", start) : std::string();
}

}  // namespace

LayerFiles LayerFiles::still(host::Image image) {
    LayerFiles files;
    files.width_ = image.width;
    files.height_ = image.height;
    files.still_ = std::move(image);
    return files;
}

LayerFiles LayerFiles::open(const std::string& path, std::int64_t start, const FrameSpan& frames) {
    // Without a frame number in the path there is one picture for the whole render, and `start`
    // and `frames` play no part.
    if (!hasFrameNumber(path)) return still(readLayerImage(path));
    // Written as a subtraction because start + last could itself overflow. With start 5 below the
    // maximum, a last frame of 5 passes and one of 6 is refused.
    if (frames.last > std::numeric_limits<std::int64_t>::max() - start) {
        throw usageError(fmt::format(
            "--start {}: frame {} of {} would be file number {} + {}, past the largest number 64 "
            "bits hold",
            start, frames.last, pathText(path), start, frames.last));
    }
    // Looks only at what kind of path each file is, so a gap in a long sequence is found early
    // without decoding it. With start 100, frame 3 is file number 103.
    for (int frame = frames.first; frame <= frames.last; ++frame) {
        const std::string file = framePath(path, start + frame);
        // pathKindOf() gives no errno, hence the 0: an unreadable file is reported as "it cannot
        // be read".
        if (const auto kind = os::pathKindOf(file); kind != os::PathKind::regularFile) {
            throw usageError(fmt::format("cannot read image {}: {} (frame {} of the sequence {}{})",
                                         pathText(file), unreadableFileReason(kind, 0), frame,
                                         pathText(path),
                                         startText(start)));
        }
    }
    const host::Image first = readLayerImage(framePath(path, start + frames.first));
    LayerFiles files;
    files.pattern_ = path;
    files.start_ = start;
    files.firstFrame_ = frames.first;
    // The reader is indexed by the render's frame number, not by the position in the span, so the
    // count runs from 0: frames 10 to 19 give 20, not 10.
    files.frameCount_ = frames.last + 1;
    files.width_ = first.width;
    files.height_ = first.height;
    return files;
}

// Callable only on an rvalue because it moves the still picture out, which leaves this object
// spent.
void LayerFiles::attach(host::Composition& composition, PF_ParamIndex index) && {
    if (still_) {
        composition.setLayer(index, std::move(*still_));
        return;
    }
    // The reader's function captures copies of the pattern, start and size rather than `this`, so
    // it does not depend on this object staying alive.
    host::FrameReader reader;
    reader.width = width_;
    reader.height = height_;
    reader.count = static_cast<std::size_t>(frameCount_);
    // Frame k of the layer shows at frame k of the render, so k names the frame that fails.
    reader.read = [pattern = pattern_, start = start_, firstFrame = firstFrame_, width = width_,
                   height = height_](std::size_t frame) {
        const auto number = static_cast<std::int64_t>(frame);
        const std::string file = framePath(pattern, start + number);
        host::Image image;
        try {
            image = readImageFile(file);
        } catch (const CliError& e) {
            // The render has begun: a file that fails now is a failed render, not a wrong
            // command line.
            throw renderError(fmt::format("frame {}: {}", frame, e.what()));
        }
        // The first frame passed the limit on a layer's sides in open(), so demanding its size
        // here also keeps each later frame within that limit.
        if (image.width != width || image.height != height) {
            throw renderError(fmt::format(
                "frame {}: {} is {} x {}, but the frames of {} are {} x {} from frame {} ({}) on",
                frame, pathText(file), image.width, image.height, pathText(pattern), width, height,
                firstFrame, pathText(framePath(pattern, start + firstFrame))));
        }
        return image;
    };
    composition.setLayerReader(index, std::move(reader));
}

}  // namespace quarn::cli
