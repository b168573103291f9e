#pragma once
#include <spdlog/common.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace spdlog::sinks {
class sink;
}

namespace quarn::testing {

// While alive, every line of the main logger (at every level) lands here instead of the console.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // True when a line at `level` ends with `text` (the version and thread prefix is ignored).
    bool has(spdlog::level::level_enum level, const std::string& text) const;
    // Lines at `level` that end with `text`.
    int count(spdlog::level::level_enum level, const std::string& text) const;
    // Lines at any level that contain `text` anywhere.
    int countContaining(const std::string& text) const;
    void clear();

    struct Line {
        spdlog::level::level_enum level;
        std::string text;
    };

private:
    std::shared_ptr<std::vector<Line>> lines_;
    std::shared_ptr<std::mutex> mutex_;
    std::vector<std::shared_ptr<spdlog::sinks::sink>> savedSinks_;
    spdlog::level::level_enum savedLevel_;
};

}  // namespace quarn::testing
