/*
 * Forwards each file operation to the matching system call, leaving the result and errno to the
 * caller.
 */
#include "host/cli/FileLayer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace quarn::cli {

int FileLayer::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

ssize_t FileLayer::write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int FileLayer::flush(int fd) { return ::fsync(fd); }

int FileLayer::close(int fd) { return ::close(fd); }

int FileLayer::rename(const char* from, const char* to) { return std::rename(from, to); }

int FileLayer::remove(const char* path) { return ::unlink(path); }

// Made at the first call and shared by every caller; the language makes that first construction
// thread-safe.
FileLayer& systemFiles() {
    static FileLayer files;
    return files;
}

}  // namespace quarn::cli
