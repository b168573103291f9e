#include "host/cli/OutputFiles.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "host/cli/CliError.h"
#include "host/cli/FramePattern.h"
#include "host/cli/ImageEncoding.h"
#include "host/cli/ImageFiles.h"
#include "host/cli/PathText.h"
#include "host/cli/WholeFile.h"

namespace quarn::cli {

void checkOutputs(const std::string& pattern, const FrameSpan& frames) {
    for (auto frame = frames.first; frame <= frames.last; ++frame) {
        const std::string path = framePath(pattern, frame);
        if (const auto kind = specialFileKind(path))
            throw usageError(fmt::format("cannot write {}: it is {}", pathText(path), *kind));
        if (!hasFrameNumber(pattern)) break;
    }
    prepareOutputFolder(framePath(pattern, frames.first));
}

void prepareOutputFolder(const std::string& path) {
    const auto folder = std::filesystem::path(path).parent_path();
    std::error_code error;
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
