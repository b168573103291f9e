#include "host/cli/OutputPattern.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace quarn::cli {

bool isPngPath(const std::string& path) {
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png";
}

bool hasFrameNumber(const std::string& pattern) { return pattern.find('#') != std::string::npos; }

std::string framePath(const std::string& pattern, int frame) {
    const auto last = pattern.rfind('#');
    if (last == std::string::npos) return pattern;
    auto first = last;
    while (first > 0 && pattern[first - 1] == '#') --first;
    const auto width = last - first + 1;
    return pattern.substr(0, first) + fmt::format("{:0{}d}", frame, width) +
           pattern.substr(last + 1);
}

}  // namespace quarn::cli
