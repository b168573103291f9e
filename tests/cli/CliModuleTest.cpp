// The program with the real module and its stand-in models.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "CliProcess.h"
#include "ModelKeys.h"

namespace quarn::cli::testing {
namespace {

using CliModule = ModuleTest;

// Two renders of one frame are compared: the 8-bit one is checked for layout and content, then
// serves as the reference for the 16-bit one.
TEST_F(CliModule, RendersAGenerativeFrameFromTheDefaultPlugin) {
    ScratchDir dir("generative");
    // Inside (the default scaling) letterboxes the square picture: 96 x 96 in the middle of
    // 128 x 96, with 16 transparent columns on each side.
    const auto result = runVelmora(
        {"render", "--mode", "Generative", "--size", "128x96", "--out", "gen.png"}, dir.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The plug-in's own log lines and LibTorch's warnings stay out of the program's output.
    EXPECT_EQ(result.out, "wrote gen.png\n");
    // Must be empty to the last byte, so a single log line from the plug-in or a library fails the
    // test.
    EXPECT_EQ(result.err, "");
    const cv::Mat png = cv::imread(dir.file("gen.png"), cv::IMREAD_UNCHANGED);
    ASSERT_EQ(png.type(), CV_8UC4);
    ASSERT_EQ(png.size(), cv::Size(128, 96));
    std::vector<cv::Mat> bgra;
    // OpenCV keeps the channels as blue, green, red, alpha, so index 3 is the alpha checked below.
    // The right margin starts at 16 + 96 = 112.
    cv::split(png, bgra);
    const cv::Rect picture(16, 0, 96, 96);
    EXPECT_EQ(cv::countNonZero(bgra[3](cv::Rect(0, 0, 16, 96))), 0);
    EXPECT_EQ(cv::countNonZero(bgra[3](cv::Rect(112, 0, 16, 96))), 0);
    double low = 0, high = 0;
    cv::minMaxLoc(bgra[3](picture), &low, &high);
    // 255 is the highest 8-bit value, so a minimum of 255 proves that every pixel of the square is
    // opaque; `high` needs no check.
    EXPECT_EQ(low, 255);
    cv::Scalar mean, spread;
    cv::meanStdDev(png(picture), mean, spread);
    // Adds the standard deviations of blue, green and red. Alpha is left out: it is constant here
    // and says nothing about the picture.
    EXPECT_GT(spread[0] + spread[1] + spread[2], 10) << "a generated picture, not a flat colour";

    // The same frame at 16 bits: a 16-bit PNG of the same picture.
    const auto deep = runVelmora(
        {"render", "--size", "128x96", "--depth", "16", "--out", "gen16.png"}, dir.path());
    ASSERT_EQ(deep.exitCode, 0) << deep.err;
    const cv::Mat png16 = cv::imread(dir.file("gen16.png"), cv::IMREAD_UNCHANGED);
    ASSERT_EQ(png16.type(), CV_16UC4);
    cv::Mat as8;
    // The factor is 1/257, which maps 65535 to 255 and 32896 to 128. The two depths are rounded
    // separately, so a difference of one step per channel is allowed.
    png16.convertTo(as8, CV_8U, 255.0 / 65535.0);
    EXPECT_LE(cv::norm(as8, png, cv::NORM_INF), 1);
}

// The counterpart of the empty standard error in the test above: with --verbose the log appears
// there, while standard output still holds nothing but the list of files, so scripts can go on
// reading it.
TEST_F(CliModule, VerboseShowsThePluginsLogOnStandardError) {
    ScratchDir dir("verbose");
    const auto result =
        runVelmora({"render", "--size", "64x64", "--verbose", "--out", "v.png"}, dir.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "wrote v.png\n");
    EXPECT_TRUE(contains(result.err, "[console]")) << result.err;
    EXPECT_TRUE(contains(result.err, "Global Setup")) << result.err;
}

TEST_F(CliModule, MasksAreTheTextToImagePrompts) {
    ScratchDir dir("masks");
    // Renders in.png with one --mask per prompt, in the order given. It uses EXPECT because an
    // ASSERT can't be used in a function that returns a value; after a failed run the caller may
    // get an empty picture.
    const auto render = [&](std::vector<std::string> masks, const std::string& out) {
        std::vector<std::string> args = {"render", "--mode", "Text-to-Image", "--input", "in.png",
                                         "--out",  out};
        for (const auto& mask : masks) args.insert(args.end(), {"--mask", mask});
        const auto result = runVelmora(args, dir.path());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return cv::imread(dir.file(out), cv::IMREAD_UNCHANGED);
    };
    // cv::Mat takes rows first, so this is 96 wide and 72 high. Both sides are over the 64 pixels
    // below which the effect layer would be shown unchanged whatever the prompts.
    cv::Mat input(72, 96, CV_8UC4);
    cv::randu(input, 0, 256);
    ASSERT_TRUE(cv::imwrite(dir.file("in.png"), input));

    // No visible mask: the plug-in copies its input.
    const cv::Mat hidden = render({"a bubble pattern@0"}, "hidden.png");
    ASSERT_EQ(hidden.size(), input.size());
    EXPECT_EQ(cv::norm(hidden, input, cv::NORM_INF), 0);

    const cv::Mat bubbles = render({"a bubble pattern"}, "bubbles.png");
    const cv::Mat sky = render({"a red sky"}, "sky.png");
    const cv::Mat both = render({"a bubble pattern", "a red sky@50"}, "both.png");
    ASSERT_EQ(bubbles.size(), input.size());
    // NORM_INF is the largest difference in any channel, so a value above 0 only asks that some
    // pixel differs. How the picture looks is not judged.
    EXPECT_GT(cv::norm(bubbles, input, cv::NORM_INF), 0);
    EXPECT_GT(cv::norm(bubbles, sky, cv::NORM_INF), 0) << "other prompts, other pictures";
    EXPECT_GT(cv::norm(both, bubbles, cv::NORM_INF), 0) << "the second prompt weighs in";
}

TEST_F(CliModule, AMissingModelFileIsTheRenderFailureWithThePluginsMessage) {
    ScratchDir dir("nomodels");
    // The module alone in a folder: the model files it looks for beside itself are not there.
    const auto lonely = dir.path() / "Velmora.quarnplugin";
    // The copy goes into the scratch folder itself, which is therefore both the working folder and
    // the folder named at the end of the expected message.
    std::filesystem::copy_file(modulePath(), lonely);
    const auto result =
        runVelmora({"render", "--plugin", lonely.string(), "--size", "96x96"}, dir.path());
    EXPECT_EQ(result.exitCode, 1);
    // One line: the plug-in's message as it is, the host's code, then the folder the renderer
    // found without the files.
    EXPECT_TRUE(contains(result.err,
                         "velmora: error: frame 0: Model file was not found. This means the "
                         "installation is probably faulty. Please open support ticket. (Smart "
                         "Render failed with code 516 (the plug-in reported a failure)); none of "
                         "the 10 model files (<key>.bin) is in " +
                             dir.path().string() + "\n"))
        << result.err;
    // The first and last occurrence coincide only when the sentence stands once. Were it absent,
    // both would be npos and equal too, so this relies on the match above.
    EXPECT_EQ(result.err.find("Model file was not found"),
              result.err.rfind("Model file was not found"))
        << "said once: " << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("velmora.png")));
}

// Each kind takes the place of one model file while the other models stay available, so the
// failure can only come from that entry. The render must fail both soon and with the right
// description.
TEST_F(CliModule, AModelFileThatIsNoRegularFileFailsTheRenderAtOnceSayingWhatItIs) {
    ScratchDir dir("specialmodels");
    // The module beside links to the built model files, one of them replaced.
    const auto folder = dir.path() / "plugin";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(modulePath(), folder / "Velmora.quarnplugin");
    const auto built = std::filesystem::path(modulePath()).parent_path();
    // Links spare copying the models, and the module's folder looks complete to it apart from the
    // entry replaced below.
    for (const auto& entry : std::filesystem::directory_iterator(built))
        if (entry.path().extension() == ".bin")
            std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
    // The one path that changes between rounds. It begins as a link to the built file, and the
    // name of the file comes from the build's key, not from a literal.
    const auto generator = folder / (std::string(build::keyBg128) + ".bin");
    // The target of the last case's link. It has to exist, or the link would dangle and not be a
    // folder.
    std::filesystem::create_directories(dir.path() / "elsewhere");
    const struct {
        // Puts the entry at `generator`, which must be free when this is called.
        std::function<void()> make;
        const char* is;
    } kinds[] = {
        {[&] { ASSERT_EQ(::mkfifo(generator.c_str(), 0600), 0); }, "is a named pipe"},
        {[&] { std::filesystem::create_symlink("/dev/zero", generator); }, "is a device"},
        {[&] { std::filesystem::create_symlink("/dev/null", generator); }, "is a device"},
        {[&] { std::filesystem::create_directory(generator); }, "is a folder"},
        {[&] { std::filesystem::create_directory_symlink(dir.path() / "elsewhere", generator); },
         "is a folder"},
    };
    for (const auto& kind : kinds) {
        // Removes the entry itself and doesn't follow links, so the built model, the devices and
        // the target folder stay untouched. It also clears what the previous round left, whether a
        // pipe, a link or an empty folder.
        std::filesystem::remove(generator);
        kind.make();
        // "Low" renders with the 128-pixel generator, whose file this is.
        const auto result =
            runVelmoraWithin(60,
                             {"render", "--plugin", (folder / "Velmora.quarnplugin").string(),
                              "--param", "Resolution=Low", "--size", "96x96", "--out", "m.png"},
                             dir.path());
        // Opening a pipe without a writer blocks, and /dev/zero never ends, so a program that
        // simply read the file could hang. The limit of 60 seconds passed above turns that into a
        // failed check.
        EXPECT_EQ(result.exitCode, 1) << kind.is << "\n" << result.err;
        // The plug-in's own message as it is; the renderer's note says what the path is.
        EXPECT_TRUE(contains(result.err,
                             "velmora: error: frame 0: Model file was not found. This means the "
                             "installation is probably faulty. Please open support ticket. "
                             "(Smart Render failed with code 516 (the plug-in reported a "
                             "failure)); model file " +
                                 generator.filename().string() + " in " + folder.string() + " " +
                                 kind.is + ", not a regular file\n"))
            << result.err;
        // The entry exists but is of the wrong kind, so the note must not call it missing.
        EXPECT_FALSE(contains(result.err, "missing")) << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("m.png")));
    }
}

