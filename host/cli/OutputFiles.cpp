/*
 * Checks before a render that the output names can be written, and later turns images into files.
 * The check looks for special files under the frames' names, by one folder listing or one lookup
 * per frame, and then prepares the first frame's folder. Writing takes the format from the
 * extension, encodes the image and passes the result to writeWholeFile with the caller's
 * FileLayer. A name taken by a special file is a usage error, while a bad extension or folder is a
 * render error.
 */
#include "host/cli/OutputFiles.h"

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "host/cli/CliError.h"
#include "host/cli/FramePattern.h"
#include "host/cli/ImageEncoding.h"
#include "host/cli/ImageFiles.h"
#include "host/cli/PathText.h"
#include "host/cli/WholeFile.h"

namespace quarn::cli {

namespace {

[[noreturn]] void refuse(const std::string& path, const std::string& kind) {
    throw usageError(fmt::format("cannot write {}: it is {}", pathText(path), kind));
}

// The folder's own names are read once, not each frame's looked up: a clip of any length is
// checked in the time its folder takes to list. The first in frame order is refused.
void refuseSpecialNamesIn(const std::string& folder, const std::string& pattern,
                          const FrameSpan& frames) {
    std::error_code error;
    // A folder that cannot be listed, such as one not made yet, sets the error and skips the loop,
    // so nothing is refused here.
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    std::optional<std::int64_t> first;
    std::string kind;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        // Joined from the given folder and the bare name, so that the path is spelled as the
        // pattern spells it; listing "." would put "./" in front.
        const std::string path = folder + entries->path().filename().string();
        const auto frame = frameOf(pattern, path);
        // The listing has no fixed order, so the lowest frame so far is kept: with special files
        // at 7, 3 and 5, found in that order, 3 replaces 7 and 5 is skipped.
        if (!frame || *frame < frames.first || *frame > frames.last || (first && *frame > *first))
            continue;
        if (const auto special = specialFileKind(path)) {
            first = frame;
            kind = *special;
        }
    }
    if (first) refuse(framePath(pattern, *first), kind);
}

}  // namespace

void checkOutputs(const std::string& pattern, const FrameSpan& frames) {
    const std::string first = framePath(pattern, frames.first);
    // "out/a1.png" gives "out/". Without a slash, npos + 1 wraps to 0 and the folder is empty.
    const std::string folder = first.substr(0, first.rfind('/') + 1);
    // The frame number names files of one folder, or folders.
    const bool oneFolder =
        frames.count() > 1 &&
        framePath(pattern, frames.first + 1).compare(0, folder.size(), folder) == 0;
    // A single frame is cheaper to look up than its folder is to list. Paths like "out/1/a.png"
    // and "out/2/a.png" differ within the folder part, so they are looked up one by one too.
    if (oneFolder) {
        refuseSpecialNamesIn(folder, pattern, frames);
    } else {
        for (auto frame = frames.first; frame <= frames.last; ++frame) {
            const std::string path = framePath(pattern, frame);
            if (const auto kind = specialFileKind(path)) refuse(path, *kind);
        }
    }
    prepareOutputFolder(first);
}

void prepareOutputFolder(const std::string& path) {
    const auto folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // A bare file name has an empty parent: no folder is made and the error stays clear.
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error)
        throw renderError(fmt::format("cannot create the folder {}: {}", pathText(folder.string()),
                                      error.message()));
    checkWritable(path);
}

namespace {

ImageFormat formatOf(const std::string& path) {
    const auto format = imageFormatOf(path);
    if (!format)
        throw renderError(
            fmt::format("cannot write {}: not a .png, .exr, .tif or .tiff name", pathText(path)));
    return *format;
}

}  // namespace

void writeImageFile(const std::string& path, const cv::Mat& image, FileLayer& files) {
    // Settled first, so that an unknown extension throws before any folder is made.
    const ImageFormat format = formatOf(path);
    prepareOutputFolder(path);
    writeWholeFile(path, encodeImage(image, format, path), files);
}

// The folder was prepared when the frame was handed over (see FrameWriter::write).
void writeFrameFile(const std::string& path, const host::Image& frame, int depth,
                    FileLayer& files) {
    const ImageFormat format = formatOf(path);
    writeWholeFile(path, encodeImage(outputImage(frame, depth, format), format, path), files);
}

}  // namespace quarn::cli
