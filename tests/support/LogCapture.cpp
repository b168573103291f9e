/*
 * Diverts the main logger into memory for the lifetime of one object, then gives it back its
 * former sinks and level. A logged line reaches the capturing sink, loses its prefix and is
 * appended to a list that the sink and the capture share together with its mutex; the queries lock
 * that mutex and scan the list. Captures that overlap must end in reverse order, since each
 * restores what it found.
 */
#include "support/LogCapture.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include <cstdio>
#include <cstdlib>

#include "common/Logging.h"

namespace quarn::testing {

namespace {

// Cuts after the second "] ", so "[1.2.3] [77] ready" gives "ready", and a later "] " in the text
// stays. With fewer than two the text comes back whole.
std::string withoutPrefix(const std::string& text) {
    const auto first = text.find("] ");
    if (first == std::string::npos) return text;
    const auto second = text.find("] ", first + 2);
    return second == std::string::npos ? text : text.substr(second + 2);
}

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    CaptureSink(std::shared_ptr<std::vector<LogCapture::Line>> lines, std::shared_ptr<std::mutex> mutex)
        : lines_(std::move(lines)), mutex_(std::move(mutex)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The base class's own lock covers only calls into the sink; the queries take this shared
        // mutex, so the append must hold it too.
        std::lock_guard<std::mutex> lock(*mutex_);
        lines_->push_back({msg.level, withoutPrefix(std::string(msg.payload.data(), msg.payload.size()))});
    }
    void flush_() override {}

private:
    std::shared_ptr<std::vector<LogCapture::Line>> lines_;
    std::shared_ptr<std::mutex> mutex_;
};

}  // namespace

LogCapture::LogCapture()
    : lines_(std::make_shared<std::vector<Line>>()), mutex_(std::make_shared<std::mutex>()) {
    auto logger = logging_detail::mainLogger();
    savedSinks_ = logger->sinks();
    savedLevel_ = logger->level();
    // Must follow the saving above, which would otherwise keep the capturing sink as the one to
    // restore.
    logger->sinks() = {std::make_shared<CaptureSink>(lines_, mutex_)};
    logger->set_level(spdlog::level::trace);
}

LogCapture::~LogCapture() {
    // VELMORA_TEST_LOG=1 prints what a test captured, for looking into a failure.
    if (std::getenv("VELMORA_TEST_LOG") != nullptr) {
        for (const auto& line : *lines_)
            std::fprintf(stderr, "%d %s\n", static_cast<int>(line.level), line.text.c_str());
    }
    auto logger = logging_detail::mainLogger();
    logger->sinks() = savedSinks_;
    logger->set_level(savedLevel_);
}

std::size_t LogCapture::count(spdlog::level::level_enum level, const std::string& text) const {
    std::lock_guard<std::mutex> lock(*mutex_);
    std::size_t n = 0;
    for (const auto& line : *lines_) n += line.level == level && line.text == text;
    return n;
}

std::size_t LogCapture::countContaining(const std::string& text) const {
    std::lock_guard<std::mutex> lock(*mutex_);
    std::size_t n = 0;
    for (const auto& line : *lines_) n += line.text.find(text) != std::string::npos;
    return n;
}

std::vector<std::string> LogCapture::lines(spdlog::level::level_enum level) const {
    std::lock_guard<std::mutex> lock(*mutex_);
    std::vector<std::string> texts;
    for (const auto& line : *lines_)
        if (line.level == level) texts.push_back(line.text);
    return texts;
}

bool LogCapture::empty() const {
    std::lock_guard<std::mutex> lock(*mutex_);
    return lines_->empty();
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(*mutex_);
    lines_->clear();
}

}  // namespace quarn::testing
