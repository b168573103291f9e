/*
 * Turns the argument list into one command, runs it and maps the outcome to an exit code.
 * parseArguments yields a variant: help and version are answered here, the other two kinds go to
 * runParams or runRender. Exceptions derived from std::exception, and others too, end here as one
 * error line.
 */
#include "host/cli/Cli.h"

#include <fmt/format.h>

#include <cstdio>
#include <exception>

#include "BuildSettings.h"
#include "host/cli/ArgumentParser.h"
#include "host/cli/CliError.h"
#include "host/cli/HelpText.h"
#include "host/cli/ParamsListing.h"
#include "host/cli/RenderJob.h"

namespace quarn::cli {

int runCli(const std::vector<std::string>& args) {
    try {
        const Command command = parseArguments(args);
        if (std::holds_alternative<HelpRequest>(command)) {
            fmt::print("{}", helpText());
            return exitSuccess;
        }
        if (std::holds_alternative<VersionRequest>(command)) {
            fmt::print("velmora {}.{}.{}\n", build::versionMajor, build::versionMinor,
                       build::versionPatch);
            return exitSuccess;
        }
        if (const auto* params = std::get_if<ParamsOptions>(&command)) return runParams(*params);
        // Only RenderOptions is left by now; std::get would throw for another alternative.
        return runRender(std::get<RenderOptions>(command));
    } catch (const CliError& e) {
        // Buffered standard output goes out first, so that it precedes the error where both
        // streams share a target.
        std::fflush(stdout);
        fmt::print(stderr, "velmora: error: {}\n", e.what());
        return e.exitCode();
    } catch (const std::exception& e) {
        std::fflush(stdout);
        fmt::print(stderr, "velmora: error: {}\n", e.what());
        return exitFailure;
    } catch (...) {
        // A module can throw what is no std::exception; that must not end in std::terminate.
        std::fflush(stdout);
        fmt::print(stderr, "velmora: error: the render failed with an unknown exception\n");
        return exitFailure;
    }
}

}  // namespace quarn::cli
