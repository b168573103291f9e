/*
 * Sorts a path by its stat result and opens it for reading only when it is a regular file. The
 * constructor does all the work in a fixed order: look at the path, open it, look at the
 * descriptor, take the size. Every way out before the end leaves descriptor_ at -1 with the reason
 * in kind_, so read() and the destructor need only test the descriptor.
 */
#include "platform/os/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quarn::os {

namespace {

PathKind kindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return PathKind::regularFile;
    if (S_ISDIR(mode)) return PathKind::folder;
    if (S_ISFIFO(mode)) return PathKind::namedPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return PathKind::device;
    if (S_ISSOCK(mode)) return PathKind::socket;
    return PathKind::unreadable;
}

// ENOTDIR counts as missing too: in a/b/c where b is a plain file, nothing can exist under that
// name.
PathKind kindOfError(int error) {
    return error == ENOENT || error == ENOTDIR ? PathKind::missing : PathKind::unreadable;
}

}  // namespace

const char* pathKindName(PathKind kind) {
    switch (kind) {
        case PathKind::regularFile:
            return "a regular file";
        case PathKind::missing:
            return "missing";
        case PathKind::folder:
            return "a folder";
        case PathKind::namedPipe:
            return "a named pipe";
        case PathKind::device:
            return "a device";
        case PathKind::socket:
            return "a socket";
        case PathKind::unreadable:
            // Leaves the switch for the return below, which also answers for a value outside the
            // enum.
            break;
    }
    return "unreadable";
}

PathKind pathKindOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return kindOfError(errno);
    return kindOfMode(status.st_mode);
}

ReadableFile::ReadableFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        error_ = errno;
        kind_ = kindOfError(error_);
        return;
    }
    kind_ = kindOfMode(status.st_mode);
    // error_ stays 0 here because the look itself succeeded; kind_ alone says why nothing was
    // opened.
    if (kind_ != PathKind::regularFile) return;
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor_ < 0) {
        error_ = errno;
        kind_ = kindOfError(error_);
        return;
    }
    // Refills status from the descriptor, so the kind and the size below both describe the file
    // that was really opened.
    if (::fstat(descriptor_, &status) != 0) {
        error_ = errno;
        kind_ = PathKind::unreadable;
    } else {
        kind_ = kindOfMode(status.st_mode);
    }
    if (kind_ != PathKind::regularFile) {
        ::close(descriptor_);
        descriptor_ = -1;
        return;
    }
    // O_NONBLOCK changes nothing for a regular file's reads; it is cleared all the same, so
    // that the descriptor reads as any other.
    const int flags = ::fcntl(descriptor_, F_GETFL);
    if (flags != -1) ::fcntl(descriptor_, F_SETFL, flags & ~O_NONBLOCK);
    size_ = static_cast<std::uint64_t>(status.st_size);
}

ReadableFile::~ReadableFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool ReadableFile::read(char* buffer, std::uint64_t count) {
    if (descriptor_ < 0) return false;
    while (count > 0) {
        // One read call takes at most SSIZE_MAX bytes, and Linux gives fewer than 2 GiB.
        const std::size_t chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, 1u << 30));
        const ssize_t got = ::read(descriptor_, buffer, chunk);
        // A signal came before any byte was read, so the same request is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        // Zero means the file ended before `count` bytes came. Bytes already read stay in the
        // buffer and the file position has moved, so a failed read cannot just be repeated.
        if (got <= 0) return false;
        buffer += got;
        count -= static_cast<std::uint64_t>(got);
    }
    return true;
}

}  // namespace quarn::os
