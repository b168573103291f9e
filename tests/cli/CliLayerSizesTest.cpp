// The program with the real module: the sizes each mode needs of its layers, what a refusal for
// them says, and the frames too small to be computed.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "CliProcess.h"

namespace quarn::cli::testing {
namespace {

using CliLayerSizes = ModuleTest;

// Fills a width x height BGRA picture, alpha included, with noise from `seed`, so the same
// arguments give the same pixels and different seeds give pictures that can be told apart. The
// ASSERT ends only this helper; the calling test runs on after a failed write.
void writeNoise(const ScratchDir& dir, const std::string& name, int width, int height, int seed) {
    cv::Mat picture(height, width, CV_8UC4);
    cv::RNG rng(static_cast<std::uint64_t>(seed));
    rng.fill(picture, cv::RNG::UNIFORM, 0, 256);
    // cv::imwrite creates no folders, so a name such as "seq/s-0.png" needs its parent first. A
    // parent that already exists is no error.
    std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
    ASSERT_TRUE(cv::imwrite(dir.file(name), picture)) << name;
}

// IMREAD_UNCHANGED keeps the alpha channel and the bit depth, which the default flag would drop.
// An unreadable file gives an empty picture rather than an exception, so callers compare sizes
// before pixels.
cv::Mat readBack(const ScratchDir& dir, const std::string& name) {
    return cv::imread(dir.file(name), cv::IMREAD_UNCHANGED);
}

// The cases fail on four different rules: 160 against 128 in width; two layers of unequal size;
// two equal layers whose height of 80 is under the effect layer's 96; and 640 / 64 = 10, above the
// factor of 8.
TEST_F(CliLayerSizes, ARefusalForTheLayersSizesNamesTheEffectLayerAndEachLayerShown) {
    ScratchDir dir("refusal");
    writeNoise(dir, "e.png", 128, 96, 1);
    writeNoise(dir, "wide.png", 160, 96, 2);
    writeNoise(dir, "short.png", 128, 80, 3);
    writeNoise(dir, "tall.png", 64, 640, 4);
    for (int n = 0; n < 2; ++n) writeNoise(dir, fmt::format("seq/s-{}.png", n), 128, 80, 5 + n);
    // The part the refusals share: it stands between the plug-in's own sentence and the list of
    // layers the program adds.
    const std::string code =
        " (Smart Render failed with code 516 (the plug-in reported a failure)); ";
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        // Input 3 (layer 46) is hidden while "Number of Input Layers" is 2: neither checked nor
        // named.
        {{"--mode", "Neural Transition", "--input", "wide.png", "--layer", "26=e.png", "--layer",
          "46=short.png"},
         "All input layers need to have the same size as the effect layer." + code +
             "the effect layer is 160 x 96 (wide.png); 26 (\"Layer\") is 128 x 96 (e.png)"},
        // A sequence is named as it was given.
        {{"--mode", "Frame Interpolation", "--input", "e.png", "--layer", "1042=wide.png",
          "--layer", "1043=seq/s-#.png", "--param", "1041=0.5", "--frames", "0-1", "--out",
          "f-#.png"},
         "The layers \"0\" and \"1\" need to have the same size." + code +
             "the effect layer is 128 x 96 (e.png); 1042 (\"0\") is 160 x 96 (wide.png), 1043 "
             "(\"1\") is 128 x 80 (seq/s-#.png)"},
        {{"--mode", "Frame Interpolation", "--input", "e.png", "--layer", "1042=short.png",
          "--layer", "1043=short.png", "--param", "1041=0.5"},
         "Layer \"0\" needs to be at least as large as the effect layer." + code +
             "the effect layer is 128 x 96 (e.png); 1042 (\"0\") is 128 x 80 (short.png), 1043 "
             "(\"1\") is 128 x 80 (short.png)"},
        // A blend of two (a single input is passed through before the check); the effect layer
        // of --size has no file.
        {{"--mode", "Neural Transition", "--size", "64x640", "--layer", "26=tall.png", "--param",
          "27=50", "--layer", "36=tall.png", "--param", "37=50"},
         "Neural Transition needs an effect layer whose width and height differ by a factor of 8 "
         "at most." +
             code +
             "the effect layer is 64 x 640; 26 (\"Layer\") is 64 x 640 (tall.png), 36 (\"Layer\") "
             "is 64 x 640 (tall.png)"},
    };
    // The cases share one folder. They can't disturb each other because a refused render writes no
    // picture.
    for (const auto& c : cases) {
        std::vector<std::string> args{"render"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = runVelmora(args, dir.path());
        EXPECT_EQ(result.exitCode, 1) << result.err;
        // The newline closes the expected text, so the list of layers must end exactly there. A
        // hidden layer added to it, such as 46 in the first case, would break the match.
        EXPECT_TRUE(contains(result.err, "velmora: error: frame 0: " + c.line + "\n"))
            << result.err;
    }
    // Looked for once after all cases: velmora.png for those that pass no --out, f-0.png for the
    // sequence.
    EXPECT_FALSE(std::filesystem::exists(dir.file("velmora.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("f-0.png")));
}

// A layer is shown from its top-left corner: a larger one renders, cut to the effect layer.
TEST_F(CliLayerSizes, ALargerLayerShowsItsTopLeftCorner) {
    // The effect layer and the big layer come from different seeds, so an output that merely
    // showed the effect layer would fail the comparison below.
    ScratchDir dir("larger");
    writeNoise(dir, "e.png", 128, 96, 1);
    writeNoise(dir, "big.png", 200, 150, 2);
    // The region shares its pixels with the whole 200 x 150 picture, and OpenCV's reference count
    // keeps them alive after the temporary is gone.
    const cv::Mat corner = readBack(dir, "big.png")(cv::Rect(0, 0, 128, 96));
    const std::vector<std::string> cases[] = {
        {"--mode", "Frame Interpolation", "--layer", "1042=big.png", "--layer", "1043=big.png",
         "--param", "1041=0"},
        {"--mode", "Neural Transition", "--layer", "26=big.png"},
    };
    for (const auto& c : cases) {
        // Both cases write out.png, the second over the first. The ASSERT on the exit code stops
        // the test before a picture left by the first could be compared.
        std::vector<std::string> args{"render", "--input", "e.png", "--out", "out.png"};
        args.insert(args.end(), c.begin(), c.end());
        const auto result = runVelmora(args, dir.path());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const cv::Mat out = readBack(dir, "out.png");
        // cv::norm throws on pictures of different sizes, so the size is asserted first. c[1] is
        // the mode's name, which follows "--mode" in each case.
        ASSERT_EQ(out.size(), corner.size()) << c[1];
        EXPECT_EQ(cv::norm(out, corner, cv::NORM_INF), 0) << c[1];
    }
}

// The cases bracket the limit: 63 in width alone, 63 in height alone, both sides under it, and 64
// x 64, which is large enough and must be computed.
TEST_F(CliLayerSizes, AFrameUnderSixtyFourPixelsIsTheEffectLayerWithAWarning) {
    ScratchDir dir("small");
    const struct {
        int width, height;
        bool warned;
    } cases[] = {{63, 200, true}, {200, 63, true}, {48, 36, true}, {64, 64, false}};
    for (const auto& c : cases) {
        writeNoise(dir, "in.png", c.width, c.height, c.width);
        // A clip: the warning comes once, before the first frame.
        const auto result = runVelmora(
            {"render", "--input", "in.png", "--frames", "0-1", "--out", "f-#.png"}, dir.path());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::string warning = fmt::format(
            "velmora: warning: the frame is {} x {}, under 64 pixels in width or height: Velmora "
            "renders no frame that small and shows the effect layer unchanged\n",
            c.width, c.height);
        if (c.warned) {
            // Position 0 from the front puts the warning before all other output; position 0 from
            // the back means its last occurrence is also its first, so the second frame did not
            // repeat it.
            EXPECT_EQ(result.err.find(warning), 0u) << result.err;
            EXPECT_EQ(result.err.rfind(warning), 0u) << "once: " << result.err;
        } else {
            EXPECT_FALSE(contains(result.err, "warning")) << result.err;
        }
        // The second frame is compared, which shows that the unchanged effect layer is not limited
        // to the frame that follows the warning.
        const cv::Mat in = readBack(dir, "in.png");
        const cv::Mat out = readBack(dir, "f-1.png");
        ASSERT_EQ(out.size(), in.size());
        // Generative makes a picture of its own at 64 x 64.
        EXPECT_EQ(cv::norm(out, in, cv::NORM_INF) == 0, c.warned) << c.width << " x " << c.height;
    }
    // Another plug-in's frames are its own matter.
    const auto probe =
        runVelmora({"render", "--plugin", probePlugin(), "--size", "8x8", "--quiet"}, dir.path());
    // 8 x 8 is far under 64 pixels, yet the probe plug-in must render it without the warning, so
    // the limit can't be applied to every plug-in.
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    EXPECT_FALSE(contains(probe.err, "warning")) << probe.err;
}

}  // namespace
}  // namespace quarn::cli::testing
