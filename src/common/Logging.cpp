#include "common/Logging.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <iostream>
#include <mutex>

#include "platform/os/PathSeparator.h"
#include "platform/os/TextEncoding.h"
#include "platform/os/ThreadId.h"
#include "platform/os/UserFolder.h"

namespace quarn {

namespace {

constexpr std::size_t maxLogFileBytes = 524288;
constexpr std::size_t rotatedLogFiles = 2;

// Set once the module's static objects are being destroyed: from then on a line (from another
// static object's destructor) is dropped instead of reaching a released logger.
std::atomic<bool> loggingReleased{false};

// Created on first use, which is during static initialisation of the module, and destroyed when
// the module is unloaded, releasing the loggers in the reverse order of their creation.
struct LoggingState {
    std::shared_ptr<spdlog::logger> consoleLogger;
    std::shared_ptr<spdlog::logger> mainLogger;
    std::shared_ptr<spdlog::logger> fileLogger;
    std::atomic<bool> fileLoggingOn{false};
    std::atomic<std::int32_t> major{0}, minor{0}, patch{0};
    std::mutex fileLoggerMutex;  // guards the fileLogger pointer itself
    bool consoleCreatedHere = false;  // a host that logs through spdlog may own "console" already

    LoggingState() {
        consoleLogger = spdlog::get("console");
        if (!consoleLogger) {
            consoleLogger = spdlog::stdout_color_mt("console", spdlog::color_mode::automatic);
            consoleCreatedHere = true;
        }
        mainLogger = consoleLogger;
    }

    // spdlog's registry outlives the module when the host links spdlog too; its references are
    // dropped as well, or the log file would stay open after the module is gone.
    ~LoggingState() {
        loggingReleased.store(true);
        mainLogger.reset();
        if (fileLogger) {
            fileLoggingOn.store(false);
            spdlog::drop(fileLogger->name());
            fileLogger.reset();
        }
        if (consoleCreatedHere) spdlog::drop(consoleLogger->name());
        consoleLogger.reset();
    }
};

LoggingState& state() {
    static LoggingState s;
    return s;
}

// The console logger exists from the moment the module is loaded.
[[maybe_unused]] const bool consoleAtLoad = (state(), true);

}  // namespace

namespace logging_detail {

std::string prefixed(std::string_view format) {
    auto& s = state();
    fmt::basic_memory_buffer<char, 500> buffer;
    fmt::format_to(std::back_inserter(buffer), "[{}.{}.{}] [{}] ", s.major.load(), s.minor.load(),
                   s.patch.load(), os::currentThreadId());
    buffer.append(format.data(), format.data() + format.size());
    return std::string(buffer.data(), buffer.size());
}

spdlog::level::level_enum mapLevel(LogLevel level) {
    switch (level) {
        case logLevelTrace: return spdlog::level::trace;
        case logLevelInfo: return spdlog::level::info;
        case logLevelWarn: return spdlog::level::warn;
        case logLevelErr: return spdlog::level::err;
        case logLevelCritical: return spdlog::level::critical;
        default: return spdlog::level::debug;
    }
}

std::shared_ptr<spdlog::logger> mainLogger() {
    if (loggingReleased.load()) return nullptr;
    return state().mainLogger;
}

std::shared_ptr<spdlog::logger> fileLogger() {
    if (loggingReleased.load()) return nullptr;
    auto& s = state();
    if (!s.fileLoggingOn.load(std::memory_order_acquire)) return nullptr;
    std::lock_guard<std::mutex> lock(s.fileLoggerMutex);
    return s.fileLogger;
}

}  // namespace logging_detail

void initLogging(std::wstring pluginName, std::int32_t major, std::int32_t minor, std::int32_t patch) {
    auto& s = state();
    s.major = major;
    s.minor = minor;
    s.patch = patch;
    spdlog::set_level(spdlog::level::trace);

    std::lock_guard<std::mutex> lock(s.fileLoggerMutex);
    if (s.fileLogger) return;

    const auto folder = os::localAppDataFolder();
    if (!folder) {
        std::cout << "Log init failed: no per-user folder (LOCALAPPDATA is not set)" << std::endl;
        return;
    }
    std::wstring path = *folder;
    path += os::pathSeparator;
    path += L"quarn-plugins";
    path += os::pathSeparator;
    path += pluginName;
    path += os::pathSeparator;
    path += L"logfile";
    path += L".txt";
    // The narrow stream carries the path: mixing wide and narrow output on one stdout loses text here.
    const std::string narrowPath = os::narrowFromWide(path);
    std::cout << narrowPath << std::endl;

    try {
        s.fileLogger = spdlog::rotating_logger_mt("file_logger", narrowPath, maxLogFileBytes,
                                                  rotatedLogFiles, false);
        s.fileLoggingOn.store(true, std::memory_order_release);
    } catch (const spdlog::spdlog_ex& e) {
        std::cout << "Log init failed: " << e.what() << std::endl;
    }
}

void setLogLevels(LogLevel level) {
    const auto lvl = logging_detail::mapLevel(level);
    if (auto file = logging_detail::fileLogger()) file->set_level(lvl);
    if (auto main = logging_detail::mainLogger()) main->set_level(lvl);
}

bool fileLoggingOn() { return state().fileLoggingOn.load(); }

}  // namespace quarn
