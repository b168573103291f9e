#include "host/cli/WholeFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

#include "host/cli/CliError.h"
#include "host/cli/PathText.h"
#include "platform/os/RegularFile.h"

namespace quarn::cli {

namespace {

// As the kernel follows links in a path before it gives up.
constexpr int maxLinks = 40;

std::string reasonOf(int error) { return std::generic_category().message(error); }

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
    throw renderError(fmt::format("cannot write {}: {}", pathText(path), reason));
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash + 1);
}

// A name of its own in the target's folder, hidden, made from the target's name (cut short so
// that it stays within the longest name a folder takes).
std::string temporaryName(const std::string& target) {
    static std::atomic<unsigned> serial{0};
    const std::string folder = folderOf(target);
    const std::string name = target.substr(folder.size()).substr(0, 200);
    return fmt::format("{}.{}.velmora-{}-{}", folder, name, ::getpid(), serial++);
}

// The temporary file of one write, removed again unless it was renamed into place.
class Temporary {
public:
    Temporary(const std::string& path, const std::string& target, FileLayer& files)
        : path_(path), files_(files) {
        for (int attempt = 0; fd_ < 0; ++attempt) {
            name_ = temporaryName(target);
            fd_ = files_.open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                              0666);
            if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
                name_.clear();
                fail(path_, reasonOf(errno));
            }
        }
    }
    ~Temporary() {
        if (fd_ >= 0) files_.close(fd_);
        if (!name_.empty()) files_.remove(name_.c_str());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return fd_; }

    void write(const std::vector<unsigned char>& bytes) {
        const unsigned char* next = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            // One call writes at most a little under 2 GiB on Linux.
            const std::size_t chunk = std::min<std::size_t>(left, 1u << 30);
            const ssize_t written = files_.write(fd_, next, chunk);
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) fail(path_, reasonOf(errno));
            if (written == 0) fail(path_, reasonOf(EIO));
            next += written;
            left -= static_cast<std::size_t>(written);
        }
    }

    // To the disk and closed, so that every error of the writes is seen now: one the disk
    // reports only when the cached pages are written back (a failing device, a network file
    // system's quota) would otherwise come after the file was listed as written.
    void finish() {
        if (files_.flush(fd_) != 0) fail(path_, reasonOf(errno));
        const int fd = fd_;
        fd_ = -1;  // closed, or not to be closed again, whatever close says
        if (files_.close(fd) != 0) fail(path_, reasonOf(errno));
    }

    void renameTo(const std::string& target) {
        if (files_.rename(name_.c_str(), target.c_str()) != 0) fail(path_, reasonOf(errno));
        name_.clear();
    }

private:
    const std::string& path_;
    FileLayer& files_;
    std::string name_;
    int fd_ = -1;
};

// The user's name for it in the message, not its target's.
void refuseSpecialFile(const std::string& path, const std::string& target) {
    if (const auto kind = specialFileKind(target)) fail(path, "it is " + *kind);
}

}  // namespace

std::optional<std::string> specialFileKind(const std::string& path) {
    const os::PathKind kind = os::pathKindOf(path);
    // What cannot be looked at is left to the open, which gives the system's reason.
    if (kind == os::PathKind::regularFile || kind == os::PathKind::missing ||
        kind == os::PathKind::unreadable)
        return std::nullopt;
    return os::pathKindName(kind);
}

std::string linkTarget(const std::string& path) {
    std::string target = path;
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
        if (links == maxLinks) fail(path, reasonOf(ELOOP));
        // A size the file system reports too small (0 on some) gets a larger buffer.
        std::string link(std::max<std::size_t>(static_cast<std::size_t>(status.st_size), 255) + 1,
                         '\0');
        for (;;) {
            const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
            if (length < 0) fail(path, reasonOf(errno));
            if (static_cast<std::size_t>(length) < link.size()) {
                link.resize(static_cast<std::size_t>(length));
                break;
            }
            if (link.size() > (1u << 20)) fail(path, reasonOf(ENAMETOOLONG));
            link.resize(2 * link.size());
        }
        target = !link.empty() && link.front() == '/' ? link : folderOf(target) + link;
    }
}

void writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes,
                    FileLayer& files) {
    const std::string target = linkTarget(path);
    refuseSpecialFile(path, target);
    struct stat replaced {};
    const bool replacing = ::stat(target.c_str(), &replaced) == 0;
    Temporary temporary(path, target, files);
    // The file written over keeps its permissions, as when it was written in place (best
    // effort: the new file is whole either way).
    if (replacing) (void)::fchmod(temporary.fd(), replaced.st_mode & 07777);
    temporary.write(bytes);
    temporary.finish();
    // What was made at the name meanwhile is not replaced.
    refuseSpecialFile(path, target);
    temporary.renameTo(target);
}

void checkWritable(const std::string& path, FileLayer& files) {
    const std::string target = linkTarget(path);
    refuseSpecialFile(path, target);
    { const Temporary temporary(path, target, files); }
    // A file there must take writing, as when it was written in place; asked of the system, not
    // tried by opening it.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        fail(path, reasonOf(errno));
}

}  // namespace quarn::cli
