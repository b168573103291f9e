#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace quarn::cli {

// Numbered file names: one file per frame, named by a pattern whose frame number is its last
// run of '#' padded with zeros to the run's length ("out/frame-####.png" gives
// out/frame-0007.png), or a printf-style %d or %0Nd ("clip/a-%04d.png"). A path without either
// is one file for every frame.
bool hasFrameNumber(const std::string& pattern);
std::string framePath(const std::string& pattern, std::int64_t frame);
// What comes before the frame number in a pattern that has one (where its files are found).
std::string textBeforeNumber(const std::string& pattern);
// The frame whose name in the pattern is `path` (framePath(pattern, frame) == path), if any.
std::optional<std::int64_t> frameOf(const std::string& pattern, const std::string& path);

}  // namespace quarn::cli
