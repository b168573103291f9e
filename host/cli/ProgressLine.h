#pragma once
#include <cstdio>
#include <string>

namespace quarn::cli {

// The line that follows a render of several frames. On a terminal it is rewritten in place;
// elsewhere (a log, a pipe) each frame gets its own line. A single frame shows no progress.
class ProgressLine {
public:
    ProgressLine(int totalFrames, std::FILE* stream);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void frameDone(int frame, const std::string& path);
    // Ends a line rewritten in place, so that what follows starts on a line of its own.
    void interrupt();

private:
    int total_;
    int done_ = 0;
    std::FILE* stream_;
    bool inPlace_;
    bool lineOpen_ = false;
};

}  // namespace quarn::cli
