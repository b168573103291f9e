/*
 * Drives a loaded plug-in through one host session: global, params and sequence set-up in that
 * order, a first UI update, later updates on request, then set-down. The set-up commands and the
 * updates go through step(), which prints the plug-in's new messages after a success and moves
 * them into the thrown error after a failure. MessageEcho keeps one position in the host's message
 * list for both uses, so no message appears twice. finish() can be reached from the caller, from a
 * failed step and from the destructor, and a flag lets only the first call act.
 */
#include "host/cli/HostSession.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "host/cli/CliError.h"
#include "host/cli/HostCommands.h"
#include "host/cli/PathText.h"

namespace quarn::cli {

namespace {

// The format's number counts the bits of a whole pixel, four channels of `depth` bits: 16 gives
// ARGB64 and 32 gives ARGB128. Any other depth, 8 included, gets ARGB32.
PF_PixelFormat pixelFormatOf(int depth) {
    switch (depth) {
        case 16:
            return PF_PixelFormat_ARGB64;
        case 32:
            return PF_PixelFormat_ARGB128;
        default:
            return PF_PixelFormat_ARGB32;
    }
}

}  // namespace

std::unique_ptr<host::Host> loadPlugin(const std::string& path, HostKind app, int depth) {
    host::HostOptions hostOptions;
    hostOptions.app =
        app == HostKind::premiere ? host::HostApp::premiere : host::HostApp::afterEffects;
    hostOptions.pixelFormat = pixelFormatOf(depth);
    try {
        return host::Host::load(path, hostOptions);
    } catch (const std::exception& e) {
        // The loader's message names the module's path.
        throw renderError(fmt::format("cannot load the plug-in: {}", pathText(e.what())));
    }
}

// Looks ahead without moving shown_, so a later flush() or take() still finds the same messages.
// Messages the plug-in did not ask to display do not count.
bool MessageEcho::pending() const {
    const auto& messages = host_.messages();
    return std::any_of(messages.begin() + static_cast<std::ptrdiff_t>(shown_), messages.end(),
                       [](const host::HostMessage& m) { return m.displayed; });
}

// Moves past messages that are not displayed as well, so they are not looked at again.
void MessageEcho::flush() {
    const auto& messages = host_.messages();
    for (; shown_ < messages.size(); ++shown_) {
        if (messages[shown_].displayed)
            fmt::print(stream_, "{}: {}\n", build::pluginName, messages[shown_].text);
    }
    std::fflush(stream_);
}

// Advances the same position as flush(), so what it returns is not printed later. Texts are joined
// by one space, and empty ones are left out so that they add no stray space.
std::string MessageEcho::take() {
    std::string text;
    const auto& messages = host_.messages();
    for (; shown_ < messages.size(); ++shown_) {
        if (messages[shown_].displayed && !messages[shown_].text.empty())
            text += (text.empty() ? "" : " ") + messages[shown_].text;
    }
    return text;
}

std::string failureText(const std::string& said, PF_Cmd cmd, PF_Err err) {
    const std::string code = fmt::format("{} failed with {}", commandName(cmd), describeCode(err));
    return said.empty() ? code : fmt::format("{} ({})", said, code);
}

// When a step throws here the destructor does not run, because the object was never fully
// constructed. That is why step() calls finish() itself before it throws.
Session::Session(host::Host& host, MessageEcho& echo, std::FILE* stream)
    : host_(host), echo_(echo), stream_(stream) {
    step(PF_Cmd_GLOBAL_SETUP, [&] { return host_.globalSetup(); });
    step(PF_Cmd_PARAMS_SETUP, [&] { return host_.paramsSetup(); });
    step(PF_Cmd_SEQUENCE_SETUP, [&] { return host_.sequenceSetup(); });
    updateParamsUI();
}

// Destructors are noexcept by default, so an exception that left this one would end the program.
Session::~Session() {
    try {
        finish();
    } catch (...) {
        // Already leaving with the failure that matters.
    }
}

void Session::updateParamsUI() {
    step(PF_Cmd_UPDATE_PARAMS_UI, [&] { return host_.updateParamsUI(); });
}

void Session::finish() {
    if (finished_) return;
    // Set before the set-down begins: if endSession() throws, the destructor's call returns at
    // once instead of ending the session a second time.
    finished_ = true;
    host_.endSession();
    echo_.flush();
    // The plug-in's manners towards its host: worth knowing, not a failed render. A rule
    // broken again and again (once per parameter, once per frame) is one line with a count.
    std::vector<std::pair<std::string, int>> lines;
    for (const auto& breach : host_.breaches().all()) {
        // The whole text is the key, so breaches are counted together only when kind, command and
        // detail all agree. The vector keeps the order of first appearance; a line seen three
        // times ends in " (3 times)".
        std::string line = fmt::format("{} in {}: {}", host::breachName(breach.kind),
                                       commandName(breach.command), breach.detail);
        const auto same = std::find_if(lines.begin(), lines.end(),
                                       [&](const auto& seen) { return seen.first == line; });
        if (same == lines.end())
            lines.emplace_back(std::move(line), 1);
        else
            ++same->second;
    }
    for (const auto& [line, times] : lines) {
        fmt::print(stream_, "velmora: warning: the plug-in broke a host rule: {}{}\n", line,
                   times > 1 ? fmt::format(" ({} times)", times) : std::string());
    }
}

template <typename Command>
void Session::step(PF_Cmd cmd, Command command) {
    const PF_Err err = command();
    if (err != PF_Err_NONE) {
        // Has to come before finish(), whose flush() would print these messages as lines of their
        // own and leave none for the error.
        const std::string said = echo_.take();
        finish();
        throw renderError(failureText(said, cmd, err));
    }
    echo_.flush();
}

}  // namespace quarn::cli
