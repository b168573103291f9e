/*
 * Reports finished frames on one stream, either by rewriting one terminal line or by printing a
 * line for each frame. frameDone leaves the terminal line open, and interrupt closes it; summary
 * and the destructor both go through interrupt, so later output does not run into it.
 */
#include "host/cli/ProgressLine.h"

#include <fmt/format.h>
#include <unistd.h>

namespace quarn::cli {

std::string timingText(int frames, double seconds) {
    // No elapsed time gives a rate of 0 instead of a division by zero; 10 frames in 4 seconds give
    // 2.50.
    const double rate = seconds > 0 ? frames / seconds : 0.0;
    return fmt::format("{:.1f} s ({:.2f} frames a second)", seconds, rate);
}

ProgressLine::ProgressLine(int totalFrames, std::FILE* stream)
    : total_(totalFrames), stream_(stream), inPlace_(::isatty(::fileno(stream)) == 1) {}

ProgressLine::~ProgressLine() { interrupt(); }

double ProgressLine::seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProgressLine::frameDone(int frame, const std::string& path) {
    ++done_;
    if (total_ <= 1) return;
    // Integer division rounds down: 2 of 3 frames show 66%.
    const int percent = done_ * 100 / total_;
    const std::string text =
        fmt::format("frame {} ({} of {}, {}%) written to {}", frame, done_, total_, percent, path);
    if (inPlace_) {
        // \033[K clears what a longer earlier line left behind.
        fmt::print(stream_, "\r{}, {}\033[K", text, timingText(done_, seconds()));
        lineOpen_ = true;
    } else {
        fmt::print(stream_, "{}\n", text);
    }
    std::fflush(stream_);
}

void ProgressLine::interrupt() {
    // Does nothing without an open line, so repeated calls add no blank lines.
    if (!lineOpen_) return;
    fmt::print(stream_, "\n");
    std::fflush(stream_);
    lineOpen_ = false;
}

void ProgressLine::summary(const std::string& range) {
    interrupt();
    if (total_ <= 1) return;
    fmt::print(stream_, "velmora: rendered {} frames{} in {}\n", done_,
               range.empty() ? "" : " (" + range + ")", timingText(done_, seconds()));
    std::fflush(stream_);
}

}  // namespace quarn::cli
