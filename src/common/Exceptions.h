#pragma once
#include <exception>

// A text for the user, shown as it stands. The exception keeps only the pointer: every thrower
// passes a text with static lifetime. what() deliberately tells nothing; the text is userText.
class MessageToUserException : public std::exception {
public:
    explicit MessageToUserException(const char* text) noexcept : userText(text) {}
    MessageToUserException(const MessageToUserException&) noexcept = default;
    MessageToUserException& operator=(const MessageToUserException&) noexcept = default;
    ~MessageToUserException() override = default;

    const char* userText;
};

namespace quarn {

// The host reported that the user cancelled.
class PFInterruptCancelException : public std::exception {};

// The host reported that it is out of memory.
class PFOutOfMemoryException : public std::exception {};

}  // namespace quarn
