#pragma once
#include <exception>
#include <string_view>

#include "common/Logging.h"

namespace quarn {

// The framework's way to fail: the reason goes to the log as an err line, formatted as every
// log line is (without arguments it is written as it stands, braces included), and the
// exception carries no text of its own (the dispatcher shows its generic support message).
template <typename... Args>
[[noreturn]] void failWith(std::string_view format, const Args&... args) {
    logError(format, args...);
    throw std::exception();
}

}  // namespace quarn
