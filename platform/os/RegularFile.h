#pragma once
#include <cstdint>
#include <string>

namespace quarn::os {

// What a path names (links followed), as far as reading it as a file goes.
enum class PathKind { regularFile, missing, folder, namedPipe, device, socket, unreadable };

// The kind as a message names it: "a regular file", "missing", "a folder", "a named pipe",
// "a device", "a socket", "unreadable".
const char* pathKindName(PathKind kind);

// The kind of a path from its status alone: nothing is opened, so nothing waits.
PathKind pathKindOf(const std::string& path);

// A regular file open for reading, or why not. Opening a named pipe waits for a writer and
// opening a device can act on it, so the path is looked at before it is opened, opened without
// blocking in case something else took its place meanwhile, and looked at again on the open
// descriptor; only a regular file stays open.
class ReadableFile {
public:
    explicit ReadableFile(const std::string& path);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    PathKind kind() const { return kind_; }
    // The system's error number of a look or an open that failed (a missing or unreadable
    // path), 0 otherwise.
    int error() const { return error_; }
    // The size the open file had when it was opened.
    std::uint64_t size() const { return size_; }
    // Reads `count` bytes from where the last read ended, over as many reads as the system
    // takes; false when the file ends first or a read fails.
    bool read(char* buffer, std::uint64_t count);

private:
    int descriptor_ = -1;
    PathKind kind_ = PathKind::missing;
    int error_ = 0;
    std::uint64_t size_ = 0;
};

}  // namespace quarn::os
