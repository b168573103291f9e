/*
 * Turns one block of bytes into a model file in a per-process temporary folder, sets up a model
 * from it and folds the result into one of three outcomes. Every load writes the same file name in
 * that folder, so loads within one process must not overlap.
 */
#include "ModelLoadTarget.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "common/Exceptions.h"
#include "common/Logging.h"
#include "model/ModelDefinition.h"
#include "model/QuarnModel.h"
#include "platform/os/TextEncoding.h"

namespace quarn::fuzz {

namespace {

// One folder per process: replays and fuzzer jobs may run side by side.
struct WorkFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("velmora-fuzz-" + std::to_string(::getpid()));
    WorkFolder() { std::filesystem::create_directories(path); }
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::filesystem::path& workFolder() {
    // Made on the first call and removed at normal exit. A child forked by the replay inherits it
    // and leaves through _exit, which skips this destructor, so the parent's folder stays.
    static const WorkFolder folder;
    return folder.path;
}

}  // namespace

void prepare() {
    setLogLevels(logLevelCritical);
    workFolder();
}

LoadOutcome loadModelFile(const std::uint8_t* data, std::size_t size, const std::string& digest) {
    const std::filesystem::path file = workFolder() / "model.bin";
    {
        // The inner block closes the stream, so the bytes are flushed before the loader opens the
        // file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Unscrambled, so that every byte of the input is a byte of the archive the loader reads.
    auto definition = std::make_shared<QuarnModel::ModelDefinitionFromFile>(
        os::wideFromNarrow(workFolder().string()), "model.bin", "fuzzed", false, true,
        "0123456789abcdef0123456789abcdef", 1, true, true, true, false, digest);
    QuarnModel model(definition);
    try {
        model.setup();
    } catch (const MessageToUserException&) {
        return LoadOutcome::refused;
    } catch (const std::exception&) {
        return LoadOutcome::failed;
    }
    model.unload();
    return LoadOutcome::loaded;
}

}  // namespace quarn::fuzz
