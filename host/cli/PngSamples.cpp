#include "host/cli/PngSamples.h"

#include <cstdint>

namespace quarn::cli {

namespace {

template <typename Sample, int white>
Sample sample(float value) {
    float x = value * static_cast<float>(white);
    // What does not convert to a 32-bit integer (NaN, infinity, 2^31 and beyond) comes out of
    // OpenCV's conversion as the smallest integer, which saturates to 0.
    x = x < 2147483648.0f ? x : 0.0f;
    x = x > 0.0f ? x : 0.0f;
    x = x < static_cast<float>(white) ? x : static_cast<float>(white);
    // Below 2^22, adding and taking away 2^23 rounds to the nearest integer, ties to even.
    x = (x + 8388608.0f) - 8388608.0f;
    return static_cast<Sample>(static_cast<std::int32_t>(x));
}

template <typename Sample, int white>
void sampleRow(const float* argb, std::size_t pixels, Sample* bgra) {
    for (std::size_t p = 0; p < pixels; ++p, argb += 4, bgra += 4) {
        bgra[0] = sample<Sample, white>(argb[3]);
        bgra[1] = sample<Sample, white>(argb[2]);
        bgra[2] = sample<Sample, white>(argb[1]);
        bgra[3] = sample<Sample, white>(argb[0]);
    }
}

template <typename Sample, int white>
cv::Mat samples(const host::Image& frame, int type) {
    cv::Mat png(frame.height, frame.width, type);
    const auto width = static_cast<std::size_t>(frame.width);
    for (int y = 0; y < frame.height; ++y)
        sampleRow<Sample, white>(frame.argb.data() + width * 4 * y, width, png.ptr<Sample>(y));
    return png;
}

}  // namespace

cv::Mat pngSamples(const host::Image& frame, int bits) {
    if (bits == 8) return samples<std::uint8_t, 255>(frame, CV_8UC4);
    return samples<std::uint16_t, 65535>(frame, CV_16UC4);
}

}  // namespace quarn::cli
