// in_data's utility callbacks: world copy, platform data, ANSI text.
#include <algorithm>
#include <cstring>

#include "host/api/AnsiText.h"
#include "host/api/CallbackGuard.h"
#include "host/api/ServedCalls.h"
#include "host/api/Utf16.h"

namespace quarn::host {

namespace {

// Copies the common top left area: a 100 by 50 source and an 80 by 60 destination share 80 by 50
// pixels, and the rest of the destination is left alone.
void copyPixels(const HostWorld& src, HostWorld& dst) {
    const A_long width = std::min(src.width(), dst.width());
    const A_long height = std::min(src.height(), dst.height());
    if (src.format() == dst.format()) {
        // Equal formats are copied row by row, because the two worlds may have different rowbytes;
        // only pixel bytes are copied, not the padding.
        const std::size_t rowBytes = static_cast<std::size_t>(width) * bytesPerPixel(src.format());
        for (A_long y = 0; y < height; ++y)
            std::memcpy(dst.pixels() + static_cast<std::size_t>(dst.rowbytes()) * y,
                        src.pixels() + static_cast<std::size_t>(src.rowbytes()) * y, rowBytes);
        return;
    }
    // Differing formats go through pixel values one at a time, which is where the depth conversion
    // happens.
    for (A_long y = 0; y < height; ++y)
        for (A_long x = 0; x < width; ++x) dst.setPixel(x, y, src.pixel(x, y));
}

// Copies the whole source to the destination where both overlap, converting the depth when
// they differ. Rectangles are not offered by this host.
PF_Err copy(PF_ProgPtr ref, PF_EffectWorld* src, PF_EffectWorld* dst, PF_Rect* src_r, PF_Rect* dst_r) {
    const char* call = "copy";
    return withHost(ref, call, PF_Err_BAD_CALLBACK_PARAM, [&](HostState& s) -> PF_Err {
        // Both pointers must belong to worlds the host has registered; the size, format and memory
        // are then taken from the HostWorld and not from the caller's struct.
        HostWorld* from = s.worlds.find(src);
        HostWorld* to = s.worlds.find(dst);
        if (!from || !to) {
            s.breach(BreachKind::unknownWorld, std::string(call) + " between worlds the host did not give");
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        if (from->onGpu() || to->onGpu()) {
            s.breach(BreachKind::badArgument, std::string(call) + " of a GPU world");
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        // Refused without recording a breach, unlike the checks above.
        if (src_r || dst_r) return PF_Err_BAD_CALLBACK_PARAM;
        if (const auto err = s.faults.failure(HostCall::copy)) return *err;
        copyPixels(*from, *to);
        return PF_Err_NONE;
    });
}

// Writes the plugin path as a terminated string into the caller's buffer, which must hold
// PF_MAX_PLATFORM_PATH units of the chosen character type.
PF_Err getPlatformData(PF_ProgPtr ref, PF_PlatDataID which, void* data) {
    const char* call = "get_platform_data";
    return withHost(ref, call, PF_Err_BAD_CALLBACK_PARAM, [&](HostState& s) -> PF_Err {
        if (missing(s, data, call, "a buffer")) return PF_Err_BAD_CALLBACK_PARAM;
        if (const auto err = s.faults.failure(HostCall::platformData)) return *err;
        const std::string& path = s.options.pluginPath;
        if (which == PF_PlatData_EXE_FILE_PATH_W) {
            auto* out = static_cast<A_UTF16Char*>(data);
            const std::u16string wide = utf16FromUtf8(path);
            // Terminated first, so a path that is too long leaves an empty string behind.
            out[0] = 0;
            // The comparison is >= because the terminator needs a place too: the longest path that
            // fits has PF_MAX_PLATFORM_PATH - 1 units, counted after the conversion to UTF-16.
            if (wide.size() >= static_cast<std::size_t>(PF_MAX_PLATFORM_PATH)) return PF_Err_BAD_CALLBACK_PARAM;
            std::copy(wide.begin(), wide.end(), out);
            out[wide.size()] = 0;
            return PF_Err_NONE;
        }
        if (which == PF_PlatData_EXE_FILE_PATH_DEPRECATED) {
            auto* out = static_cast<A_char*>(data);
            out[0] = '\0';
            if (path.size() >= static_cast<std::size_t>(PF_MAX_PLATFORM_PATH)) return PF_Err_BAD_CALLBACK_PARAM;
            // The bytes go out unconverted, and the extra one is the terminator that c_str()
            // supplies.
            std::memcpy(out, path.c_str(), path.size() + 1);
            return PF_Err_NONE;
        }
        // Other selectors are refused with the buffer untouched.
        return PF_Err_BAD_CALLBACK_PARAM;
    });
}

}  // namespace

PF_UtilCallbacks* utilCallbacks() {
    // Positional as well: the nested braces fill the ANSI text functions.
    static PF_UtilCallbacks callbacks{copy, getPlatformData, {hostSprintf, hostStrcpy}};
    return &callbacks;
}

}  // namespace quarn::host
