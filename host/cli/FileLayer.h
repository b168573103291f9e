#pragma once
#include <sys/types.h>

#include <cstddef>

namespace quarn::cli {

// The system calls an output file is made with, each as POSIX has it: -1 and errno on failure
// (write: the count written, or -1). The renderer writes through the system's own; a test puts
// a layer in its place that fails a chosen call as a full or broken disk does.
class FileLayer {
public:
    virtual ~FileLayer() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int flush(int fd);  // to the disk: fsync
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int remove(const char* path);
};

// The system's own calls.
FileLayer& systemFiles();

}  // namespace quarn::cli
