#include "CliProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quarn::cli::testing {

namespace {

std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string slurp(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& folder) {
    const auto out = folder / ".stdout";
    const auto err = folder / ".stderr";
    std::string command = "cd " + quoted(folder.string()) + " && " + quoted(program);
    for (const auto& arg : args) command += " " + quoted(arg);
    command += " >" + quoted(out.string()) + " 2>" + quoted(err.string()) + " </dev/null";
    const int status = std::system(command.c_str());
    ProcessResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = slurp(out);
    result.err = slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}

ProcessResult runVelmora(const std::vector<std::string>& args,
                         const std::filesystem::path& folder) {
    return runProgram(velmoraProgram(), args, folder);
}

ScratchDir::ScratchDir(const std::string& name)
    : path_(std::filesystem::temp_directory_path() /
            ("velmora-cli-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string velmoraProgram() { return VELMORA_CLI_PROGRAM; }
std::string probePlugin() { return VELMORA_CLI_PROBE_PLUGIN; }
#ifdef VELMORA_CLI_MODULE
std::string modulePath() { return VELMORA_CLI_MODULE; }
#else
std::string modulePath() { return {}; }
#endif

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace quarn::cli::testing
