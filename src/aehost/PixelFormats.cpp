#include "aehost/PixelFormats.h"

namespace quarn {

namespace {

// 16-bit channels are wrapped as LibTorch's signed Short and read back as unsigned.
constexpr PixelFormatInfo formats[] = {
    {PF_PixelFormat_ARGB32, "ARGB32", 1, typeByte, colorArgb, 255.0, false},
    {PF_PixelFormat_ARGB64, "ARGB64", 2, typeShort, colorArgb, 32768.0, false},
    {PF_PixelFormat_ARGB128, "ARGB128", 4, typeFp32, colorArgb, 1.0, false},
    {PF_PixelFormat_GPU_BGRA128, "GPU_BGRA128", 4, typeFp32, colorBgra, 1.0, true},
};

}  // namespace

const PixelFormatInfo* pixelFormatInfo(PF_PixelFormat format) {
    for (const auto& info : formats)
        if (info.format == format) return &info;
    return nullptr;
}

}  // namespace quarn
