// The program against a plug-in of the tests' own, which copies its input to its output and
// shows the parameter values it received as a message.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "BuildSettings.h"
#include "CliProcess.h"

namespace quarn::cli::testing {
namespace {

// A 5 x 3 picture whose every channel, alpha included, differs from pixel to pixel.
cv::Mat gradient() {
    // OpenCV takes rows before columns, so (3, 5) is the picture 5 wide and 3 high that later
    // checks write as cv::Size(5, 3).
    cv::Mat image(3, 5, CV_8UC4);
    // Alpha is 0, 51, 102, 153 and 204 from left to right. Column 0 is fully transparent yet still
    // has green and red values, so an exact comparison also notices colour lost where alpha is 0.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.at<cv::Vec4b>(y, x) =
                cv::Vec4b(static_cast<uchar>(10 * x), static_cast<uchar>(20 * y + 1),
                          static_cast<uchar>(250 - x * y), static_cast<uchar>(51 * x));
    return image;
}

TEST(CliArguments, BadCommandLinesExitWithTheReason) {
    ScratchDir dir("arguments");
    // These files exist but do not hold what their names promise. They separate "not an image
    // file" and "cannot load the plug-in" from the messages about absent files.
    std::ofstream(dir.file("notes.png")) << "no picture";
    std::ofstream(dir.file("module.quarnplugin")) << "no module";
    std::filesystem::create_directories(dir.path() / "folder.png");
    // One column more than the 30000 allowed, and a single row, so the limit is crossed by the
    // smallest step with little data.
    ASSERT_TRUE(cv::imwrite(dir.file("wide.png"), cv::Mat(1, 30001, CV_8UC3, cv::Scalar(0))));
    // Each case is a command line, its exit code and a part of the expected error text. Code 2
    // stands for a command line that is wrong in itself, code 1 for a failure met while carrying
    // it out, such as a module that does not load.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* reason;
    } cases[] = {
        {{}, 2, "missing command"},
        {{"render", "--bogus", "1"}, 2, "unknown option --bogus"},
        {withProbe({"--param", "9999=1"}), 2, "the plug-in has no parameter with id 9999"},
        {withProbe({"--param", "1032=0"}), 2,
         "parameter 1032 (\"Noise Seed\", slider) takes an integer from 1 to 10000, not \"0\""},
        {withProbe({"--param", "25=101"}), 2,
         "(\"Influence\", percent slider) takes a number from 0 to 100 (percent)"},
        {withProbe({"--param", "1036=5"}), 2,
         "takes a choice from 1 to 4 (1 Generative, 2 Neural Transition, 3 Frame Interpolation, 4 "
         "Text-to-Image)"},
        {withProbe({"--mode", "Painting"}), 2,
         "parameter 1036 (\"Mode\", popup) takes a choice from 1 to 4"},
        {withProbe({"--param", "1031=yes"}), 2, "(\"Normalize\", checkbox) takes 0 or 1"},
        {withProbe({"--param", "1028=1e9"}), 2,
         "(\"Noise Offset\", angle) takes an angle in degrees"},
        {withProbe({"--param", "1042=a.png"}), 2, "--layer ID=FILE"},
        {withProbe({"--param", "21=1"}), 2, "(\"Display\", group start) takes no value"},
        {withProbe({"--layer", "1032=notes.png"}), 2,
         "cannot read image notes.png: not an image file"},
        {withProbe({"--layer", "9=absent.png"}), 2, "cannot read image absent.png: no such file"},
        {withProbe({"--input", "absent.png"}), 2, "cannot read image absent.png: no such file"},
        {withProbe({"--frames", "0-2"}), 2, "3 frames need a numbered --out pattern"},
        {withProbe({"--input", "wide.png"}), 2,
         "wide.png is 30001 x 1: a layer's sides go from 1 to 30000"},
        {withProbe({"--layer", "26=wide.png"}), 2, "wide.png is 30001 x 1"},
        // The output is checked before anything renders: the probe would fail as asked. A name
        // taken by a folder is a wrong command line; a folder that cannot be made or written in
        // is a failure of the render.
        {withProbe({"--param", "2000=1", "--out", "folder.png"}), 2,
         "cannot write folder.png: it is a folder"},
        {withProbe({"--param", "2000=1", "--out", "notes.png/frame.png"}), 1,
         "cannot create the folder notes.png"},
        {withProbe({"--param", "2000=1", "--out", "/sys/velmora.png"}), 1,
         "cannot write /sys/velmora.png: "},
        {withProbe({"--host", "premiere", "--mode", "Text-to-Image"}), 2,
         "Text-to-Image reads the effect layer's masks, which Premiere Pro does not offer"},
        {withProbe({"--host", "premiere", "--param", "1036=4", "--mask", "a sky"}), 2,
         "render it with --host aftereffects"},
        {{"render", "--plugin", "absent.quarnplugin"},
         1,
         "no plug-in module at absent.quarnplugin"},
        {{"render", "--plugin", "module.quarnplugin"}, 1, "cannot load the plug-in"},
    };
    // All cases share one folder and the checks are EXPECT, so one failing case does not hide the
    // rest. The arguments are printed because the loop gives no other clue to which case failed.
    for (const auto& c : cases) {
        const auto result = runVelmora(c.args, dir.path());
        EXPECT_EQ(result.exitCode, c.exitCode) << ::testing::PrintToString(c.args) << "\n"
                                               << result.err;
        EXPECT_TRUE(contains(result.err, "velmora: error: ")) << result.err;
        EXPECT_TRUE(contains(result.err, c.reason))
            << ::testing::PrintToString(c.args) << " gave:\n"
            << result.err;
        // velmora.png is the name used when --out is not given. If a case did write it, the cases
        // after it would fail here too, so look at the first failure.
        EXPECT_FALSE(std::filesystem::exists(dir.file("velmora.png")))
            << ::testing::PrintToString(c.args);
    }
    // Ids must be ids of the plug-in's layer parameters, which only the plug-in knows.
    ASSERT_TRUE(cv::imwrite(dir.file("small.png"), gradient()));
    // The picture has to be readable to get as far as the check of the id: with notes.png, the
    // same id 1032 is reported above as an unreadable image instead.
    const auto notLayer = runVelmora(withProbe({"--layer", "1032=small.png"}), dir.path());
    EXPECT_EQ(notLayer.exitCode, 2);
    EXPECT_TRUE(contains(notLayer.err, "parameter 1032 (\"Noise Seed\", slider) is no layer"))
        << notLayer.err;
}

TEST(CliArguments, HelpDocumentsEveryOption) {
    ScratchDir dir("help");
    const auto result = runVelmora({"--help"}, dir.path());
    EXPECT_EQ(result.exitCode, 0);
    // The list holds commands, options, file extensions and a frame pattern, each searched for as
    // plain text in standard output. It is kept by hand, so a new option is covered only once its
    // name is added here.
    for (const char* option :
         {"render",   "--mode",    "--param",  "--size", "--input", "--depth",
          "--layer",  "--mask",    "--frames", "--time", "--host",  "--out",
          "--plugin", "--verbose", "--help",   "params", "--start", "--threads",
          "--quiet",  "--version", ".exr",     ".tif",   "%04d"}) {
        EXPECT_TRUE(contains(result.out, option)) << option;
    }
}

TEST(CliValues, ReachThePluginInTheHostsUnits) {
    ScratchDir dir("values");
    // The values are given in the forms a user may type: a mode name in lower case, a percentage
    // with its sign, a negative angle of two full turns. The probe's message then shows what
    // arrived after conversion.
    const auto result =
        runVelmora(withProbe({"--mode", "text-to-image", "--param", "1032=7", "--param", "25=12.5%",
                              "--param", "1027=-4.25", "--param", "1028=-720", "--param", "1031=0",
                              "--size", "80x60", "--mask", "a bubble pattern", "--mask", "sky@50"}),
                   dir.path());
    // This stops the test on a failed run, since the message checked below exists only if the
    // probe has rendered.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Popups 1-based, percent as shown, angles as 16.16 fixed point (-720 * 65536).
    EXPECT_TRUE(contains(result.err,
                         "Velmora: probe: mode 4 seed 7 influence 12.5000 content -4.2500 angle "
                         "-47185920 normalize 0 layer 0x0 masks 2 size 80x60 time 0"))
        << result.err;
    // No --out was given, so this also fixes the default file name.
    EXPECT_TRUE(contains(result.out, "wrote velmora.png"));

    // --mode 2 and --param 1036=3 set the same parameter, and the probe reports 3: the later
    // option replaces the earlier one. It also shows that --mode takes a number as well as a name.
    const auto byNumber = runVelmora(withProbe({"--mode", "2", "--param", "1036=3"}), dir.path());
    EXPECT_TRUE(contains(byNumber.err, "probe: mode 3 "))
        << byNumber.err;  // --param comes after --mode
}

TEST(CliOutput, EightBitPngsAreTheRenderedWorldWithItsAlpha) {
    ScratchDir dir("png8");
    ASSERT_TRUE(cv::imwrite(dir.file("in.png"), gradient()));
    // Both hosts have to give the same pixels. The second run writes over the first one's
    // copy.png, and the exit code is asserted before reading so that a leftover file cannot stand
    // in for a failed run.
    for (const char* host : {"aftereffects", "premiere"}) {
        const auto result = runVelmora(
            withProbe({"--input", "in.png", "--host", host, "--out", "out/copy.png"}), dir.path());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // IMREAD_UNCHANGED keeps the alpha channel and the bit depth of the file. The default flag
        // would return three 8-bit channels, and the type check below would fail.
        const cv::Mat png = cv::imread(dir.file("out/copy.png"), cv::IMREAD_UNCHANGED);
        // The type is asserted first because cv::norm throws when the two pictures differ in type
        // or size.
        ASSERT_EQ(png.type(), CV_8UC4) << host;
        // NORM_INF is the largest difference in any single channel, so 0 means that the pictures
        // are equal in every value.
        EXPECT_EQ(cv::norm(png, gradient(), cv::NORM_INF), 0) << host;
    }
}

TEST(CliOutput, DeepRendersAreSixteenBitPngs) {
    ScratchDir dir("png16");
    ASSERT_TRUE(cv::imwrite(dir.file("in.png"), gradient()));
    cv::Mat expected;
    // The factor is 257, which takes 255 to 65535 exactly and 51 to 13107. CV_16U names only the
    // depth, so convertTo keeps the four channels and scales alpha like the colours.
    gradient().convertTo(expected, CV_16U, 65535.0 / 255.0);
    for (const char* depth : {"16", "32"}) {
        const auto result = runVelmora(
            withProbe({"--input", "in.png", "--depth", depth, "--out", "deep.png"}), dir.path());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // Both depths end in a 16-bit file, but with different tolerances. One step of the
        // 0..32768 scale is worth about two steps of 0..65535, hence the 2 allowed for depth 16,
        // while depth 32 has to match exactly.
        const cv::Mat png = cv::imread(dir.file("deep.png"), cv::IMREAD_UNCHANGED);
        ASSERT_EQ(png.type(), CV_16UC4) << depth;
        ASSERT_EQ(png.size(), cv::Size(5, 3));
        // A 16-bit world holds 0..32768, so an 8-bit value passes through one rounding step.
        EXPECT_LE(cv::norm(png, expected, cv::NORM_INF), depth == std::string("16") ? 2 : 0)
            << depth;
    }
}

TEST(CliFrames, RangesRenderEveryFrameIntoTheNumberedPattern) {
    ScratchDir dir("frames");
    // Three # signs pad the number to three digits, so frame 2 becomes f-002.png. The folder seq
    // does not exist beforehand, so the program has to create it.
    const auto frames = runVelmora(
        withProbe({"--size", "8x8", "--frames", "2-4", "--out", "seq/f-###.png"}), dir.path());
    ASSERT_EQ(frames.exitCode, 0) << frames.err;
    // The names are built with a fixed "00", which fits one-digit frames only. Each frame is
    // checked in three places: its file, the time the probe reported and the line on standard
    // output.
    for (int frame : {2, 3, 4}) {
        EXPECT_TRUE(std::filesystem::exists(dir.file("seq/f-00" + std::to_string(frame) + ".png")))
            << frame;
        EXPECT_TRUE(contains(frames.err, "time " + std::to_string(frame))) << frames.err;
        EXPECT_TRUE(contains(frames.out, "wrote seq/f-00" + std::to_string(frame) + ".png"));
    }
    // Frame 1 lies just below the range, so a start that is off by one would show here.
    EXPECT_FALSE(std::filesystem::exists(dir.file("seq/f-001.png")));
    // Progress of a log rather than a terminal: one line per frame.
    EXPECT_TRUE(contains(frames.err, "frame 4 (3 of 3, 100%) written to seq/f-004.png"))
        << frames.err;

    // The composition runs at 30 frames a second: 0.1 s to 0.2 s are frames 3 to 6.
    const auto times = runVelmora(
        withProbe({"--size", "8x8", "--time", "0.1-0.2", "--out", "t-#.png"}), dir.path());
    ASSERT_EQ(times.exitCode, 0) << times.err;
    // Both ends of the time range are included: 0.1 * 30 = 3 and 0.2 * 30 = 6, while t-7 would be
    // one frame too many. A single # adds no padding.
    EXPECT_TRUE(std::filesystem::exists(dir.file("t-3.png")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("t-6.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("t-7.png")));
}

// The gradient with frame n's own red channel.
cv::Mat sequenceFrame(int n) {
    cv::Mat image = gradient();
    // Channel 2 is red in OpenCV's BGR order. The cast wraps above 255: frames 5 to 8 start at
    // 200, 240, 24 (280 - 256) and 64 (320 - 256). With x adding at most 4, no two of them share a
    // red value, so a mixed-up frame is noticed.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) image.at<cv::Vec4b>(y, x)[2] = static_cast<uchar>(40 * n + x);
    return image;
}

TEST(CliSequences, FrameNOfTheRenderShowsFileStartPlusNOfEachSequence) {
    ScratchDir dir("sequences");
    std::filesystem::create_directories(dir.path() / "seq");
    // The files are numbered 5 to 8 and the render's frames 0 to 3, so using the frame number
    // without --start would look for files that do not exist.
    for (int n = 5; n <= 8; ++n)
        ASSERT_TRUE(
            cv::imwrite(dir.file("seq/s-000" + std::to_string(n) + ".png"), sequenceFrame(n)));
    // Two rows and seven columns: wider and lower than the 5 x 3 frame, so the layer the probe
    // reports is cut to 5x2.
    ASSERT_TRUE(cv::imwrite(dir.file("still.png"), cv::Mat(2, 7, CV_8UC4, cv::Scalar(1, 2, 3, 4))));
    // Both spellings of a four-digit number must find the same files. The second round writes over
    // the pictures of the first.
    for (const char* pattern : {"seq/s-####.png", "seq/s-%04d.png"}) {
        const auto result =
            runVelmora(withProbe({"--input", pattern, "--start", "5", "--frames", "0-3", "--layer",
                                  "1042=still.png", "--out", "out/o-#.png"}),
                       dir.path());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        for (int frame = 0; frame <= 3; ++frame) {
            const cv::Mat png = cv::imread(dir.file("out/o-" + std::to_string(frame) + ".png"),
                                           cv::IMREAD_UNCHANGED);
            ASSERT_EQ(png.size(), cv::Size(5, 3)) << pattern << " " << frame;
            // Frame 2, for example, must equal file 7, whose red channel runs from 24 to 28.
            EXPECT_EQ(cv::norm(png, sequenceFrame(5 + frame), cv::NORM_INF), 0)
                << pattern << " " << frame;
        }
        // The still layer shows at every frame (cut to the 5 x 3 the frame asks for).
        EXPECT_TRUE(contains(result.err, "layer 5x2 masks 0 size 5x3 time 3")) << result.err;
    }

    // A missing file anywhere in the range stops the render before any frame is written.
    std::filesystem::remove(dir.file("seq/s-0007.png"));
    // The sequence is now a layer instead of the input, so --size has to give the size of the
    // frame.
    const auto missing =
        runVelmora(withProbe({"--layer", "1042=seq/s-####.png", "--start", "5", "--frames", "0-3",
                              "--size", "5x3", "--out", "gap/o-#.png"}),
                   dir.path());
    EXPECT_EQ(missing.exitCode, 2);
    // The whole of standard error is compared, not a part of it. A message from the probe or a
    // progress line would show that a frame had been rendered before the gap was found.
    EXPECT_EQ(missing.err,
              "velmora: error: cannot read image seq/s-0007.png: no such file (frame 2 of the "
              "sequence seq/s-####.png from --start 5)\n");
    EXPECT_EQ(missing.out, "");
    // Not even the output folder may be left behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "gap"));
    // Only the frames rendered need their files.
    const auto before =
        runVelmora(withProbe({"--layer", "1042=seq/s-####.png", "--start", "5", "--frames", "0-1",
                              "--size", "5x3", "--out", "gap/o-#.png"}),
                   dir.path());
    EXPECT_EQ(before.exitCode, 0) << before.err;

    // A frame of another size fails the render that has begun at that frame (its number and
    // its file, and the frame whose size the layer has); the frames before it stay written.
    ASSERT_TRUE(cv::imwrite(dir.file("seq/s-0007.png"), cv::Mat(4, 4, CV_8UC4, cv::Scalar(0))));
    const auto resized = runVelmora(withProbe({"--input", "seq/s-####.png", "--start", "5",
                                               "--frames", "0-3", "--out", "r-#.png"}),
                                    dir.path());
    // The exit code is 1 here, unlike the 2 for a missing file: files are looked for before the
    // render, but the differing size ends a render already under way.
    EXPECT_EQ(resized.exitCode, 1);
    EXPECT_TRUE(contains(resized.err,
                         "velmora: error: frame 2: seq/s-0007.png is 4 x 4, but the frames of "
                         "seq/s-####.png are 5 x 3 from frame 0 (seq/s-0005.png) on\n"))
        << resized.err;
    // Standard output names exactly the frames finished before the failure, in order.
    EXPECT_EQ(resized.out, "wrote r-0.png\nwrote r-1.png\n");
    // The frame of another size is the first: the frame that fails is still the one read
    // second, and the message names both.
    ASSERT_TRUE(cv::imwrite(dir.file("seq/s-0007.png"), sequenceFrame(7)));
    ASSERT_TRUE(cv::imwrite(dir.file("seq/s-0005.png"), cv::Mat(4, 4, CV_8UC4, cv::Scalar(0))));
    const auto first = runVelmora(withProbe({"--input", "seq/s-####.png", "--start", "5",
                                             "--frames", "0-3", "--out", "f-#.png"}),
                                  dir.path());
    EXPECT_EQ(first.exitCode, 1);
    EXPECT_TRUE(contains(first.err,
                         "velmora: error: frame 1: seq/s-0006.png is 5 x 3, but the frames of "
                         "seq/s-####.png are 4 x 4 from frame 0 (seq/s-0005.png) on\n"))
        << first.err;
    EXPECT_EQ(first.out, "wrote f-0.png\n");
}

TEST(CliOutput, QuietLeavesTheMessagesWarningsAndErrorsOnly) {
    ScratchDir dir("quiet");
    // Text-to-Image without a --mask is chosen because it causes a warning, so one run can show
    // that --quiet keeps warnings and the plug-in's messages while it drops progress.
    const auto result = runVelmora(withProbe({"--quiet", "--mode", "Text-to-Image", "--size", "4x4",
                                              "--frames", "0-1", "--out", "q-#.png"}),
                                   dir.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(
        contains(result.err, "velmora: warning: Text-to-Image takes its prompts from masks"));
    EXPECT_TRUE(contains(result.err, "Velmora: probe: mode 4 "));
    EXPECT_FALSE(contains(result.err, "frame 1 (2 of 2")) << result.err;
    EXPECT_FALSE(contains(result.err, "rendered")) << result.err;
    // The last frame's file shows that the run was quiet and not merely idle.
    EXPECT_TRUE(std::filesystem::exists(dir.file("q-1.png")));
}

TEST(CliArguments, VersionIsTheBuildsVersion) {
    ScratchDir dir("version");
    const auto result = runVelmora({"--version"}, dir.path());
    EXPECT_EQ(result.exitCode, 0);
    // The expected text is built from the build's own constants and compared whole, newline
    // included, so a new version number needs no change here.
    EXPECT_EQ(result.out, fmt::format("velmora {}.{}.{}\n", build::versionMajor,
                                      build::versionMinor, build::versionPatch));
}

// A file that cannot be written in the middle of a clip stops the render there: the files
// before it are written and named in frame order (several of them still being written when the
// bad one is found), the frames after it are not. Here a frame's folder cannot be made, which
// only handing that frame over finds out.
TEST(CliFrames, AFrameThatCannotBeWrittenEndsTheClipThere) {
    ScratchDir dir("midclip");
    // The # is in the folder part of the pattern, so each frame needs its own folder. A plain file
    // named seq-2 makes creating the third one fail, while 0, 1 and 3 could be made.
    std::ofstream(dir.file("seq-2")) << "a file where frame 2's folder should be";
    const auto result = runVelmora(
        withProbe({"--size", "8x8", "--frames", "0-3", "--out", "seq-#/f.png"}), dir.path());
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_TRUE(
        contains(result.err, "velmora: error: cannot create the folder seq-2: Not a directory"))
        << result.err;
    EXPECT_EQ(result.out, "wrote seq-0/f.png\nwrote seq-1/f.png\n");
    EXPECT_TRUE(contains(result.err, "frame 1 (2 of 4, 50%) written to seq-1/f.png")) << result.err;
    EXPECT_FALSE(contains(result.err, "(3 of 4")) << result.err;
    // Nothing stands in the way of seq-3, so its absence shows that the clip really ended at frame
    // 2.
    EXPECT_FALSE(std::filesystem::exists(dir.file("seq-3")));

    std::ofstream(dir.file("long-7")) << "a file where frame 7's folder should be";
    // Larger frames and a later obstacle give the run seven files to finish before the failure at
    // frame 7, and all of them must still be reported.
    const auto longer = runVelmora(
        withProbe({"--size", "640x360", "--frames", "0-11", "--out", "long-#/f.png"}), dir.path());
    EXPECT_EQ(longer.exitCode, 1) << longer.err;
    EXPECT_TRUE(contains(longer.err, "velmora: error: cannot create the folder long-7: "))
        << longer.err;
    std::string listed;
    std::size_t at = 0;
    for (int frame = 0; frame < 7; ++frame) {
        listed += fmt::format("wrote long-{}/f.png\n", frame);
        // Each search starts where the previous frame's line was found, so the loop passes only if
        // the lines stand in frame order. Frame 0 looks for "frame 0 (1 of 12". Once a line is
        // missing, at stays npos and the later frames fail as well.
        at = longer.err.find(fmt::format("frame {} ({} of 12", frame, frame + 1), at);
        EXPECT_NE(at, std::string::npos) << "frame " << frame << " out of order: " << longer.err;
    }
    EXPECT_EQ(longer.out, listed);
    // Frame 7 would be the eighth of twelve, so this text would mean that the blocked frame was
    // reported as written.
    EXPECT_FALSE(contains(longer.err, "(8 of 12")) << longer.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("long-8")));
}

TEST(CliWarnings, TextToImageWithoutAMaskSaysWhyTheFrameIsEmpty) {
    ScratchDir dir("nomask");
    const auto bare =
        runVelmora(withProbe({"--mode", "Text-to-Image", "--size", "4x4"}), dir.path());
    EXPECT_EQ(bare.exitCode, 0) << bare.err;
    EXPECT_TRUE(contains(bare.err, "without a --mask the frame stays empty")) << bare.err;
    // With an input picture there is something to show without a prompt, so the warning has to be
    // worded differently from the one for an empty frame. No --size is given here.
    ASSERT_TRUE(cv::imwrite(dir.file("in.png"), cv::Mat(4, 4, CV_8UC3, cv::Scalar(10, 20, 30))));
    const auto shown = runVelmora(
        withProbe({"--mode", "Text-to-Image", "--input", "in.png"}), dir.path());
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_TRUE(contains(shown.err, "without a --mask the frame is the effect layer unchanged"))
        << shown.err;
    const auto prompted = runVelmora(
        withProbe({"--mode", "Text-to-Image", "--size", "4x4", "--mask", "a sky"}), dir.path());
    EXPECT_EQ(prompted.exitCode, 0) << prompted.err;
    // Any warning at all fails this check, not just the one about masks.
    EXPECT_FALSE(contains(prompted.err, "warning")) << prompted.err;
}

TEST(CliWarnings, ARuleBrokenInEveryFrameIsOneLineWithACount) {
    ScratchDir dir("breach");
    // Seed 777 is the value with which the probe breaks a rule. Three frames are rendered, so the
    // single warning has to carry the count 3.
    const auto result = runVelmora(
        withProbe({"--param", "1032=777", "--size", "4x4", "--frames", "0-2", "--out", "f-#.png"}),
        dir.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string warning = "velmora: warning: the plug-in broke a host rule: ";
    const auto first = result.err.find(warning);
    // This has to be an ASSERT: npos + 1 wraps to 0, and the search for a second warning would
    // then start again from the beginning of the text.
    ASSERT_NE(first, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(warning, first + 1), std::string::npos) << result.err;
    EXPECT_TRUE(contains(result.err, "(3 times)")) << result.err;
}

TEST(CliFailures, AFailedRenderShowsThePluginsMessageAndWritesNothing) {
    ScratchDir dir("failure");
    // The hosts name the failing command differently, and that name is part of the expected line,
    // so each host is paired with its own.
    for (const auto& [host, command] :
         {std::pair{"aftereffects", "Smart Render"}, std::pair{"premiere", "Render"}}) {
        const auto result =
            runVelmora(withProbe({"--param", "2000=1", "--host", host}), dir.path());
        EXPECT_EQ(result.exitCode, 1) << host;
        // The plug-in's own message first, the host's code after it, on one line.
        EXPECT_EQ(result.err, std::string("velmora: error: frame 0: failing as asked (") + command +
                                  " failed with code 516 (the plug-in reported a failure))\n");
        EXPECT_FALSE(std::filesystem::exists(dir.file("velmora.png")));
    }
}

TEST(CliFailures, WithoutAPluginBesideTheProgramTheMessageSaysHowToBuildOne) {
    ScratchDir dir("noplugin");
    std::filesystem::create_directories(dir.path() / "bin");
    const auto program = dir.path() / "bin" / "velmora";
    // The copy has no plug-in near it, whatever the build folder holds. From bin/velmora the
    // program is expected to look in the plugin folder next to bin.
    std::filesystem::copy_file(velmoraProgram(), program);
    // runProgram starts the copy, where runVelmora would start the built program. withProbe is
    // left out because its --plugin option would name a module and bypass the search.
    const auto result = runProgram(program.string(), {"render"}, dir.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(contains(
        result.err, "no plug-in module at " + (dir.path() / "plugin/Velmora.quarnplugin").string()))
        << result.err;
    EXPECT_TRUE(contains(result.err, "--target velmora_module")) << result.err;
}

}  // namespace
}  // namespace quarn::cli::testing
