/*
 * Proves that the host notices a plug-in breaking its rules and blames the right command. Each
 * case names an app, a scenario for the test plug-in to act out, and the kind of breach expected.
 * One shared test body runs a whole session for it and then compares the host's breach record with
 * the case. A separate test at the end uses a small in-place plug-in function for a wrong
 * parameter count.
 */
#include <gtest/gtest.h>

#include "HostTestSupport.h"

namespace hosttest {
namespace {

using quarn::host::Breach;
using quarn::host::BreachKind;
using quarn::host::breachName;

// One row of the tables below. The scenario goes to the plug-in through its popup parameter, and
// the other fields are what the record is checked against. The command is where the breach is
// noticed, which for a leak is the end of the command that left something behind.
struct BreachCase {
    HostApp app;
    int scenario;
    BreachKind kind;
    PF_Cmd command;  // where the host catches it
    // When false, breaches of other kinds are tolerated, but the expected one must still be found.
    bool alone = true;  // no other breach follows from it
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the case in a failure,
// so it has to stay in the namespace of BreachCase.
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
    // The results of these calls are not checked, since a case is judged by the breach record
    // alone. The sequence commands must be run as well: lockedSequenceData is expected in the
    // get-flattened command and skipSequenceDispose only in the resetup.
    host->renderFrame(0);
    host->getFlattenedSequenceData();
    host->sequenceFlatten();
    host->sequenceResetup();
    host->endSession();
    // Read after endSession, so breaches recorded while the session closes count too.
    const auto& all = host->breaches().all();
    // Without this check an empty record would pass, as the loop below would have nothing to look
    // at.
    ASSERT_TRUE(host->breaches().has(c.kind)) << host->breaches().describe();
    for (const Breach& b : all) {
        // For a case that stands alone, a breach of another kind is a failure; for throwException
        // it is passed over.
        if (b.kind != c.kind) {
            EXPECT_FALSE(c.alone) << "also: " << host->breaches().describe();
            continue;
        }
        // The expected kind may be recorded more than once, but each time it must be in the
        // expected command.
        EXPECT_EQ(b.command, c.command) << b.detail;
    }
}

constexpr HostApp ae = HostApp::afterEffects;
constexpr HostApp pr = HostApp::premiere;

// After Effects renders a frame in two commands, so the expected place depends on where the
// scenario acts. Suite, handle, stream and mask leaks belong to the pre-render, while pixel and
// message overruns belong to the render. The three cases about sequence data are caught in the
// sequence commands instead.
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
                      BreachCase{ae, skipSequenceDispose, BreachKind::handleNotDisposed, PF_Cmd_SEQUENCE_RESETUP},
                      BreachCase{ae, badEffectRef, BreachKind::badEffectRef, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, unknownWorld, BreachKind::unknownWorld, PF_Cmd_SMART_RENDER},
                      BreachCase{ae, throwException, BreachKind::exceptionEscaped, PF_Cmd_SMART_RENDER, false},
                      BreachCase{ae, addParamLate, BreachKind::callOutOfPlace, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, unknownPixels, BreachKind::unknownLayerCheckout, PF_Cmd_SMART_RENDER},
                      BreachCase{ae, disposeHostHandle, BreachKind::handleOwnedByHost, PF_Cmd_SEQUENCE_RESETUP},
                      BreachCase{ae, staleStream, BreachKind::unknownReference, PF_Cmd_SMART_PRE_RENDER},
                      BreachCase{ae, nullArgument, BreachKind::badArgument, PF_Cmd_SMART_PRE_RENDER}));

// Premiere renders in the single command PF_Cmd_RENDER, which takes the place of both smart render
// commands. A layer that is not checked in counts as paramNotCheckedIn here, not as
// pixelsNotCheckedIn. The scenarios for streams, masks, effect references and memory handles
// appear only in the After Effects table.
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
                      BreachCase{pr, skipSequenceDispose, BreachKind::handleNotDisposed, PF_Cmd_SEQUENCE_RESETUP},
                      BreachCase{pr, badEffectRef, BreachKind::badEffectRef, PF_Cmd_RENDER},
                      BreachCase{pr, unknownWorld, BreachKind::unknownWorld, PF_Cmd_RENDER},
                      BreachCase{pr, throwException, BreachKind::exceptionEscaped, PF_Cmd_RENDER, false},
                      BreachCase{pr, addParamLate, BreachKind::callOutOfPlace, PF_Cmd_RENDER},
                      BreachCase{pr, disposeHostHandle, BreachKind::handleOwnedByHost, PF_Cmd_SEQUENCE_RESETUP},
                      BreachCase{pr, nullArgument, BreachKind::badArgument, PF_Cmd_RENDER}));

// num_params that disagrees with the parameters added.
TEST(ParamCount, ADeclaredCountThatDiffersFromTheAddedParametersIsCaught) {
    // This function stands in for a loaded plug-in. It acts only on Params Setup and answers every
    // other command with success.
    quarn::host::Host host([](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef**, PF_LayerDef*, void*) {
        if (cmd != PF_Cmd_PARAMS_SETUP) return PF_Err_NONE;
        PF_ParamDef def{};
        def.param_type = PF_Param_CHECKBOX;
        PF_Err err = in->inter.add_param(in->effect_ref, PF_ParamIndex_APPEND, &def);
        // The input layer counts as a parameter, so one added checkbox makes 2 and the declared 3
        // is one too many.
        out->num_params = 3;  // the input and one added
        return err;
    });
    // The mismatch goes into the breach record and does not turn the command's result into an
    // error.
    EXPECT_EQ(host.paramsSetup(), PF_Err_NONE);
    // An ASSERT, because the next line indexes the record and must not run on an empty one.
    ASSERT_EQ(host.breaches().count(BreachKind::paramCountMismatch), 1u) << host.breaches().describe();
    EXPECT_EQ(host.breaches().all()[0].command, PF_Cmd_PARAMS_SETUP);
}

}  // namespace
}  // namespace hosttest
