// What a session leaves behind once the host has unloaded the module.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "E2eSupport.h"

namespace quarn::e2e {
namespace {

namespace fs = std::filesystem;

// The process's open files whose path is `file`.
int openFilesOf(const fs::path& file) {
    int count = 0;
    for (const auto& link : fs::directory_iterator("/proc/self/fd")) {
        // With an error code, a link that can't be read gives an empty path, which doesn't match,
        // instead of throwing in the middle of the count.
        std::error_code ignored;
        if (fs::read_symlink(link.path(), ignored) == file) ++count;
    }
    return count;
}

bool moduleMapped() {
    std::ifstream maps("/proc/self/maps");
    // Only the file name is compared, so the module is found whatever folder it was mapped from.
    const std::string module = fs::path(VELMORA_MODULE_FILE).filename().string();
    for (std::string line; std::getline(maps, line);)
        if (line.find(module) != std::string::npos) return true;
    return false;
}

TEST(ModuleUnload, ThreeLoadUnloadCyclesLeaveNoLogFileOpen) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path appData = fs::temp_directory_path() / ("velmora-unload-" + std::to_string(::getpid()));
    setenv("LOCALAPPDATA", appData.c_str(), 1);
    const fs::path logFile = appData / "quarn-plugins" / "Velmora" / "logfile.txt";
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        {
            // The inner scope destroys the host before the checks below it, which need the module
            // to be unmapped and its log closed.
            auto h = loadedHost(32, 32);
            ASSERT_EQ(h->beginSession(), PF_Err_NONE);
            EXPECT_EQ(openFilesOf(logFile), 1);
            EXPECT_EQ(h->endSession(), PF_Err_NONE);
        }
        ASSERT_FALSE(moduleMapped()) << "the module stayed loaded; its unload is not what is tested here";
        EXPECT_EQ(openFilesOf(logFile), 0);
    }
    unsetenv("LOCALAPPDATA");
    fs::remove_all(appData);
}

}  // namespace
}  // namespace quarn::e2e
