#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quarn::cli::testing {

struct ProcessResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs the velmora program with these arguments in `folder` (its working folder).
ProcessResult runVelmora(const std::vector<std::string>& args, const std::filesystem::path& folder);
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& folder);
// The same with settings of the environment ("NAME=VALUE"), stopped after `seconds`: a run
// that hangs then ends with exit code 124.
ProcessResult runVelmoraWithin(int seconds, const std::vector<std::string>& args,
                               const std::filesystem::path& folder,
                               const std::vector<std::string>& environment = {});
inline constexpr int timedOut = 124;

// A fresh folder for one test, removed with the object.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The program and the plug-ins the tests drive; the module's path is empty in a build without
// the Velmora module.
std::string velmoraProgram();
std::string probePlugin();
std::string modulePath();
// `velmora render` with the probe plug-in and these options.
std::vector<std::string> withProbe(std::vector<std::string> args);

// The names in a folder, sorted; a file's bytes.
std::vector<std::string> namesIn(const std::filesystem::path& folder);
std::string bytesOf(const std::filesystem::path& path);

bool contains(const std::string& text, const std::string& part);

// Tests of the program with the real module and its stand-in models.
class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (modulePath().empty()) GTEST_SKIP() << "this build has no Velmora module";
    }
};

}  // namespace quarn::cli::testing
