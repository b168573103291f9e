#pragma once
#include <optional>
#include <string>
#include <vector>

#include "host/cli/FileLayer.h"

namespace quarn::cli {

// What stands at a name, links followed, when it is something no file can be written over:
// "a folder", "a named pipe", "a device" or "a socket". Nothing for a regular file or a name
// that is free. Never opens it.
std::optional<std::string> specialFileKind(const std::string& path);

// The file a name writes to: the name itself, or the end of its chain of symbolic links (a
// relative link read from its own folder), which need not exist yet.
std::string linkTarget(const std::string& path);

// Writes `bytes` as the file `path`, whole or not at all: into a new temporary file beside its
// target (the same folder, so the same file system), every write, the flush to the disk and the
// close checked, then renamed over the target. A symbolic link stays and its target is
// written; a file written over keeps its permissions. On failure the temporary is removed,
// what stood at the name is as it was, and a render error "cannot write PATH: REASON" (the
// system's reason) is thrown.
void writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes,
                    FileLayer& files = systemFiles());

// Throws as writeWholeFile would where the file cannot be made at all: no temporary can be
// made beside the target, or the target exists and may not be written. Opens nothing but a
// temporary of its own, so it blocks on nothing, and changes nothing.
void checkWritable(const std::string& path, FileLayer& files = systemFiles());

}  // namespace quarn::cli
