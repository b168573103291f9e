#pragma once
#include <spdlog/common.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace spdlog::sinks {
class sink;
}

namespace quarn::testing {

// While alive, every line of the main logger (at every level) lands here instead of the console.
// Lines are kept without the "[major.minor.patch] [thread] " prefix.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines at `level` whose text is exactly `text`.
    std::size_t count(spdlog::level::level_enum level, const std::string& text) const;
    bool has(spdlog::level::level_enum level, const std::string& text) const { return count(level, text) > 0; }
    // Lines at any level that contain `text` anywhere.
    std::size_t countContaining(const std::string& text) const;
    // Texts of every line at `level`, in order.
    std::vector<std::string> lines(spdlog::level::level_enum level) const;
    bool empty() const;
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
