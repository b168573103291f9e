// The dispatcher: its command table and step lines, Global Setup, and the translation of every
// kind of failure into a host code, a message and the input copied to the output.
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AehostTestSupport.h"
#include "aehost/PluginInstance.h"
#include "aehost/ShowMessage.h"
#include "platform/hostapi/Commands.h"

namespace aehosttest {
namespace {

using DispatcherTest = HostLayerTest;

// An unlisted command is still announced by its number but runs no step, so neither a start nor a
// finish line may appear.
TEST_F(DispatcherTest, CommandsOutsideTheTableReturnZeroWithoutSteps) {
    makeHost();
    beginSession();
    for (PF_Cmd command : {2, 9, 10, 12, 15, 17, 25, 29, 30, 33, 99}) {
        // A capture per command keeps the zero counts from seeing lines of the command before.
        LogCapture log;
        EXPECT_EQ(host->sendCommand(command), PF_Err_NONE) << command;
        EXPECT_EQ(log.countContaining("run "), 0u) << command;
        EXPECT_EQ(log.countContaining("finished "), 0u) << command;
        EXPECT_TRUE(log.has(level::trace, "current command: " + std::to_string(command)));
    }
    EXPECT_TRUE(noBreaches(*host));
}

TEST_F(DispatcherTest, EachCommandRunsItsStepsUnderTheirLabels) {
    makeHost();
    ASSERT_EQ(host->globalSetup(), PF_Err_NONE);
    using Labels = std::vector<std::string>;
    // The rows form one session and run from top to bottom on the same host, so their order
    // matters: sequence data must be set up before it is flattened, and flattened before it is set
    // up again. Global Setup runs ahead of the table.
    const std::vector<std::pair<std::function<PF_Err()>, Labels>> table = {
        {[&] { return host->paramsSetup(); }, {"Params Setup"}},
        {[&] { return host->sequenceSetup(); }, {"Register Models", "Sequence Setup", "init sequence data"}},
        {[&] { return host->updateParamsUI(); }, {"Update Parameter UI", "user args"}},
        {[&] { return host->about(); }, {"About"}},
        {[&] { return host->queryDynamicFlags(); }, {"Query dynamic flags"}},
        {[&] { return host->gpuDeviceSetup(); }, {"gpu device setup"}},
        {[&] { return host->renderFrame(0).err; },
         {"Pre Render", "checkout user args", "args checkout", "checkout b perf args", "checkout common args",
          "checkout input layer", "request times", "set output size", "Smart Render", "render post",
          "checkout output", "cleanup layer map", "cleanup args"}},
        {[&] { return host->getFlattenedSequenceData(); }, {"Get Flattened Sequence Data", "unflat to flat"}},
        {[&] { return host->sequenceFlatten(); }, {"Sequence Flatten", "unflat to flat"}},
        {[&] { return host->sequenceResetup(); }, {"Register Models", "Sequence Resetup", "flat to unflat"}},
        {[&] { return host->userChangedParam(actionIndex); }, {"User Changed Param"}},
        {[&] { return host->sequenceSetdown(); }, {"Setdown", "Sequence Setdown"}},
        {[&] { return host->globalSetdown(); }, {"Global Setdown"}},
    };
    for (const auto& [command, labels] : table) {
        LogCapture log;
        ASSERT_EQ(command(), PF_Err_NONE) << labels.front();
        // Each label needs both its start and its finish line. Their order in the log is not
        // checked, and neither are additional labels.
        for (const std::string& label : labels) {
            EXPECT_TRUE(log.has(level::trace, "run " + label)) << label;
            EXPECT_TRUE(log.has(level::trace, "finished " + label)) << label;
        }
        EXPECT_EQ(log.countContaining("failed with"), 0u) << labels.front();
    }
    // The leak check comes after the Global Setdown row, when the session is fully closed; asked
    // earlier, it would look at a session still in use.
    host->checkLeaks();
    EXPECT_TRUE(noBreaches(*host));
}

// Premiere gets its frame from a single command, so the checkout and cleanup steps that After
// Effects spreads over two commands all have to show up here. The output size step must be absent.
TEST_F(DispatcherTest, RenderMainInPremiereRunsPreRenderAndRenderInOneCommand) {
    makeHost(HostApp::premiere);
    beginSession();
    LogCapture log;
    const FrameResult frame = host->renderFrame(0);
    ASSERT_EQ(frame.err, PF_Err_NONE);
    for (const char* label : {"Render Main", "checkout user args", "checkout input layer", "render post",
                              "cleanup layer map", "cleanup args"})
        EXPECT_TRUE(log.has(level::trace, std::string("finished ") + label)) << label;
    EXPECT_TRUE(log.has(level::trace, "current command: 11"));
    EXPECT_FALSE(log.has(level::trace, "run set output size"));
    // With no action chosen, the picture must come back exactly as the host holds it; the
    // tolerance is zero.
    EXPECT_TRUE(sameImage(*frame.output, heldFrame(*host, 0)));
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

// The effect decides through a knob whether its pre-render command is announced. The line for
// command 24 appears either way, and the count of newline entries follows: two with both
// announcements, one without.
TEST_F(DispatcherTest, PreRenderCommandLineFollowsTheEffect) {
    for (bool logs : {true, false}) {
        makeHost();
        beginSession();
        // Set in both rounds, because makeHost does not reset the knobs; only SetUp does, once per
        // test.
        knobs().logsPreRender = logs;
        LogCapture log;
        ASSERT_EQ(host->renderFrame(0).err, PF_Err_NONE);
        EXPECT_EQ(log.has(level::trace, "current command: 23"), logs);
        EXPECT_TRUE(log.has(level::trace, "current command: 24"));
        EXPECT_EQ(log.count(level::trace, "\n"), logs ? 2u : 1u);
    }
}

TEST_F(DispatcherTest, GlobalSetupDeclaresVersionAndFlagsPerHost) {
    for (HostApp app : {HostApp::afterEffects, HostApp::premiere}) {
        makeHost(app);
        ASSERT_EQ(host->globalSetup(), PF_Err_NONE);
        const auto& declared = host->declaration();
        EXPECT_EQ(declared.myVersion, 0xAA000u);
        EXPECT_EQ(declared.outFlags, 0x6000010);
        // The test effect adds 0x280000 in its own globalSetup, as the real one does.
        const PF_OutFlags2 expected = 0x08801408 | 0x280000 | (app == HostApp::afterEffects ? 0x2000000 : 0);
        EXPECT_EQ(declared.outFlags2, expected) << (app == HostApp::premiere ? "Premiere" : "After Effects");
    }
}

// The capture has to exist before Global Setup. Other tests create theirs afterwards and do see
// trace lines, so a later capture would hide the lowered level that this test is about.
TEST_F(DispatcherTest, GlobalSetupProbesCudaAndLowersLoggingToWarn) {
    makeHost();
    LogCapture log;
    ASSERT_EQ(host->globalSetup(), PF_Err_NONE);
    EXPECT_TRUE(log.has(level::warn, "moving to cuda failed"));
    EXPECT_EQ(quarn::pluginInstance().cudaAvailable, 0);
    // The step's own finish line still gets through at trace level, while the start line of the
    // next command no longer does.
    EXPECT_TRUE(log.has(level::trace, "finished Global Setup"));
    log.clear();
    EXPECT_EQ(host->about(), PF_Err_NONE);
    EXPECT_FALSE(log.has(level::trace, "run About"));
}

// Models are registered as a step ahead of the sequence setup proper. Its error code, 512 in the
// log, is returned unchanged, the later step never starts and no sequence data is left behind.
TEST_F(DispatcherTest, FailingRegisterModelsEndsSequenceSetupBeforeTheSequenceData) {
    makeHost();
    ASSERT_EQ(host->globalSetup(), PF_Err_NONE);
    ASSERT_EQ(host->paramsSetup(), PF_Err_NONE);
    knobs().registerModelsErr = PF_Err_INTERNAL_STRUCT_DAMAGED;
    LogCapture log;
    EXPECT_EQ(host->sequenceSetup(), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_TRUE(log.has(level::err, "Register Models failed with 512. Return!"));
    EXPECT_FALSE(log.has(level::trace, "run Sequence Setup"));
    EXPECT_FALSE(host->hasSequenceData());
}

// What one failing action must lead to: the code returned to the host, whether the output equals
// the input, and the text displayed.
struct FailureCase {
    Action action;
    PF_Err code;
    bool copiesInput;
    std::string message;  // empty: none shown
};

TEST_F(DispatcherTest, RenderFailuresBecomeCodesMessagesAndInputCopies) {
    // The rows fall into two groups. Cancel, out of memory and a host's own code are returned as
    // they are, without text or copy. The rest become a bad callback parameter with the input
    // copied to the output, and differ in the text: the failure's own message, cut to 255
    // characters if longer, nothing for a wrong variant access, or the general support message.
    const std::vector<FailureCase> cases = {
        {Action::cancel, PF_Interrupt_CANCEL, false, ""},
        {Action::outOfMemory, PF_Err_OUT_OF_MEMORY, false, ""},
        {Action::message, PF_Err_BAD_CALLBACK_PARAM, true, messageText},
        {Action::longMessage, PF_Err_BAD_CALLBACK_PARAM, true, std::string(longMessageText, 255)},
        {Action::badVariant, PF_Err_BAD_CALLBACK_PARAM, true, ""},
        {Action::plainFailure, PF_Err_BAD_CALLBACK_PARAM, true, supportMessage()},
        {Action::hostCode, PF_Err_SUITE_NOT_ACQUIRED, false, ""},
        {Action::unknownThrow, PF_Err_BAD_CALLBACK_PARAM, true, supportMessage()},
        {Action::emptyTensor, PF_Err_BAD_CALLBACK_PARAM, true, supportMessage()},
        {Action::smallTensor, PF_Err_BAD_CALLBACK_PARAM, true, supportMessage()},
    };
    for (HostApp app : {HostApp::afterEffects, HostApp::premiere}) {
        for (const FailureCase& c : cases) {
            SCOPED_TRACE(std::string(app == HostApp::premiere ? "Premiere, action " : "After Effects, action ") +
                         std::to_string(c.action));
            // A new host per case starts with no messages, so lastDisplayed cannot pick up the
            // text of an earlier case.
            makeHost(app);
            // The second layer gets another seed than the input, so copying the wrong layer would
            // fail the picture comparison.
            host->composition().setLayer(layerIndex, gradient(8, 6, 5));
            beginSession();
            setAction(c.action);
            const FrameResult frame = host->renderFrame(0);
            EXPECT_EQ(frame.err, c.code);
            const auto* shown = lastDisplayed();
            if (c.message.empty()) {
                EXPECT_EQ(shown, nullptr);
            } else {
                // This must be an assertion that ends the test, since the next line dereferences
                // the pointer.
                ASSERT_NE(shown, nullptr);
                EXPECT_EQ(shown->text, c.message);
            }
            // A failed render may leave no output at all, so the pointer is tested before the
            // comparison and a missing output counts as not copied.
            const bool copied =
                frame.output && sameImage(*frame.output, heldFrame(*host, 0));
            EXPECT_EQ(copied, c.copiesInput);
            // Every layer checked in, every handle disposed, on every path.
            host->endSession();
            EXPECT_TRUE(noBreaches(*host));
        }
    }
}

// The three kinds of failure leave different traces: an unhandled one logs a fixed line and its
// own text as errors, a cancel is only a warning, and a message meant for the user is logged as an
// error too. The log is cleared in between so that each check sees one render.
TEST_F(DispatcherTest, UnhandledFailuresAreLoggedWithTheirText) {
    makeHost();
    beginSession();
    setAction(Action::plainFailure);
    LogCapture log;
    host->renderFrame(0);
    EXPECT_TRUE(log.has(level::err, "catched unhandled exception..."));
    EXPECT_TRUE(log.has(level::err, "plain failure"));
    setAction(Action::cancel);
    log.clear();
    EXPECT_EQ(host->renderFrame(0).err, PF_Interrupt_CANCEL);
    EXPECT_TRUE(log.has(level::warn, "catched interrupt exception"));
    setAction(Action::message);
    log.clear();
    host->renderFrame(0);
    EXPECT_TRUE(log.has(level::err, messageText));
}

TEST(ShowMessage, CopiesPlainTextCutToTheBufferAndAsksForDisplay) {
    PF_OutData out{};
    quarn::CommandContext context;
    context.outData = &out;
    // Of the 300 characters, 255 arrive, followed by the terminator.
    const std::string longText(300, 'x');
    quarn::showMessage(&context, longText);
    EXPECT_EQ(std::strlen(out.return_msg), 255u);
    EXPECT_EQ(out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE, PF_OutFlag_DISPLAY_ERROR_MESSAGE);
    // The percent signs must arrive unchanged, which they would not if the text were used as a
    // format string. The shorter text also has to replace the long one completely.
    quarn::showMessage(&context, "50% %s %d done");
    EXPECT_STREQ(out.return_msg, "50% %s %d done");
}

}  // namespace
}  // namespace aehosttest
