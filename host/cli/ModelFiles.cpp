/*
 * Explains which model files beside the plug-in are missing or unusable, as one line of text that
 * is empty when there is nothing to report. Missing files are gathered into one list, while a file
 * that is present but unusable gets a clause with its own reason.
 */
#include "host/cli/ModelFiles.h"

#include <fmt/format.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <vector>

#include "BuildSettings.h"
#include "ModelKeys.h"
#include "host/cli/PathText.h"
#include "host/cli/PluginLocation.h"
#include "platform/os/RegularFile.h"

namespace quarn::cli {

namespace {

// Why the plug-in cannot read a model file that is there, or empty when it can.
std::string unreadableReason(const std::string& path) {
    // The caller has already sorted out missing files, so the default branch is left with paths
    // that exist but are something else, such as a folder.
    const os::ReadableFile file(path);
    switch (file.kind()) {
        case os::PathKind::regularFile:
            // A file of exactly the largest size is still accepted.
            if (file.size() <= build::largestModelFile) return {};
            // The shift by 30 turns bytes into whole GiB, dropping any fraction.
            return fmt::format("is {} bytes, more than the {} GiB a model file may have",
                               file.size(), build::largestModelFile >> 30);
        case os::PathKind::unreadable:
            return fmt::format("cannot be read: {}", std::strerror(file.error()));
        default:
            return fmt::format("is {}, not a regular file", os::pathKindName(file.kind()));
    }
}

}  // namespace

std::string modelFilesNote(const std::string& pluginPath) {
    const std::filesystem::path module(pluginPath);
    // The expected files are known only for this build's own plug-in, so another module gets no
    // note.
    if (!isBuildPlugin(pluginPath)) return {};
    // Made absolute first because the parent of a bare file name is an empty path.
    const std::filesystem::path folder = std::filesystem::absolute(module).parent_path();
    const char* const keys[] = {
        build::keyBg128, build::keyBg256, build::keyBg512,   build::keyRsda, build::keyEncdec,
        build::keyIf,    build::keyClTo,  build::keyClVtb32, build::keyLaf,  build::keyDis};
    std::string missing;
    std::size_t missingCount = 0;
    std::vector<std::string> others;
    for (const char* key : keys) {
        const std::string file = std::string(key) + ".bin";
        const std::string path = (folder / file).string();
        if (os::pathKindOf(path) == os::PathKind::missing) {
            missing += (missing.empty() ? "" : ", ") + file;
            ++missingCount;
        } else if (const std::string reason = unreadableReason(path); !reason.empty()) {
            others.push_back(
                fmt::format("model file {} in {} {}", file, pathText(folder.string()), reason));
        }
    }
    std::string note;
    // When every file is missing, the count says it in place of the full list. With two missing,
    // the note reads "model files missing from <folder>: a.bin, b.bin".
    if (missingCount == std::size(keys))
        note = fmt::format("none of the {} model files (<key>.bin) is in {}", missingCount,
                           pathText(folder.string()));
    else if (missingCount > 0)
        note = fmt::format("model file{} missing from {}: {}", missingCount == 1 ? "" : "s",
                           pathText(folder.string()), missing);
    // Clauses are joined by "; ", and the first one stands alone when no file was missing.
    for (const std::string& other : others) note += (note.empty() ? "" : "; ") + other;
    return note;
}

}  // namespace quarn::cli
