#include "host/cli/ProgressLine.h"

#include <fmt/format.h>
#include <unistd.h>

namespace quarn::cli {

ProgressLine::ProgressLine(int totalFrames, std::FILE* stream)
    : total_(totalFrames), stream_(stream), inPlace_(::isatty(::fileno(stream)) == 1) {}

ProgressLine::~ProgressLine() { interrupt(); }

void ProgressLine::frameDone(int frame, const std::string& path) {
    ++done_;
    if (total_ <= 1) return;
    const int percent = done_ * 100 / total_;
    const std::string text =
        fmt::format("frame {} ({} of {}, {}%) written to {}", frame, done_, total_, percent, path);
    if (inPlace_) {
        // \033[K clears what a longer earlier line left behind.
        fmt::print(stream_, "\r{}\033[K", text);
        lineOpen_ = true;
    } else {
        fmt::print(stream_, "{}\n", text);
    }
    std::fflush(stream_);
}

void ProgressLine::interrupt() {
    if (!lineOpen_) return;
    fmt::print(stream_, "\n");
    std::fflush(stream_);
    lineOpen_ = false;
}

}  // namespace quarn::cli
