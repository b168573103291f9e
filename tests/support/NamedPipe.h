#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>

namespace quarn::testing {

// A named pipe that nothing writes to, made where a file is expected: opening it for reading
// waits for a writer, as a user's stray pipe holds a program that opens it.
class NamedPipe {
public:
    explicit NamedPipe(std::filesystem::path path) : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0600) != 0)
            throw std::runtime_error("cannot make the named pipe " + path_.string());
    }
    ~NamedPipe() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Runs `work` on a thread of its own; true when it ended within `limit`. Work that waits on
    // the pipe past the limit is released by opening the pipe for writing, so that a test of a
    // fault fails instead of hanging.
    bool endsWithin(std::chrono::seconds limit, const std::function<void()>& work) const {
        auto done = std::async(std::launch::async, work);
        if (done.wait_for(limit) == std::future_status::ready) {
            done.get();
            return true;
        }
        const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        done.wait();
        return false;
    }

private:
    std::filesystem::path path_;
};

}  // namespace quarn::testing
