#pragma once
#include <spdlog/logger.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/LogFormatters.h"

namespace quarn {

// spdlog's level numbers; any other value is written at debug.
using LogLevel = std::int32_t;
inline constexpr LogLevel logLevelTrace = 0;
inline constexpr LogLevel logLevelDebug = 1;
inline constexpr LogLevel logLevelInfo = 2;
inline constexpr LogLevel logLevelWarn = 3;
inline constexpr LogLevel logLevelErr = 4;
inline constexpr LogLevel logLevelCritical = 5;

namespace logging_detail {
// Formats "[major.minor.patch] [thread] " followed by the caller's format as plain text.
std::string prefixed(std::string_view format);
spdlog::level::level_enum mapLevel(LogLevel level);
std::shared_ptr<spdlog::logger> mainLogger();
std::shared_ptr<spdlog::logger> fileLogger();  // empty until file logging is on
}  // namespace logging_detail

// The core of every line: prefix, level mapping, one line to the given logger, flush.
// Never throws into the caller.
template <typename... Args>
void logWithPrefix(std::shared_ptr<spdlog::logger> logger, LogLevel level, std::string_view format,
                   const Args&... args) {
    if (!logger) return;
    try {
        const std::string text = logging_detail::prefixed(format);
        const auto lvl = logging_detail::mapLevel(level);
        if constexpr (sizeof...(Args) == 0) {
            // Without arguments the text is not formatted again: braces stay as they are.
            logger->log(spdlog::source_loc{}, lvl, spdlog::string_view_t(text));
        } else {
            logger->log(spdlog::source_loc{}, lvl, fmt::runtime(text), args...);
        }
        logger->flush();
    } catch (...) {
        // A failing sink must not reach the code that logs.
    }
}

template <typename... Args>
void logAt(LogLevel level, std::string_view format, const Args&... args) {
    logWithPrefix(logging_detail::mainLogger(), level, format, args...);
    if (auto file = logging_detail::fileLogger()) logWithPrefix(std::move(file), level, format, args...);
}

template <typename... Args>
void logTrace(std::string_view format, const Args&... args) { logAt(logLevelTrace, format, args...); }
template <typename... Args>
void logDebug(std::string_view format, const Args&... args) { logAt(logLevelDebug, format, args...); }
template <typename... Args>
void logInfo(std::string_view format, const Args&... args) { logAt(logLevelInfo, format, args...); }
template <typename... Args>
void logWarn(std::string_view format, const Args&... args) { logAt(logLevelWarn, format, args...); }
template <typename... Args>
void logError(std::string_view format, const Args&... args) { logAt(logLevelErr, format, args...); }

// Starts file logging under the per-user folder and sets every logger to trace. A second call
// only sets the version and the levels again. A failure is reported on standard output and
// leaves file logging off.
void initLogging(std::wstring pluginName, std::int32_t major, std::int32_t minor, std::int32_t patch);

// Sets the file logger (when present) and then the main logger to the given level.
void setLogLevels(LogLevel level);

bool fileLoggingOn();

}  // namespace quarn
