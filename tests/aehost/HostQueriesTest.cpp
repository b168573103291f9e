// Small host queries: the plug-in's folder, the layer's time span, the progress callback.
#include <cstring>
#include <string>

#include "AehostTestSupport.h"
#include "aehost/AECallback.h"
#include "aehost/PluginDirectory.h"
#include "common/Exceptions.h"

namespace aehosttest {
namespace {

using HostQueriesTest = HostLayerTest;

// The folder is what stands before the last '/'. A file directly under the root gives an empty
// folder, and a path without any '/' is kept whole.
TEST_F(HostQueriesTest, ThePluginFolderIsThePathBeforeItsLastSeparator) {
    const std::pair<std::string, std::wstring> cases[] = {
        {"/plug-ins/velmora/Velmora.quarnplugin", L"/plug-ins/velmora"},
        {"/Velmora.quarnplugin", L""},
        {"Velmora.quarnplugin", L"Velmora.quarnplugin"},
        {"C:\\Plugins\\Effect.quarnplugin", L"C:\\Plugins\\Effect.quarnplugin"},  // '\' is no separator here
    };
    for (HostApp app : {HostApp::afterEffects, HostApp::premiere})
        for (const auto& [path, folder] : cases) {
            makeHost(app);
            // makeHost always fills in its own path, so the case's path has to be set after it and
            // before the sequence setup that reads it.
            host->options().pluginPath = path;
            ASSERT_EQ(host->globalSetup(), PF_Err_NONE);
            ASSERT_EQ(host->paramsSetup(), PF_Err_NONE);
            LogCapture log;
            ASSERT_EQ(host->sequenceSetup(), PF_Err_NONE);
            EXPECT_EQ(knobs().pluginFolder, folder) << path;
            EXPECT_TRUE(log.has(level::info, "orig path " + path));
        }
}

// A path query that fails is not an error for the sequence setup, which still succeeds and hands
// on an empty folder.
TEST_F(HostQueriesTest, AnUnreadablePathGivesAnEmptyFolder) {
    makeHost();
    ASSERT_EQ(host->globalSetup(), PF_Err_NONE);
    ASSERT_EQ(host->paramsSetup(), PF_Err_NONE);
    host->injectFailure(HostCall::platformData, PF_Err_BAD_CALLBACK_PARAM);
    ASSERT_EQ(host->sequenceSetup(), PF_Err_NONE);
    EXPECT_EQ(knobs().pluginFolder, L"");
}

// A host that fills the path buffer to its end without a terminator.
PF_Err fullBuffer(PF_ProgPtr, PF_PlatDataID which, void* data) {
    // The two queries are answered with different letters, so the result shows which of them was
    // asked.
    if (which == PF_PlatData_EXE_FILE_PATH_DEPRECATED) std::memset(data, 'a', PF_MAX_PLATFORM_PATH);
    if (which == PF_PlatData_EXE_FILE_PATH_W) {
        auto* units = static_cast<A_UTF16Char*>(data);
        // The wide buffer is filled unit by unit, since its length counts UTF-16 units and not
        // bytes.
        for (int i = 0; i < PF_MAX_PLATFORM_PATH; ++i) units[i] = u'b';
    }
    return PF_Err_NONE;
}

// Premiere is expected to use the narrow query and After Effects the wide one. The result has
// exactly the buffer's length, so reading stops there and no character is dropped.
TEST(PluginDirectory, AMissingTerminatorStopsAtTheBuffersEnd) {
    PF_UtilCallbacks utils{};
    utils.get_platform_data = fullBuffer;
    PF_InData in{};
    in.utils = &utils;
    in.appl_id = PF_ApplId_PREMIERE;
    EXPECT_EQ(quarn::pluginDirectory(&in), std::wstring(PF_MAX_PLATFORM_PATH, L'a'));
    in.appl_id = PF_ApplId_AFTER_EFFECTS;
    EXPECT_EQ(quarn::pluginDirectory(&in), std::wstring(PF_MAX_PLATFORM_PATH, L'b'));
}

// The host's code comes back unchanged from the pre-render command, and the session can still be
// closed without a breach.
TEST_F(HostQueriesTest, FailingLayerTimesFailThePreRender) {
    makeHost();
    beginSession();
    host->injectFailure(HostCall::layerTime, PF_Err_BAD_CALLBACK_PARAM);
    LogCapture log;
    const FrameResult frame = host->renderFrame(0);
    EXPECT_EQ(frame.err, PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(frame.failedCommand, PF_Cmd_SMART_PRE_RENDER);
    EXPECT_TRUE(log.has(level::err, "could not get layer durations"));
    host->endSession();
    EXPECT_TRUE(noBreaches(*host));
}

// The progress callback is a plain function pointer and cannot capture, so the test passes the
// wanted answer through this variable.
PF_Err progressAnswer = PF_Err_NONE;
PF_Err answerProgress(PF_ProgPtr, A_long current, A_long total) {
    EXPECT_EQ(current, 1);
    EXPECT_EQ(total, 2);
    return progressAnswer;
}

// Other error codes from the progress call are ignored and work goes on. Both ways of asking, the
// callback object and the free function, must agree.
TEST(AECallback, OnlyTheCancelAnswerStopsTheWork) {
    PF_InData in{};
    in.inter.progress = answerProgress;
    quarn::AECallback callback(&in);
    for (PF_Err answer : {PF_Err_NONE, PF_Err_OUT_OF_MEMORY, PF_Err_BAD_CALLBACK_PARAM}) {
        progressAnswer = answer;
        EXPECT_NO_THROW(callback.check());
        EXPECT_NO_THROW(quarn::checkProgress(&in));
    }
    progressAnswer = PF_Interrupt_CANCEL;
    EXPECT_THROW(callback.check(), quarn::PFInterruptCancelException);
    EXPECT_THROW(quarn::checkProgress(&in), quarn::PFInterruptCancelException);
}

}  // namespace
}  // namespace aehosttest
