/*
 * Points descriptors 1 and 2 elsewhere while the object lives and keeps duplicates of the
 * originals for the program's own output. The destructor puts the originals back. If a descriptor
 * or stream cannot be had, nothing is redirected and out() and err() stay stdout and stderr.
 */
#include "host/cli/PluginConsole.h"

#include <fcntl.h>
#include <unistd.h>

namespace quarn::cli {

PluginConsole::PluginConsole(bool showPluginOutput) {
    // Text buffered before the switch must leave now, or it would follow the descriptor to the
    // sink.
    std::fflush(stdout);
    std::fflush(stderr);
    const int sink =
        showPluginOutput ? ::dup(STDERR_FILENO) : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    savedOut_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    savedErr_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    std::FILE* out = savedOut_ >= 0 ? ::fdopen(savedOut_, "w") : nullptr;
    std::FILE* err = savedErr_ >= 0 ? ::fdopen(savedErr_, "w") : nullptr;
    if (sink < 0 || !out || !err) {
        // Without spare descriptors everything keeps going to the usual streams.
        if (out) {
            std::fclose(out);
        } else if (savedOut_ >= 0) {
            ::close(savedOut_);
        }
        if (err) {
            std::fclose(err);
        } else if (savedErr_ >= 0) {
            ::close(savedErr_);
        }
        if (sink >= 0) ::close(sink);
        // The value -1 tells the destructor that there is nothing to restore.
        savedOut_ = savedErr_ = -1;
        return;
    }
    std::setvbuf(err, nullptr, _IONBF, 0);
    out_ = out;
    err_ = err;
    ::dup2(sink, STDOUT_FILENO);
    if (!showPluginOutput) ::dup2(sink, STDERR_FILENO);
    ::close(sink);
}

PluginConsole::~PluginConsole() {
    if (savedOut_ < 0) return;
    // Flushed before the descriptors are restored, so that the plug-in's buffered text still goes
    // to the sink.
    std::fflush(stdout);
    std::fflush(stderr);
    std::fflush(out_);
    ::dup2(savedOut_, STDOUT_FILENO);
    ::dup2(savedErr_, STDERR_FILENO);
    std::fclose(out_);
    std::fclose(err_);
}

}  // namespace quarn::cli
