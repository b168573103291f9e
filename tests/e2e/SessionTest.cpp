/*
 * Drives the module through whole host sessions and checks what a user or host would notice:
 * declared parameters, messages, error codes, output pixels and the bytes mixed into the render
 * identity. Most tests start a session on the fixture's host h, change parameters, masks or host
 * options, then render frame 0 and read the result. Others make their own host, because they need
 * several sizes or a failure injected before the session begins. Failures are provoked through the
 * host's injection calls or through plug-in paths whose model files are absent or damaged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "E2eSupport.h"
#include "common/NodeHash.h"

namespace quarn::e2e {
namespace {

namespace fs = std::filesystem;

// The popup that selects the mode; value 4 is Text-to-Image, and tests that leave it alone run in
// its default, 1.
constexpr A_long modeId = 1036;

// A plug-in path in a folder without model files.
std::string pathWithoutModels() {
    // Only the folder is created. The plug-in file named in the returned path need not exist, and
    // an existing folder from an earlier run is no error.
    const fs::path folder = fs::path(E2E_WORK_DIR) / "no_models";
    fs::create_directories(folder);
    return (folder / "Velmora.quarnplugin").string();
}

using Session = ModuleSession;

TEST_F(Session, ParamsSetupDeclaresEveryParameterUnderItsId) {
    start(320, 200);
    const host::ParamStore& params = h->composition().params();
    // The count includes index 0, which lies before the effect's own parameters, so the last valid
    // index is 650.
    ASSERT_EQ(params.count(), 651);
    EXPECT_EQ(h->declaration().numParams, 651);
    // Indices and ids run independently: input group n starts at index 5 + 6 * (n - 1) with id 23
    // + 10 * (n - 1), so group 100 has index 599 and id 1013.
    const struct {
        PF_ParamIndex index;
        A_long id;
    } ids[] = {{1, 1036},   {2, 15},     {3, 1023},   {4, 1040},   {5, 23},     {6, 24},     {7, 25},
               {8, 26},     {9, 27},     {10, 32},    {599, 1013}, {600, 1014}, {601, 1015}, {602, 1016},
               {603, 1017}, {604, 1022}, {605, 1042}, {613, 10},   {640, 1049}, {641, 22},   {642, 7},
               {643, 2},    {644, 3},    {645, 9},    {646, 4},    {647, 5},    {648, 1034}, {649, 1033},
               {650, 8}};
    for (const auto& e : ids) EXPECT_EQ(params.def(e.index).uu.id, e.id) << "index " << e.index;

    // The first input group's defaults, and a later group's.
    EXPECT_STREQ(params.def(5).name, "Input 1");
    EXPECT_EQ(params.def(5).flags, 0);
    EXPECT_EQ(params.def(6).u.sd.value, 948);
    EXPECT_DOUBLE_EQ(params.def(7).u.fs_d.value, 100.0);
    EXPECT_DOUBLE_EQ(params.def(9).u.fs_d.value, 100.0);
    EXPECT_STREQ(params.def(599).name, "Input 100");
    EXPECT_EQ(params.def(599).flags, PF_ParamFlag_START_COLLAPSED);
    EXPECT_EQ(params.def(600).u.sd.value, 1);
    EXPECT_DOUBLE_EQ(params.def(601).u.fs_d.value, 0.0);
}

TEST_F(Session, ARefusedParameterEndsParamsSetupWithTheHostsCode) {
    h = loadedHost(320, 200);
    // The eleventh add fails: the ten before it stay, nothing after it is added.
    h->injectFailure(host::HostCall::addParam, PF_Err_INTERNAL_STRUCT_DAMAGED, 10);
    EXPECT_EQ(h->beginSession(), PF_Err_INTERNAL_STRUCT_DAMAGED);
    // Index 0 plus the ten parameters added before the failure.
    EXPECT_EQ(h->composition().params().count(), 11);
}

TEST_F(Session, GlobalSetupFlagsAboutAndSequenceData) {
    start(320, 200);
    // Both bits must be set; masking with them leaves the module free to declare further flags.
    const PF_OutFlags2 mixFlags = PF_OutFlag2_DEPENDS_ON_UNREFERENCED_MASKS | PF_OutFlag2_I_MIX_GUID_DEPENDENCIES;
    EXPECT_EQ(h->declaration().outFlags2 & mixFlags, mixFlags);

    h->clearMessages();
    ASSERT_EQ(h->about(), PF_Err_NONE);
    ASSERT_EQ(h->messages().size(), 1u);
    // rfind with position 0 tests for a prefix, so the rest of the about text may change without
    // breaking this.
    EXPECT_EQ(h->messages()[0].text.rfind("Velmora v1.5\r", 0), 0u) << h->messages()[0].text;
    EXPECT_FALSE(h->messages()[0].displayed);

    ASSERT_EQ(h->getFlattenedSequenceData(), PF_Err_NONE);
    // The number 42 as a little-endian 32-bit integer. It has to be the same before and after the
    // flatten and resetup below.
    const std::vector<std::uint8_t> fortyTwo{42, 0, 0, 0};
    EXPECT_EQ(h->flatSequenceData(), fortyTwo);
    ASSERT_EQ(h->sequenceFlatten(), PF_Err_NONE);
    ASSERT_EQ(h->sequenceResetup(), PF_Err_NONE);
    ASSERT_EQ(h->getFlattenedSequenceData(), PF_Err_NONE);
    EXPECT_EQ(h->flatSequenceData(), fortyTwo);
}

TEST_F(Session, SmallWorkingSizesShowTheInputWithoutRunningAModel) {
    // The limit is 64 pixels on either side of the working size, which is the layer's size times
    // the downsample factor. 63 by 1000 returns the input, 64 by 64 runs the model, and a width of
    // 128 at 1/2 gives exactly 64 and runs it too.
    const struct {
        A_long width, height;
        PF_RationalScale downsampleX;
        bool early;
    } cases[] = {
        {63, 1000, {1, 1}, true},
        {1000, 63, {1, 1}, true},
        {127, 200, {1, 2}, true},  // 127 / 2 truncates to 63
        {128, 200, {1, 2}, false},
        {64, 64, {1, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Without model files any model run would fail: an early out must not need one.
        host::HostOptions options;
        options.pluginPath = c.early ? pathWithoutModels() : "";
        auto host = loadedHost(c.width, c.height, options);
        // Set before the session begins, so that the whole session sees one downsample factor.
        host->composition().effectLayer().downsampleX = c.downsampleX;
        ASSERT_EQ(host->beginSession(), PF_Err_NONE);
        const host::FrameResult frame = host->renderFrame(0);
        EXPECT_EQ(frame.err, PF_Err_NONE);
        EXPECT_TRUE(displayedMessages(*host).empty());
        const host::HostWorld* out = host->outputWorld();
        ASSERT_NE(out, nullptr);
        // The expected input is made at the output world's own size, so the comparison holds for
        // the downsampled cases as well.
        const std::vector<std::uint8_t> input = inputBytes(out->width(), out->height());
        if (c.early) {
            EXPECT_EQ(outputBytes(*host), input);
        } else {
            EXPECT_GT(maxDifference(outputBytes(*host), input), 1);
        }
        EXPECT_EQ(host->endSession(), PF_Err_NONE);
        EXPECT_TRUE(host->breaches().empty()) << host->breaches().describe();
    }
}

// The mode stays at its default here, so the two masks must leave no trace in the identity: all 32
// bytes remain zero.
TEST_F(Session, PreRenderCoversTheInputAndMixesZerosOutsideTextToImage) {
    start(320, 200);
    h->composition().addMask(u"a bubble pattern", 100.0);
    h->composition().addMask(u"Tree", 50.0);
    const host::FrameResult frame = h->renderFrame(0);
    EXPECT_EQ(frame.err, PF_Err_NONE);
    EXPECT_EQ(frame.guidMixIn, std::vector<std::uint8_t>(32, 0));
    EXPECT_EQ(frame.preRenderFlags, 0);
    const PF_LRect whole{0, 0, 320, 200};
    // PF_LRect is nothing but four A_long edges, so one memcmp compares them all.
    EXPECT_EQ(std::memcmp(&frame.resultRect, &whole, sizeof whole), 0);
    EXPECT_EQ(std::memcmp(&frame.maxResultRect, &whole, sizeof whole), 0);
}

TEST_F(Session, TextToImageMixesTheVisibleMasksIntoTheRenderIdentity) {
    start(320, 200);
    // Outside this mode the masks are not mixed in, and the comparisons below would see only
    // zeros.
    setParam(*h, modeId, 4);
    // Only a mask at 0 %: a zeroed state that received nothing.
    h->composition().addMask(u"hidden", 0.0);
    EXPECT_EQ(h->renderFrame(0).guidMixIn, std::vector<std::uint8_t>(32, 0));

    h->composition().addMask(u"a bubble pattern", 100.0);
    h->composition().addMask(u"Tree", 50.0);
    // Each visible mask in the host's order: its name's bytes, then its opacity's four bytes.
    HashState state;
    // The opacities are floats on purpose: sizeof opacity decides how many bytes are hashed, and
    // doubles would feed eight instead of four.
    const std::pair<const char*, float> visible[] = {{"a bubble pattern", 100.0f}, {"Tree", 50.0f}};
    for (const auto& [name, opacity] : visible) {
        // Name and opacity go into one running state, so swapping the two calls or the two masks
        // would give a different hash.
        hashString(name, state);
        hashBytes(&opacity, sizeof opacity, state);
    }
    std::vector<std::uint8_t> expected(32);
    std::memcpy(expected.data(), state.lanes.data(), expected.size());
    const host::FrameResult frame = h->renderFrame(0);
    EXPECT_EQ(frame.err, PF_Err_NONE);
    EXPECT_EQ(frame.guidMixIn, expected);

    // Only the opacity changes, from 50 to 60, while frame time and names stay the same; a host
    // that caches by this identity must see a new one.
    h->composition().masks().back().opacity = 60.0;
    EXPECT_NE(h->renderFrame(0).guidMixIn, expected);
}

TEST_F(Session, CustomNoiseNeedsANoiseLayer) {
    constexpr A_long noiseTypeId = 1025, noiseLayerId = 10;
    start(320, 200);
    // Choice 2 of the popup is "Custom Layer"; choice 1, set at the end of the test, is
    // "Generated".
    setParam(*h, noiseTypeId, 2);
    const host::FrameResult refused = h->renderFrame(0);
    EXPECT_NE(refused.err, PF_Err_NONE);
    EXPECT_EQ(displayedMessages(*h),
              std::vector<std::string>{"\"Noise Type\" is \"Custom Layer\" but no \"Noise\" layer is chosen. "
                                       "Choose a layer or use \"Generated\" noise."});
    // A refused frame still fills the output, with the unchanged input.
    EXPECT_EQ(outputBytes(*h), inputBytes(320, 200));
    // Messages accumulate in the host, so the refusal has to go before the next frame can be
    // checked for having shown none.
    h->clearMessages();

    // A layer with a horizontal ramp: its pixels become the noise vector.
    host::Image ramp(160, 100);
    for (A_long y = 0; y < ramp.height; ++y)
        for (A_long x = 0; x < ramp.width; ++x) {
            // Pixels lie row by row with four floats each, alpha first: x = 2, y = 1 in the 160
            // wide ramp starts at (160 + 2) * 4 = 648.
            float* p = &ramp.argb[(static_cast<std::size_t>(y) * ramp.width + x) * 4];
            p[0] = 1.0f;
            // Dividing by width - 1 makes the ramp reach both ends: 0 at x = 0 and 1 at x = 159.
            p[1] = p[2] = p[3] = static_cast<float>(x) / static_cast<float>(ramp.width - 1);
        }
    h->composition().setLayer(indexOf(*h, noiseLayerId), ramp);
    ASSERT_EQ(h->renderFrame(0).err, PF_Err_NONE);
    EXPECT_TRUE(displayedMessages(*h).empty());
    const std::vector<std::uint8_t> custom = outputBytes(*h);
    setParam(*h, noiseTypeId, 1);
    ASSERT_EQ(h->renderFrame(0).err, PF_Err_NONE);
    EXPECT_GT(maxDifference(outputBytes(*h), custom), 1);
}

TEST_F(Session, MissingModelFileTellsTheUserAndShowsTheInput) {
    host::HostOptions options;
    options.pluginPath = pathWithoutModels();
    start(320, 200, options);
    const host::FrameResult frame = h->renderFrame(0);
    EXPECT_EQ(frame.err, PF_Err_BAD_CALLBACK_PARAM);
    const std::vector<std::string> shown = displayedMessages(*h);
    // Ends the test when the list is empty, since shown[0] is read next.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0],
              "Model file was not found. This means the installation is probably faulty. Please open support ticket.");
    EXPECT_EQ(outputBytes(*h), inputBytes(320, 200));
}

// A plug-in folder beside copies of the built model files, each damaged by `damage`.
std::string pathWithDamagedModels(const std::string& name, std::string (*damage)(std::string)) {
    // The model files are looked for beside the built module, and copies under E2E_WORK_DIR are
    // damaged so that the originals stay usable for other tests.
    const fs::path built = fs::path(VELMORA_MODULE_FILE).parent_path();
    const fs::path folder = fs::path(E2E_WORK_DIR) / name;
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(built)) {
        if (entry.path().extension() != ".bin") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this line from being parsed as a
        // function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Opening the stream truncates an older copy. The damage is thus always applied to fresh
        // bytes, and a second run doesn't flip the same bit back.
        std::ofstream(folder / entry.path().filename(), std::ios::binary) << damage(std::move(bytes));
    }
    return (folder / "Velmora.quarnplugin").string();
}

TEST_F(Session, DamagedModelFilesFailTheFrameAsParsingFailsAndAgainOnARetry) {
    // The first damage flips one bit of the middle byte and keeps the length, so a check of the
    // size alone would not notice it. The second keeps the first half, 500 bytes of 1001.
    // Captureless lambdas convert to the plain function pointer used here.
    const struct {
        const char* folder;
        std::string (*damage)(std::string);
    } cases[] = {
        {"flipped_models", [](std::string b) { b[b.size() / 2] ^= 0x20; return b; }},
        {"truncated_models", [](std::string b) { return b.substr(0, b.size() / 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        host::HostOptions options;
        options.pluginPath = pathWithDamagedModels(c.folder, c.damage);
        start(320, 200, options);
        // The messages are not cleared between attempts, so attempt 2 expects two of them. A
        // failure remembered silently, or a half-read model kept for reuse, would show up here.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            EXPECT_EQ(h->renderFrame(0).err, PF_Err_BAD_CALLBACK_PARAM);
            const std::vector<std::string> shown = displayedMessages(*h);
            ASSERT_EQ(shown.size(), static_cast<std::size_t>(attempt));
            EXPECT_EQ(shown.back(), "Error during model parsing.");
            EXPECT_EQ(outputBytes(*h), inputBytes(320, 200));
        }
        // The session is ended and the host released by hand, so the next pass can start on a new
        // one. gtest calls TearDown once more after the test body, when h is null.
        TearDown();
        h.reset();
    }
}

TEST_F(Session, AFailedParameterReadFailsTheFrameWithTheHostsCode) {
    start(320, 200);
    // The third value read of the snapshot ("Noise Offset") fails.
    h->injectFailure(host::HostCall::checkoutParam, PF_Err_INTERNAL_STRUCT_DAMAGED, 2);
    const host::FrameResult frame = h->renderFrame(0);
    EXPECT_EQ(frame.err, PF_Err_INTERNAL_STRUCT_DAMAGED);
    // Parameters are read during pre-render, so the failure must end the frame there and not
    // surface later in the render command.
    EXPECT_EQ(frame.failedCommand, PF_Cmd_SMART_PRE_RENDER);
    // The next frame reads everything again.
    EXPECT_EQ(h->renderFrame(0).err, PF_Err_NONE);
}

TEST_F(Session, CancelStopsTheFrame) {
    start(320, 200);
    // 1 cancels at the first progress call, and 0 below switches cancelling off. The second frame
    // shows that an interrupted one leaves the session usable.
    h->cancelAtProgressCall(1);
    EXPECT_EQ(h->renderFrame(0).err, PF_Interrupt_CANCEL);
    h->cancelAtProgressCall(0);
    EXPECT_EQ(h->renderFrame(0).err, PF_Err_NONE);
}

TEST_F(Session, PremiereRendersTheSameFrameAsAfterEffects) {
    // Declared outside the inner scope so that the bytes outlive the first host, which must be
    // gone before start loads the module again.
    std::vector<std::uint8_t> afterEffects;
    {
        // The module's parameter registry is process-wide: one loaded instance at a time.
        auto ae = loadedHost(480, 270);
        ASSERT_EQ(ae->beginSession(), PF_Err_NONE);
        ASSERT_EQ(ae->renderFrame(0).err, PF_Err_NONE);
        afterEffects = outputBytes(*ae);
        EXPECT_EQ(ae->endSession(), PF_Err_NONE);
    }
    host::HostOptions options;
    options.app = host::HostApp::premiere;
    start(480, 270, options);
    const host::FrameResult frame = h->renderFrame(0);
    EXPECT_EQ(frame.err, PF_Err_NONE);
    // Compared byte for byte, with no tolerance, unlike the comparison between pixel depths below.
    EXPECT_EQ(outputBytes(*h), afterEffects);
}

TEST_F(Session, DeeperWorldsHoldTheSamePicture) {
    start(480, 270);
    ASSERT_EQ(h->renderFrame(0).err, PF_Err_NONE);
    const host::Image eight = h->outputWorld()->toImage();
    for (PF_PixelFormat format : {PF_PixelFormat_ARGB64, PF_PixelFormat_ARGB128}) {
        SCOPED_TRACE(format);
        // The format is changed within a running session, so the module has to take the depth from
        // each frame and not from the session's start.
        h->options().pixelFormat = format;
        ASSERT_EQ(h->renderFrame(0).err, PF_Err_NONE);
        const host::Image deep = h->outputWorld()->toImage();
        // Guards the loop below, which reads both arrays with one index.
        ASSERT_EQ(deep.argb.size(), eight.argb.size());
        float worst = 0.0f;
        for (std::size_t i = 0; i < deep.argb.size(); ++i) worst = std::max(worst, std::abs(deep.argb[i] - eight.argb[i]));
        // One 8-bit step, 1/255 or about 0.0039, is allowed because the 8-bit picture was
        // quantized; the 1e-6 covers float rounding in the subtraction.
        EXPECT_LE(worst, 1.0f / 255.0f + 1e-6f);
    }
}

}  // namespace
}  // namespace quarn::e2e
