/*
 * Diverts the main logger into memory for the life of a LogCapture. The constructor saves the
 * logger's sinks and level and installs a single CaptureSink, which appends every line to a list;
 * the queries scan that list, and the destructor puts the saved sinks and level back. Sink and
 * capture share the list and its mutex, so a line logged on another thread cannot change the list
 * during a query.
 */
#include "LogCapture.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include <cstdio>
#include <cstdlib>

#include "common/Logging.h"

namespace quarn::testing {

namespace {

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    CaptureSink(std::shared_ptr<std::vector<LogCapture::Line>> lines, std::shared_ptr<std::mutex> mutex)
        : lines_(std::move(lines)), mutex_(std::move(mutex)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // base_sink already locks its own mutex around this call, but the queries do not take that
        // one. This shared mutex is what keeps them apart.
        std::lock_guard<std::mutex> lock(*mutex_);
        // The payload is only a view into the logger's buffer, so the text is copied.
        lines_->push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    std::shared_ptr<std::vector<LogCapture::Line>> lines_;
    std::shared_ptr<std::mutex> mutex_;
};

bool endsWith(const std::string& line, const std::string& text) {
    // The length is compared first because size() is unsigned and the subtraction would wrap for a
    // line shorter than the text.
    return line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
}

}  // namespace

LogCapture::LogCapture() : lines_(std::make_shared<std::vector<Line>>()), mutex_(std::make_shared<std::mutex>()) {
    auto logger = logging_detail::mainLogger();
    // Inside another capture these are the outer one's sinks, so nested captures must end in
    // reverse order.
    savedSinks_ = logger->sinks();
    savedLevel_ = logger->level();
    logger->sinks() = {std::make_shared<CaptureSink>(lines_, mutex_)};
    logger->set_level(spdlog::level::trace);
}

LogCapture::~LogCapture() {
    // VELMORA_TEST_LOG=1 prints what a test captured, for looking into a failure.
    if (std::getenv("VELMORA_TEST_LOG") != nullptr) {
        for (const auto& line : *lines_) std::fprintf(stderr, "%d %s\n", static_cast<int>(line.level), line.text.c_str());
    }
    auto logger = logging_detail::mainLogger();
    logger->sinks() = savedSinks_;
    logger->set_level(savedLevel_);
}

bool LogCapture::has(spdlog::level::level_enum level, const std::string& text) const { return count(level, text) > 0; }

int LogCapture::count(spdlog::level::level_enum level, const std::string& text) const {
    std::lock_guard<std::mutex> lock(*mutex_);
    int n = 0;
    for (const auto& line : *lines_) n += line.level == level && endsWith(line.text, text);
    return n;
}

int LogCapture::countContaining(const std::string& text) const {
    std::lock_guard<std::mutex> lock(*mutex_);
    int n = 0;
    for (const auto& line : *lines_) n += line.text.find(text) != std::string::npos;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(*mutex_);
    lines_->clear();
}

}  // namespace quarn::testing
