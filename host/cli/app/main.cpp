/*
 * Passes the arguments after the program name to runCli.
 */
#include <string>
#include <vector>

#include "host/cli/Cli.h"

int main(int argc, char** argv) {
    return quarn::cli::runCli(std::vector<std::string>(argv + 1, argv + argc));
}
