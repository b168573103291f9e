#pragma once
#include <stdexcept>
#include <string>

namespace quarn::cli {

// Exit codes of the command-line renderer.
inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1;  // the render itself failed (plug-in, host, file output)
inline constexpr int exitUsage = 2;    // the command line asked for something impossible

// A failure of the command-line renderer, with the text the user reads and the exit code.
class CliError : public std::runtime_error {
public:
    CliError(int exitCode, const std::string& text)
        : std::runtime_error(text), exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }

private:
    int exitCode_;
};

// The command line is wrong: exit code 2.
inline CliError usageError(const std::string& text) { return CliError(exitUsage, text); }
// Something failed while rendering: exit code 1.
inline CliError renderError(const std::string& text) { return CliError(exitFailure, text); }

}  // namespace quarn::cli
