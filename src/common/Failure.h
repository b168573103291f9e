#pragma once

namespace quarn {

// The framework's way to fail: the reason goes to the log as an err line, and the exception
// carries no text of its own (the dispatcher shows its generic support message for it).
[[noreturn]] void failWith(const char* reason);

}  // namespace quarn
