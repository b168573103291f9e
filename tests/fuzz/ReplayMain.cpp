// Replays model archives through the model load. A pass is any file that does not crash it.
//
// usage: model_file_replay [--digest HEX] [--isolate] PATH...
//   PATH     a file, or a folder whose files are replayed in name order
//   --digest check every file against this digest before parsing (otherwise: unchecked)
//   --isolate replay each file in a child process, so that one crash is reported by name and
//            the replay goes on (for hunting crashers in a large set of mutants)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ModelLoadTarget.h"

namespace fs = std::filesystem;
using quarn::fuzz::LoadOutcome;

namespace {

std::vector<fs::path> filesOf(const std::vector<std::string>& paths) {
    std::vector<fs::path> files;
    for (const auto& path : paths) {
        if (!fs::is_directory(path)) {
            files.emplace_back(path);
            continue;
        }
        std::vector<fs::path> inFolder;
        for (const auto& entry : fs::directory_iterator(path))
            if (entry.is_regular_file()) inFolder.push_back(entry.path());
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

LoadOutcome replay(const fs::path& file, const std::string& digest) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return quarn::fuzz::loadModelFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), digest);
}

// A child exits with 40 plus its outcome: unlike 0 and 1, a sanitizer's report never ends so.
constexpr int outcomeExit = 40;
constexpr int crashed = 3;  // after the outcomes' numbers

// The outcome's number, or `crashed` with the signal or the unexpected exit in `how`.
int replayInChild(const fs::path& file, const std::string& digest, std::string& how) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) _exit(outcomeExit + static_cast<int>(replay(file, digest)));
    int status = 0;
    waitpid(child, &status, 0);
    const int outcome = WIFEXITED(status) ? WEXITSTATUS(status) - outcomeExit : -1;
    if (outcome >= 0 && outcome < crashed) return outcome;
    how = WIFSIGNALED(status) ? std::string("signal ") + strsignal(WTERMSIG(status))
                              : "exit " + std::to_string(WEXITSTATUS(status));
    return crashed;
}

}  // namespace

int main(int argc, char** argv) {
    std::string digest;
    bool isolate = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--digest" && i + 1 < argc) {
            digest = argv[++i];
        } else if (arg == "--isolate") {
            isolate = true;
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.empty()) {
        std::fprintf(stderr, "usage: model_file_replay [--digest HEX] [--isolate] PATH...\n");
        return 2;
    }
    quarn::fuzz::prepare();
    int counts[crashed + 1] = {0, 0, 0, 0};
    for (const auto& file : filesOf(paths)) {
        if (!isolate) {
            ++counts[static_cast<int>(replay(file, digest))];
            continue;
        }
        std::string how;
        const int outcome = replayInChild(file, digest, how);
        ++counts[outcome];
        if (outcome == crashed) std::printf("crashed: %s (%s)\n", file.c_str(), how.c_str());
    }
    std::printf("replayed %d files: %d loaded, %d refused, %d failed otherwise, %d crashed\n",
                counts[0] + counts[1] + counts[2] + counts[3], counts[0], counts[1], counts[2], counts[crashed]);
    return counts[crashed] == 0 ? 0 : 1;
}
