#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "host/cli/RenderOptions.h"
#include "host/session/Host.h"

namespace quarn::cli {

// The plug-in module in the stand-in host as the given host app, its worlds of `depth` bits.
// Throws a render error when it cannot be loaded.
std::unique_ptr<host::Host> loadPlugin(const std::string& path, HostKind app, int depth);

// Shows what the plug-in asked the host to show, once, as it comes.
class MessageEcho {
public:
    MessageEcho(const host::Host& host, std::FILE* stream) : host_(host), stream_(stream) {}
    bool pending() const;
    void flush();
    // The messages to show that came since the last flush, for the error of a failed command
    // rather than lines of their own; empty when there are none.
    std::string take();

private:
    const host::Host& host_;
    std::FILE* stream_;
    std::size_t shown_ = 0;
};

// The error of a failed command: what the plug-in said about it first, then the host's code
// ("Model file was not found. ... (Smart Render failed with code 516 (...))").
std::string failureText(const std::string& said, PF_Cmd cmd, PF_Err err);

// One host session: set up on construction, set down by finish() or, when a failure leaves
// early, by the destructor, so that the plug-in always sees the end of what it began.
class Session {
public:
    Session(host::Host& host, MessageEcho& echo, std::FILE* stream);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Update Params UI, after values were set; throws a render error when it fails.
    void updateParamsUI();
    // Set-down; the host rules the plug-in broke are warnings.
    void finish();

private:
    template <typename Command>
    void step(PF_Cmd cmd, Command command);

    host::Host& host_;
    MessageEcho& echo_;
    std::FILE* stream_;
    bool finished_ = false;
};

}  // namespace quarn::cli
