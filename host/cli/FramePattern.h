#pragma once
#include <string>

namespace quarn::cli {

// Output files: one PNG path, or a numbered pattern whose last run of '#' becomes the frame
// number padded with zeros to the run's length ("out/frame-####.png" gives out/frame-0007.png).
bool isPngPath(const std::string& path);
bool hasFrameNumber(const std::string& pattern);
std::string framePath(const std::string& pattern, int frame);

}  // namespace quarn::cli
