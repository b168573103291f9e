#pragma once
// Helpers of the host's tests: the test plug-in, pictures, and sessions through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "host/session/Host.h"
#include "plugin/Scenarios.h"

namespace hosttest {

using quarn::host::Host;
using quarn::host::HostApp;
using quarn::host::HostOptions;
using quarn::host::Image;

inline std::unique_ptr<Host> loadTestPlugin(HostApp app = HostApp::afterEffects,
                                            PF_PixelFormat format = PF_PixelFormat_ARGB32,
                                            PF_GPU_Framework gpu = PF_GPU_Framework_NONE) {
    HostOptions options;
    options.app = app;
    options.pixelFormat = format;
    options.gpuFramework = gpu;
    return Host::load(HOST_TEST_PLUGIN, options);
}

// A picture whose every channel differs from pixel to pixel, on the steps that 8-bit and 16-bit
// worlds hold exactly (multiples of 1/255 are not exact in 16 bits, so use multiples of 1/128).
inline Image gradient(A_long width, A_long height, int seed = 0) {
    Image image(width, height);
    for (A_long y = 0; y < height; ++y)
        for (A_long x = 0; x < width; ++x) {
            float* p = image.pixel(x, y);
            p[0] = 1.0f;
            p[1] = static_cast<float>((x * 7 + y + seed) % 129) / 128.0f;
            p[2] = static_cast<float>((x + y * 5 + 3 * seed) % 129) / 128.0f;
            p[3] = static_cast<float>((x * 3 + y * 11 + 7 * seed) % 129) / 128.0f;
        }
    return image;
}

inline Image inverted(const Image& image) {
    Image out = image;
    for (std::size_t i = 0; i < out.argb.size(); ++i)
        if (i % 4 != 0) out.argb[i] = 1.0f - out.argb[i];
    return out;
}

// Global Setup, Params Setup, the scenario, Sequence Setup, Update Params UI.
inline void beginSession(Host& host, int scenario = clean) {
    ASSERT_EQ(host.globalSetup(), PF_Err_NONE);
    ASSERT_EQ(host.paramsSetup(), PF_Err_NONE);
    host.composition().params().setPopup(scenarioParam, scenario);
    ASSERT_EQ(host.sequenceSetup(), PF_Err_NONE);
    ASSERT_EQ(host.updateParamsUI(), PF_Err_NONE);
}

inline ::testing::AssertionResult noBreaches(const Host& host) {
    if (host.breaches().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << host.breaches().describe();
}

}  // namespace hosttest

namespace hosttest {

// The picture as a world of that depth holds it: 8-bit and 16-bit channels on their steps.
inline Image quantised(const Image& image, PF_PixelFormat format) {
    const float steps = format == PF_PixelFormat_ARGB32 ? 255.0f : format == PF_PixelFormat_ARGB64 ? 32768.0f : 0.0f;
    if (steps == 0.0f) return image;
    Image out = image;
    for (float& v : out.argb) v = std::round(std::clamp(v, 0.0f, 1.0f) * steps) / steps;
    return out;
}

inline ::testing::AssertionResult sameImage(const Image& actual, const Image& expected) {
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "size " << actual.width << " x " << actual.height << ", expected "
                                             << expected.width << " x " << expected.height;
    for (std::size_t i = 0; i < actual.argb.size(); ++i)
        if (std::fabs(actual.argb[i] - expected.argb[i]) > 1e-6f)
            return ::testing::AssertionFailure() << "value " << i << " is " << actual.argb[i] << ", expected "
                                                 << expected.argb[i];
    return ::testing::AssertionSuccess();
}

}  // namespace hosttest
