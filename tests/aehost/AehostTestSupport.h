#pragma once
// The host layer's tests drive the test effect through the stand-in host, in this process (so
// that the framework's log lines can be read) or as a module.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestKnobs.h"
#include "host/session/Host.h"
#include "support/LogCapture.h"

namespace aehosttest {

using quarn::host::FrameResult;
using quarn::host::Host;
using quarn::host::HostApp;
using quarn::host::HostCall;
using quarn::host::HostOptions;
using quarn::host::Image;
using quarn::testing::LogCapture;
namespace level = spdlog::level;

// Host indices of the "Backend & Performance" group after the test effect's parameters.
inline constexpr PF_ParamIndex groupStartIndex = 3;
inline constexpr PF_ParamIndex hardwareIndex = 4;
inline constexpr PF_ParamIndex lowerPrecisionIndex = 5;
inline constexpr PF_ParamIndex samplesIndex = 6;
inline constexpr PF_ParamIndex parallelIndex = 7;
inline constexpr PF_ParamIndex tilesIndex = 8;
inline constexpr PF_ParamIndex deactivateIndex = 9;
inline constexpr PF_ParamIndex writeLogsIndex = 10;
inline constexpr PF_ParamIndex groupEndIndex = 11;
inline constexpr A_long allParamCount = 12;

std::string supportMessage();

// A picture whose channels all differ from pixel to pixel, on steps that every depth holds
// exactly (multiples of 1/128).
Image gradient(A_long width, A_long height, int seed = 0);
// The picture as a world of that depth holds it.
Image quantised(const Image& image, PF_PixelFormat format);
// The first frame of a layer as the host's worlds of the current depth hold it.
Image heldFrame(Host& host, PF_ParamIndex index);
::testing::AssertionResult sameImage(const Image& actual, const Image& expected, float tolerance = 0.0f);
::testing::AssertionResult noBreaches(const Host& host);

// Each test starts from fresh knobs and no CUDA; each host takes a performance id base of its own.
class HostLayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A host driving the test effect in this process, the input layer set to a gradient.
    Host& makeHost(HostApp app = HostApp::afterEffects, PF_PixelFormat format = PF_PixelFormat_ARGB32,
                   A_long width = 8, A_long height = 6);
    // Global Setup, Params Setup, Sequence Setup, Update Params UI; throws when one fails.
    void beginSession();
    void setAction(Action action);
    const quarn::host::HostMessage* lastDisplayed() const;

    std::unique_ptr<Host> host;
};

}  // namespace aehosttest
