#include "host/cli/Cli.h"

#include <fmt/format.h>

#include <cstdio>
#include <exception>

#include "host/cli/ArgumentParser.h"
#include "host/cli/CliError.h"
#include "host/cli/HelpText.h"
#include "host/cli/RenderJob.h"

namespace quarn::cli {

int runCli(const std::vector<std::string>& args) {
    try {
        const Command command = parseArguments(args);
        if (std::holds_alternative<HelpRequest>(command)) {
            fmt::print("{}", helpText());
            return exitSuccess;
        }
        return runRender(std::get<RenderOptions>(command));
    } catch (const CliError& e) {
        std::fflush(stdout);
        fmt::print(stderr, "velmora: error: {}\n", e.what());
        return e.exitCode();
    } catch (const std::exception& e) {
        std::fflush(stdout);
        fmt::print(stderr, "velmora: error: {}\n", e.what());
        return exitFailure;
    }
}

}  // namespace quarn::cli
