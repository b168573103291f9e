/*
 * Finds the plug-in module to load and tells whether a path names the build's own one. A requested
 * path is used as given; an empty one selects the default beside the program's folder. Both cases
 * need a regular file there, otherwise a render error is thrown.
 */
#include "host/cli/PluginLocation.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "BuildSettings.h"
#include "host/cli/CliError.h"
#include "host/cli/PathText.h"

namespace quarn::cli {

namespace {

std::string moduleFileName() { return std::string(build::pluginName) + ".quarnplugin"; }

std::filesystem::path defaultPlugin() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the current folder stands in for the program's folder.
    const auto binFolder = error ? std::filesystem::current_path(error) : program.parent_path();
    // A program at /a/bin/velmora leads to the folder /a/plugin.
    return (binFolder.parent_path() / "plugin" / moduleFileName()).lexically_normal();
}

}  // namespace

std::string locatePlugin(const std::string& requested) {
    const bool given = !requested.empty();
    const auto path = given ? std::filesystem::path(requested) : defaultPlugin();
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path.string();
    if (given) throw renderError(fmt::format("no plug-in module at {}", pathText(path.string())));
    throw renderError(
        fmt::format("no plug-in module at {}: build it with `cmake --build <build folder> --target "
                    "velmora_module "
                    "velmora_models`, or name one with --plugin PATH",
                    pathText(path.string())));
}

bool isBuildPlugin(const std::string& path) {
    // Compares the file name alone, so a copy in another folder counts too.
    return std::filesystem::path(path).filename() == moduleFileName();
}

}  // namespace quarn::cli
