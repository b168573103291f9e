#include <gtest/gtest.h>

#include "HostTestSupport.h"

namespace hosttest {
namespace {

using quarn::host::Breach;
using quarn::host::BreachKind;
using quarn::host::breachName;

struct BreachCase {
    HostApp app;
    int scenario;
    BreachKind kind;
    PF_Cmd command;  // where the host catches it
    bool alone = true;  // no other breach follows from it
};

std::ostream& operator<<(std::ostream& os, const BreachCase& c) {
    return os << (c.app == HostApp::premiere ? "Premiere" : "After Effects") << " scenario " << c.scenario << ": "
              << breachName(c.kind);
}

class Breaches : public ::testing::TestWithParam<BreachCase> {};

// A whole session in which the test plug-in commits one breach: the host reports it, in the
// command where it happened, and nothing else.
TEST_P(Breaches, AreCaughtWhereThePluginCommitsThem) {
    const BreachCase c = GetParam();
    auto host = loadTestPlugin(c.app);
    host->composition().setLayer(inputParam, gradient(5, 3));
    host->composition().addMask(u"Tree", 100.0);
    beginSession(*host, c.scenario);
    host->renderFrame(0);
    host->getFlattenedSequenceData();
    host->endSession();
    const auto& all = host->breaches().all();
    ASSERT_TRUE(host->breaches().has(c.kind)) << host->breaches().describe();
    for (const Breach& b : all) {
        if (b.kind != c.kind) {
            EXPECT_FALSE(c.alone) << "also: " << host->breaches().describe();
            continue;
        }
        EXPECT_EQ(b.command, c.command) << b.detail;
    }
}

constexpr HostApp ae = HostApp::afterEffects;
constexpr HostApp pr = HostApp::premiere;

INSTANTIATE_TEST_SUITE_P(
    AfterEffects, Breaches,
    ::testing::Values(BreachCase{ae, leakSuite, BreachKind::suiteNotReleased, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, overReleaseSuite, BreachKind::suiteOverReleased, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, skipLayerCheckin, BreachKind::pixelsNotCheckedIn, PF_Cmd_SMART_RENDER},
                      BreachCase{ae, skipParamCheckin, BreachKind::paramNotCheckedIn, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, unknownCheckin, BreachKind::unknownParamCheckin, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, leakHandle, BreachKind::handleNotDisposed, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, leakStream, BreachKind::streamNotDisposed, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, leakEffectRef, BreachKind::effectRefNotDisposed, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, leakMask, BreachKind::maskNotDisposed, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, leakStreamValue, BreachKind::streamValueNotDisposed, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, leakMemHandle, BreachKind::memHandleNotFreed, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, overrunWorld, BreachKind::worldOverrun, PF_Cmd_SMART_RENDER},
                      BreachCase{ae, underrunWorld, BreachKind::worldOverrun, PF_Cmd_SMART_RENDER},
                      BreachCase{ae, overrunMessage, BreachKind::messageOverrun, PF_Cmd_SMART_RENDER},
                      BreachCase{ae, unterminatedMessage, BreachKind::messageOverrun, PF_Cmd_SMART_RENDER},
                      BreachCase{ae, sprintfOverrun, BreachKind::messageOverrun, PF_Cmd_SMART_RENDER},
                      BreachCase{ae, overrunHandle, BreachKind::handleOverrun, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, lockedSequenceData, BreachKind::handleLocked, PF_Cmd_GET_FLATTENED_SEQUENCE_DATA},
                      BreachCase{ae, unlockUnlocked, BreachKind::handleLocked, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, freeLockedMem, BreachKind::handleLocked, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, doubleDispose, BreachKind::unknownHandle, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, skipSequenceDispose, BreachKind::handleNotDisposed, PF_Cmd_SEQUENCE_SETUP},
                      BreachCase{ae, badEffectRef, BreachKind::badEffectRef, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, unknownWorld, BreachKind::unknownWorld, PF_Cmd_SMART_RENDER},
                      BreachCase{ae, throwException, BreachKind::exceptionEscaped, PF_Cmd_SMART_RENDER, false}));

INSTANTIATE_TEST_SUITE_P(
    Premiere, Breaches,
    ::testing::Values(BreachCase{pr, leakSuite, BreachKind::suiteNotReleased, PF_Cmd_RENDER},
                      BreachCase{pr, overReleaseSuite, BreachKind::suiteOverReleased, PF_Cmd_RENDER},
                      BreachCase{pr, skipLayerCheckin, BreachKind::paramNotCheckedIn, PF_Cmd_RENDER},
                      BreachCase{pr, skipParamCheckin, BreachKind::paramNotCheckedIn, PF_Cmd_RENDER},
                      BreachCase{pr, unknownCheckin, BreachKind::unknownParamCheckin, PF_Cmd_RENDER},
                      BreachCase{pr, leakHandle, BreachKind::handleNotDisposed, PF_Cmd_RENDER},
                      BreachCase{pr, overrunWorld, BreachKind::worldOverrun, PF_Cmd_RENDER},
                      BreachCase{pr, underrunWorld, BreachKind::worldOverrun, PF_Cmd_RENDER},
                      BreachCase{pr, overrunMessage, BreachKind::messageOverrun, PF_Cmd_RENDER},
                      BreachCase{pr, sprintfOverrun, BreachKind::messageOverrun, PF_Cmd_RENDER},
                      BreachCase{pr, overrunHandle, BreachKind::handleOverrun, PF_Cmd_RENDER},
                      BreachCase{pr, lockedSequenceData, BreachKind::handleLocked, PF_Cmd_GET_FLATTENED_SEQUENCE_DATA},
                      BreachCase{pr, doubleDispose, BreachKind::unknownHandle, PF_Cmd_RENDER},
                      BreachCase{pr, skipSequenceDispose, BreachKind::handleNotDisposed, PF_Cmd_SEQUENCE_SETUP},
                      BreachCase{pr, badEffectRef, BreachKind::badEffectRef, PF_Cmd_RENDER},
                      BreachCase{pr, unknownWorld, BreachKind::unknownWorld, PF_Cmd_RENDER},
                      BreachCase{pr, throwException, BreachKind::exceptionEscaped, PF_Cmd_RENDER, false}));

}  // namespace
}  // namespace hosttest
