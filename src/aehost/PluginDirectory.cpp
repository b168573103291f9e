#include "aehost/PluginDirectory.h"

#include <array>

#include "aehost/HostApp.h"
#include "common/Logging.h"
#include "common/Text.h"
#include "platform/os/PathSeparator.h"

namespace quarn {

namespace {

// UTF-16 into wide characters; a lone surrogate is kept as it stands.
std::wstring wideFromUtf16(const A_UTF16Char* text, std::size_t length) {
    std::wstring wide;
    wide.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const char32_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            wide.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
            ++i;
        } else {
            wide.push_back(static_cast<wchar_t>(unit));
        }
    }
    return wide;
}

// The characters before the first zero of a buffer that may hold none.
template <typename Char, std::size_t N>
std::size_t terminatedLength(const std::array<Char, N>& buffer) {
    std::size_t length = 0;
    while (length < N && buffer[length] != 0) ++length;
    return length;
}

std::wstring pluginFilePath(const PF_InData* inData) {
    // Zeroed, so that a host that writes nothing leaves an empty path, and read only up to the
    // buffer's end when the host leaves no terminator.
    if (isPremiere(inData)) {
        std::array<char, PF_MAX_PLATFORM_PATH> narrow{};
        inData->utils->get_platform_data(inData->effect_ref, PF_PlatData_EXE_FILE_PATH_DEPRECATED, narrow.data());
        const std::size_t length = terminatedLength(narrow);
        std::wstring path;
        for (std::size_t i = 0; i < length; ++i) path.push_back(static_cast<wchar_t>(static_cast<unsigned char>(narrow[i])));
        return path;
    }
    std::array<A_UTF16Char, PF_MAX_PLATFORM_PATH> wide{};
    inData->utils->get_platform_data(inData->effect_ref, PF_PlatData_EXE_FILE_PATH_W, wide.data());
    return wideFromUtf16(wide.data(), terminatedLength(wide));
}

}  // namespace

std::wstring pluginDirectory(const PF_InData* inData) {
    const std::wstring path = pluginFilePath(inData);
    logInfo("orig path {}", wideToNarrow(path.c_str()));
    const std::size_t cut = path.find_last_of(os::pathSeparator);
    return cut == std::wstring::npos ? path : path.substr(0, cut);
}

}  // namespace quarn
