// Every host call of a Generative session failed in turn: whatever fails, each command answers
// with one of the dispatcher's codes, and the plug-in leaves nothing behind and breaks no rule.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "e2e/E2eSupport.h"

namespace quarn::e2e {
namespace {

using host::HostCall;

struct NamedCall {
    HostCall call;
    const char* name;
};

const NamedCall allCalls[] = {
    {HostCall::addParam, "add_param"},
    {HostCall::checkoutParam, "checkout_param"},
    {HostCall::checkinParam, "checkin_param"},
    {HostCall::progress, "progress"},
    {HostCall::copy, "copy"},
    {HostCall::platformData, "get_platform_data"},
    {HostCall::checkoutLayer, "checkout_layer"},
    {HostCall::guidMixIn, "GuidMixInPtr"},
    {HostCall::checkoutLayerPixels, "checkout_layer_pixels"},
    {HostCall::checkoutOutput, "checkout_output"},
    {HostCall::newHandle, "new handle"},
    {HostCall::pixelFormat, "get pixel format"},
    {HostCall::gpuWorldData, "GetGPUWorldData"},
    {HostCall::currentState, "get current state"},
    {HostCall::updateParamUI, "update param UI"},
    {HostCall::numPaths, "number of paths"},
    {HostCall::effectLayer, "effect layer"},
    {HostCall::newEffectRef, "new effect reference"},
    {HostCall::layerTime, "layer in point and duration"},
    {HostCall::maskByIndex, "mask by index"},
    {HostCall::createMask, "create mask"},
    {HostCall::maskStream, "mask stream"},
    {HostCall::effectStream, "effect stream by index"},
    {HostCall::parentStream, "parent stream"},
    {HostCall::streamValue, "stream value"},
    {HostCall::setStreamValue, "set stream value"},
    {HostCall::setStreamName, "set stream name"},
    {HostCall::streamName, "stream name"},
    {HostCall::setStreamFlag, "set stream flag"},
};

// The codes the dispatcher answers with: its own and the host's codes it passes on.
const std::set<PF_Err> dispatcherCodes = {PF_Err_NONE,           PF_Err_OUT_OF_MEMORY, PF_Err_SUITE_NOT_ACQUIRED,
                                          PF_Err_INTERNAL_STRUCT_DAMAGED, PF_Err_BAD_CALLBACK_PARAM,
                                          PF_Interrupt_CANCEL};

// Each failure is tried with both codes: out of memory and a plain failure.
constexpr PF_Err injectedCodes[] = {PF_Err_OUT_OF_MEMORY, PF_Err_BAD_CALLBACK_PARAM};

// Calls made more often than this are failed at this many indices spread over their count.
constexpr int maxIndices = 40;

struct FaultCase {
    const char* name;
    host::HostApp app;
    PF_PixelFormat format;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

using Codes = std::vector<std::pair<std::string, PF_Err>>;

// A Generative session as a host runs it: set-up commands until one fails, two frames and a
// save even after a failed Update Params UI, and the set-down commands in any case.
Codes runSession(host::Host& h) {
    Codes codes;
    const auto step = [&](const char* what, PF_Err err) {
        codes.emplace_back(what, err);
        return err == PF_Err_NONE;
    };
    if (step("Global Setup", h.globalSetup()) && step("Params Setup", h.paramsSetup()) &&
        step("Sequence Setup", h.sequenceSetup())) {
        step("Update Params UI", h.updateParamsUI());
        step("frame 0", h.renderFrame(0).err);
        step("frame 1", h.renderFrame(1).err);
        step("Get Flattened Sequence Data", h.getFlattenedSequenceData());
    }
    step("end of session", h.endSession());
    return codes;
}

// Indices 0 to count - 1, or maxIndices of them spread evenly from the first to the last.
std::vector<int> indicesFor(int count) {
    std::vector<int> indices;
    if (count <= maxIndices) {
        for (int i = 0; i < count; ++i) indices.push_back(i);
        return indices;
    }
    for (int i = 0; i < maxIndices; ++i)
        indices.push_back(static_cast<int>(static_cast<long long>(i) * (count - 1) / (maxIndices - 1)));
    return indices;
}

std::unique_ptr<host::Host> hostFor(const FaultCase& c) {
    host::HostOptions options;
    options.app = c.app;
    options.pixelFormat = c.format;
    return loadedHost(96, 64, options);
}

class HostCallFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(HostCallFaults, EveryFailedCallEndsInADispatcherCodeWithoutBreachOrLeak) {
    const FaultCase c = GetParam();
    std::vector<std::pair<NamedCall, int>> made;
    {
        auto clean = hostFor(c);
        for (const auto& [what, err] : runSession(*clean)) ASSERT_EQ(err, PF_Err_NONE) << what;
        ASSERT_TRUE(clean->breaches().empty()) << clean->breaches().describe();
        for (const NamedCall& call : allCalls)
            if (const int count = clean->hostCalls(call.call); count > 0) made.emplace_back(call, count);
    }
    ASSERT_FALSE(made.empty());

    int sessions = 0;
    for (const auto& [call, count] : made) {
        SCOPED_TRACE(std::string(call.name) + ", made " + std::to_string(count) + " times");
        for (const int index : indicesFor(count)) {
            for (const PF_Err injected : injectedCodes) {
                const std::string where = "failed at call " + std::to_string(index) + " with " + std::to_string(injected);
                auto h = hostFor(c);
                h->injectFailure(call.call, injected, index);
                const Codes codes = runSession(*h);
                ++sessions;
                EXPECT_GT(h->hostCalls(call.call), index) << where << ": the failed call was never made";
                for (const auto& [what, err] : codes)
                    EXPECT_TRUE(dispatcherCodes.count(err)) << where << ": " << what << " answered " << err;
                EXPECT_TRUE(h->breaches().empty()) << where << ":\n" << h->breaches().describe();
            }
        }
    }
    RecordProperty("sessions", sessions);
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostCallFaults,
                         ::testing::Values(FaultCase{"AfterEffects8", host::HostApp::afterEffects, PF_PixelFormat_ARGB32},
                                           FaultCase{"AfterEffects32", host::HostApp::afterEffects,
                                                     PF_PixelFormat_ARGB128},
                                           FaultCase{"Premiere8", host::HostApp::premiere, PF_PixelFormat_ARGB32},
                                           FaultCase{"Premiere32", host::HostApp::premiere, PF_PixelFormat_ARGB128}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quarn::e2e
