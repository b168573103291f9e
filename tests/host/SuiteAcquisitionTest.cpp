/*
 * Checks how the two suite helpers acquire, release and fail. Each test passes its body to
 * InProcess, whose host runs it as a plug-in's About command, so the helpers work on real host
 * structures. Bodies write their findings to captured variables, which are read once the command
 * has returned. By then the helpers have gone out of scope, and the host's breaches show whether a
 * suite was left unreleased.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "aehost/ScopedSuite.h"
#include "aehost/SuiteHandler.h"
#include "host/session/Host.h"
#include "platform/hostapi/AEGPSuites.h"
#include "platform/hostapi/PFSuites.h"

namespace {

using quarn::ScopedSuite;
using quarn::SuiteHandler;
using quarn::host::Host;
using quarn::host::HostApp;
using quarn::host::HostOptions;

HostOptions optionsFor(HostApp app) {
    HostOptions options;
    options.app = app;
    return options;
}

// A host whose plug-in is a function of the test: `body` runs as the About command.
struct InProcess {
    // The plug-in function keeps its own copy of the body, since the argument is gone once the
    // constructor ends. It reports success whatever the body finds.
    explicit InProcess(std::function<void(PF_InData*, PF_OutData*)> body, HostApp app = HostApp::afterEffects)
        : host([body](PF_Cmd, PF_InData* in, PF_OutData* out, PF_ParamDef**, PF_LayerDef*, void*) {
              body(in, out);
              return PF_Err_NONE;
          },
              optionsFor(app)) {}
    Host host;
};

// The code a suite acquisition throws, when it throws a plain PF_Err.
template <typename F>
std::optional<PF_Err> thrownCode(F acquire) {
    // Only a PF_Err is caught; another exception type passes through. An empty result means that
    // nothing was thrown, which keeps it apart from a thrown code of 0.
    try {
        acquire();
    } catch (PF_Err code) {
        return code;
    }
    return std::nullopt;
}

TEST(SuiteHandler, AcquiresEachSuiteOnceAndReleasesEveryOneAtItsEnd) {
    const void* first = nullptr;
    const void* second = nullptr;
    InProcess p([&](PF_InData* in, PF_OutData*) {
        SuiteHandler suites(in->pica_basicP);
        first = &suites.get<PF_HandleSuite2>();
        second = &suites.get<PF_HandleSuite2>();
        suites.get<PF_WorldSuite2>();
        suites.get<AEGP_StreamSuite10>();
    });
    EXPECT_EQ(p.host.about(), PF_Err_NONE);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(p.host.breaches().empty()) << p.host.breaches().describe();  // the host counted no leftover
}

TEST(SuiteHandler, ThrowsTheHostError516ForASuiteTheHostWithholds) {
    std::optional<PF_Err> code;
    InProcess p([&](PF_InData* in, PF_OutData* out) {
        SuiteHandler suites(in->pica_basicP);
        suites.get<PF_HandleSuite2>();
        // The handle suite is already held when this acquisition fails, so the handler must still
        // release it at its end.
        code = thrownCode([&] { suites.get<PF_WorldSuite2>(); });
        // This helper leaves no message for the user, unlike ScopedSuite below.
        EXPECT_EQ(out->return_msg[0], '\0');
    });
    p.host.setSuiteAvailable(kPFWorldSuite, kPFWorldSuiteVersion2, false);
    p.host.about();
    EXPECT_EQ(code, PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_TRUE(p.host.breaches().empty()) << p.host.breaches().describe();  // the handle suite went back
}

TEST(SuiteHandler, FindsNoProjectSuitesInPremiere) {
    std::optional<PF_Err> code;
    InProcess p(
        [&](PF_InData* in, PF_OutData*) {
            SuiteHandler suites(in->pica_basicP);
            // No suite is withheld by the test here: the Premiere host does not offer this one by
            // itself.
            code = thrownCode([&] { suites.get<AEGP_LayerSuite14>(); });
        },
        HostApp::premiere);
    p.host.about();
    EXPECT_EQ(code, PF_Err_BAD_CALLBACK_PARAM);
}

TEST(ScopedSuite, ReleasesItsSuiteAtTheEndOfTheScope) {
    InProcess p([&](PF_InData* in, PF_OutData* out) {
        ScopedSuite<PF_HandleSuite2> handles(in, out);
        PF_Handle handle = handles->host_new_handle(8);
        // The handle has to go while the suite is still held, because the call is made through it.
        handles->host_dispose_handle(handle);
    });
    EXPECT_EQ(p.host.about(), PF_Err_NONE);
    EXPECT_TRUE(p.host.breaches().empty()) << p.host.breaches().describe();
}

TEST(ScopedSuite, LeavesItsMessageAndThrows13WhenTheSuiteIsWithheld) {
    std::optional<PF_Err> code;
    InProcess p([&](PF_InData* in, PF_OutData* out) {
        // The constructor throws, so no destructor runs for the object. The check for breaches
        // below shows that nothing was left to release.
        code = thrownCode([&] { ScopedSuite<PF_GPUDeviceSuite1> gpu(in, out); });
    });
    p.host.setSuiteAvailable(kPFGPUDeviceSuite, kPFGPUDeviceSuiteVersion1, false);
    p.host.about();
    EXPECT_EQ(code, PF_Err_SUITE_NOT_ACQUIRED);
    ASSERT_EQ(p.host.messages().size(), 1u);
    EXPECT_EQ(p.host.messages()[0].text, "Not able to acquire AEFX Suite.");
    EXPECT_TRUE(p.host.messages()[0].displayed);
    EXPECT_TRUE(p.host.breaches().empty()) << p.host.breaches().describe();
}

}  // namespace
