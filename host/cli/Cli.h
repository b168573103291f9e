#pragma once
#include <string>
#include <vector>

namespace quarn::cli {

// The whole program: parses the arguments after the program name, runs the command and
// returns the exit code. Failures are printed as "velmora: error: <reason>" on standard error.
int runCli(const std::vector<std::string>& args);

}  // namespace quarn::cli
