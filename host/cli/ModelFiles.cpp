#include "host/cli/ModelFiles.h"

#include <fmt/format.h>

#include <filesystem>
#include <iterator>
#include <system_error>

#include "BuildSettings.h"
#include "ModelKeys.h"

namespace quarn::cli {

std::string missingModelFiles(const std::string& pluginPath) {
    const std::filesystem::path module(pluginPath);
    if (module.filename() != std::string(build::pluginName) + ".quarnplugin") return {};
    const std::filesystem::path folder = std::filesystem::absolute(module).parent_path();
    const char* const keys[] = {
        build::keyBg128, build::keyBg256, build::keyBg512,   build::keyRsda, build::keyEncdec,
        build::keyIf,    build::keyClTo,  build::keyClVtb32, build::keyLaf,  build::keyDis};
    std::string missing;
    std::size_t count = 0;
    for (const char* key : keys) {
        const std::string file = std::string(key) + ".bin";
        std::error_code error;
        if (std::filesystem::is_regular_file(folder / file, error)) continue;
        missing += (missing.empty() ? "" : ", ") + file;
        ++count;
    }
    if (count == 0) return {};
    if (count == std::size(keys))
        return fmt::format("none of the {} model files (<key>.bin) is in {}", count,
                           folder.string());
    return fmt::format("model file{} missing from {}: {}", count == 1 ? "" : "s", folder.string(),
                       missing);
}

}  // namespace quarn::cli