// These are refused as wrong command lines, with exit code 2, unlike the failed renders above,
// which end with 1. The ids, limits and choices in the messages are those of the real module, so
// changing its parameters means changing these texts.
TEST_F(CliModule, UnknownIdsAndRangesComeFromTheModulesDeclarations) {
    ScratchDir dir("declarations");
    const auto unknown =
        runVelmora({"render", "--param", "1037=1"}, dir.path());  // an id Velmora never uses
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(contains(unknown.err, "the plug-in has no parameter with id 1037")) << unknown.err;
    // 1001 is one above the slider's upper limit, the nearest value that must be refused.
    const auto range = runVelmora({"render", "--param", "24=1001"}, dir.path());
    EXPECT_EQ(range.exitCode, 2);
    EXPECT_TRUE(
        contains(range.err, "parameter 24 (\"Class\", slider) takes an integer from 1 to 1000"))
        << range.err;
    const auto popup = runVelmora({"render", "--param", "1024=Ultra"}, dir.path());
    EXPECT_EQ(popup.exitCode, 2);
    EXPECT_TRUE(contains(
        popup.err, "(\"Resolution\", popup) takes a choice from 1 to 3 (1 Low, 2 Medium, 3 High)"))
        << popup.err;
}

}  // namespace
}  // namespace quarn::cli::testing
