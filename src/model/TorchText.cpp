/*
 * Finds a torchtext library, loads it into the process and remembers the outcome. loadTorchText
 * guards loadOnce, which gathers the candidate paths, the configured one before the one beside
 * this code, and stops at the first that dlopen accepts.
 */
#include "model/TorchText.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "common/Logging.h"

#ifndef VELMORA_TORCHTEXT_LIBRARY
#define VELMORA_TORCHTEXT_LIBRARY ""
#endif

namespace quarn {

namespace {

constexpr const char* besideModuleName = "libtorchtext.so";

// The folder of the shared object (module or program) that holds this code.
std::filesystem::path ownFolder() {
    // dladdr maps the address of a function in this code back to the file it was loaded from. If
    // that fails, the empty path makes loadOnce leave this candidate out.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&loadTorchText), &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code error;
    const auto path = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::filesystem::path(info.dli_fname).parent_path() : path.parent_path();
}

bool loadOnce() {
    std::vector<std::filesystem::path> candidates;
    if (std::string(VELMORA_TORCHTEXT_LIBRARY).size() > 0) candidates.emplace_back(VELMORA_TORCHTEXT_LIBRARY);
    const auto folder = ownFolder();
    if (!folder.empty()) candidates.push_back(folder / besideModuleName);

    for (const auto& candidate : candidates) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(candidate, error)) continue;
        // Global, so that its operators and classes are visible to the TorchScript loader.
        if (dlopen(candidate.c_str(), RTLD_NOW | RTLD_GLOBAL) != nullptr) {
            // The handle is not kept, so nothing here unloads the library again.
            logInfo("loaded torchtext from {}", candidate.string());
            return true;
        }
        // dlerror clears its message when read, so it is called once and the result kept. The next
        // candidate is then tried.
        const char* reason = dlerror();
        logWarn("cannot load torchtext from {}: {}", candidate.string(), reason != nullptr ? reason : "");
    }
    logDebug("no torchtext library, models that use its classes cannot be loaded");
    return false;
}

}  // namespace

bool loadTorchText() {
    static std::once_flag once;
    static bool loaded = false;
    // Concurrent first callers wait here until the attempt ends. A failed attempt counts too:
    // later calls return false without searching again.
    std::call_once(once, [] { loaded = loadOnce(); });
    return loaded;
}

}  // namespace quarn
