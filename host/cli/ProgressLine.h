#pragma once
#include <chrono>
#include <cstdio>
#include <string>

namespace quarn::cli {

// The line that follows a render of several frames. On a terminal it is rewritten in place and
// shows the time so far and the frames a second; elsewhere (a log, a pipe) each frame gets a
// line of its own without figures that change from run to run. A single frame shows no
// progress. The clock starts at construction.
class ProgressLine {
public:
    ProgressLine(int totalFrames, std::FILE* stream);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void frameDone(int frame, const std::string& path);
    // Ends a line rewritten in place, so that what follows starts on a line of its own.
    void interrupt();
    // The last line of a render of several frames: how many (and which, when `range` says),
    // in how many seconds, how many a second.
    void summary(const std::string& range = {});

private:
    double seconds() const;

    int total_;
    int done_ = 0;
    std::FILE* stream_;
    bool inPlace_;
    bool lineOpen_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// "12.3 s (0.81 frames a second)".
std::string timingText(int frames, double seconds);

}  // namespace quarn::cli
