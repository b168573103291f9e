/*
 * Picks the per-user folder from environment variables, the first non-empty one winning, and
 * returns it as a wide string. The folder is neither created nor checked for existence.
 */
#include "platform/os/UserFolder.h"

#include <cstdlib>

#include "platform/os/PathSeparator.h"
#include "platform/os/TextEncoding.h"

namespace quarn::os {

namespace {
// A variable set to an empty string counts as unset, so the search moves on.
const char* nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}
}  // namespace

std::optional<std::wstring> localAppDataFolder() {
    if (const char* local = nonEmptyEnv("LOCALAPPDATA")) return wideFromNarrow(local);
    if (const char* state = nonEmptyEnv("XDG_STATE_HOME")) return wideFromNarrow(state);
    if (const char* home = nonEmptyEnv("HOME")) {
        std::wstring folder = wideFromNarrow(home);
        folder += pathSeparator;
        folder += L".local";
        folder += pathSeparator;
        folder += L"state";
        return folder;
    }
    return std::nullopt;
}

}  // namespace quarn::os
