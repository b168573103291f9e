#pragma once
#include <optional>
#include <string>

namespace quarn::os {

// The per-user local folder: LOCALAPPDATA when it is set, otherwise this platform's own
// per-user state folder ($XDG_STATE_HOME, else ~/.local/state). None when neither is known.
std::optional<std::wstring> localAppDataFolder();

}  // namespace quarn::os
