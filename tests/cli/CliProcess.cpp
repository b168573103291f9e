/*
 * Runs a program through the shell and hands back its exit code and both output streams as text.
 * The public run functions all end in runCommand, which sends the streams to two files in the
 * test's folder, reads them and removes them again. ScratchDir supplies that folder, and withProbe
 * puts the arguments in front that make the program load the probe plug-in.
 */
#include "CliProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace quarn::cli::testing {

namespace {

// Nothing is special to the shell inside single quotes except the quote itself, which is closed,
// escaped and reopened: it's becomes 'it'\''s'. An empty argument becomes '' and so is not lost.
std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that cannot be opened gives an empty string.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the command line that `launcher` begins (empty, or a program that runs the rest).
ProcessResult runCommand(const std::string& launcher, const std::string& program,
                         const std::vector<std::string>& args,
                         const std::filesystem::path& folder) {
    // The names are fixed, so two runs must not share a folder at the same time.
    const auto out = folder / ".stdout";
    const auto err = folder / ".stderr";
    std::string command = "cd " + quoted(folder.string()) + " && " + launcher + quoted(program);
    for (const auto& arg : args) command += " " + quoted(arg);
    // With /dev/null as its input, a program that reads gets end of file instead of waiting.
    command += " >" + quoted(out.string()) + " 2>" + quoted(err.string()) + " </dev/null";
    const int status = std::system(command.c_str());
    ProcessResult result;
    // -1 means that the shell did not exit normally or could not be started.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = slurp(out);
    result.err = slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}

}  // namespace

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& folder) {
    return runCommand("", program, args, folder);
}

ProcessResult runVelmora(const std::vector<std::string>& args,
                         const std::filesystem::path& folder) {
    return runProgram(velmoraProgram(), args, folder);
}

ProcessResult runVelmoraWithin(int seconds, const std::vector<std::string>& args,
                               const std::filesystem::path& folder,
                               const std::vector<std::string>& environment) {
    std::string launcher = "env";
    for (const auto& setting : environment) launcher += " " + quoted(setting);
    // timeout first asks the program to end and kills it five seconds later if it is still
    // running.
    launcher += " timeout -k 5 " + std::to_string(seconds) + " ";
    return runCommand(launcher, velmoraProgram(), args, folder);
}

ScratchDir::ScratchDir(const std::string& name)
    : path_(std::filesystem::temp_directory_path() /
            ("velmora-cli-" + name + "-" + std::to_string(::getpid()))) {
    // The process id keeps parallel test processes apart, but ids are reused, so leftovers are
    // cleared first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    // The overload with an error code is used because an exception leaving a destructor would end
    // the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string velmoraProgram() { return VELMORA_CLI_PROGRAM; }
std::string probePlugin() { return VELMORA_CLI_PROBE_PLUGIN; }

std::vector<std::string> withProbe(std::vector<std::string> args) {
    args.insert(args.begin(), {"render", "--plugin", probePlugin()});
    return args;
}
#ifdef VELMORA_CLI_MODULE
std::string modulePath() { return VELMORA_CLI_MODULE; }
#else
std::string modulePath() { return {}; }
#endif

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives the names in no particular order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace quarn::cli::testing
