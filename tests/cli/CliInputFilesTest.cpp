// The files the command line names, as a user's machine has them: special files where images
// are expected, numbers past what integers hold, and clips whose files fail after the render
// began.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "CliProcess.h"

namespace quarn::cli::testing {
namespace {

// Long enough for a sanitized start-up, far shorter than a hang.
constexpr int limitSeconds = 60;

// Frame n of a clip: 5 x 3 with its own blue.
cv::Mat clipFrame(int n) { return cv::Mat(3, 5, CV_8UC4, cv::Scalar(10 * n, 20, 30, 255)); }

// Both ends are included: 0 and 4 write five files. The function returns void because gtest's
// ASSERT macros need that.
void writeClip(const ScratchDir& dir, int first, int last) {
    std::filesystem::create_directories(dir.path() / "seq");
    for (int n = first; n <= last; ++n)
        ASSERT_TRUE(cv::imwrite(dir.file(fmt::format("seq/s-{:04d}.png", n)), clipFrame(n)));
}

// Opening a named pipe to read waits for a writer, and /dev/zero never ends, so the program has to
// look at the kind of file before it reads. Each refusal must be the only output.
TEST(CliInputs, ASpecialFileWhereAnImageBelongsIsRefusedAtOnceForWhatItIs) {
    ScratchDir dir("special");
    writeClip(dir, 0, 2);
    ASSERT_TRUE(cv::imwrite(dir.file("still.png"), clipFrame(9)));
    ASSERT_EQ(::mkfifo(dir.file("pipe.png").c_str(), 0600), 0);
    // mkfifo fails when the name is taken, so the picture has to go first. Files 0 and 2 stay
    // good, which leaves the fault in the middle of the sequence.
    std::filesystem::remove(dir.file("seq/s-0001.png"));
    ASSERT_EQ(::mkfifo(dir.file("seq/s-0001.png").c_str(), 0600), 0);
    std::filesystem::create_directories(dir.path() / "folder.png");
    // The name holds a line break and the terminal sequence that clears the screen. Printed raw,
    // it would split the error line and act on the user's terminal.
    ASSERT_EQ(::mkfifo(dir.file("two\nlines\x1b[2J.png").c_str(), 0600), 0);
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--input", "pipe.png"},
         "cannot read image pipe.png: it is a named pipe, not a regular file"},
        {{"--layer", "1042=pipe.png"},
         "cannot read image pipe.png: it is a named pipe, not a regular file"},
        {{"--input", "seq/s-####.png", "--frames", "0-2", "--out", "o-#.png"},
         "cannot read image seq/s-0001.png: it is a named pipe, not a regular file (frame 1 of "
         "the sequence seq/s-####.png)"},
        {{"--input", "/dev/zero"},
         "cannot read image /dev/zero: it is a device, not a regular file"},
        {{"--layer", "1042=/dev/null"},
         "cannot read image /dev/null: it is a device, not a regular file"},
        {{"--input", "still.png", "--layer", "1042=folder.png"},
         "cannot read image folder.png: it is a folder, not a regular file"},
        // A name with control characters is printed escaped, as one line.
        {{"--input", "two\nlines\x1b[2J.png"},
         "cannot read image two\\nlines\\x1b[2J.png: it is a named pipe, not a regular file"},
        {{"--input", "gone\t-####.png", "--frames", "0-1", "--out", "o-#.png"},
         "cannot read image gone\\t-0000.png: no such file (frame 0 of the sequence "
         "gone\\t-####.png)"},
    };
    for (const auto& c : cases) {
        // The time limit turns a read that never returns into a failed test instead of a stuck
        // one.
        const auto result = runVelmoraWithin(limitSeconds, withProbe(c.args), dir.path());
        EXPECT_EQ(result.exitCode, 2) << ::testing::PrintToString(c.args) << result.err;
        // Compares the complete text, so progress lines or a second message would fail too.
        EXPECT_EQ(result.err, "velmora: error: " + c.error + "\n");
        EXPECT_EQ(result.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("velmora.png")));
    // The sequence with the pipe at frame 1 is refused before frame 0 is rendered, although file 0
    // is a good picture.
    EXPECT_FALSE(std::filesystem::exists(dir.file("o-0.png")));
}

// One run uses numbers that need 64 bits and succeeds, then each case goes past one particular
// limit and must be refused with the option named.
TEST(CliFrames, FileNumbersAreSixtyFourBitAndNumbersPastThemAreRefusedByTheirOption) {
    ScratchDir dir("numbers");
    // Past what an int holds: --start 1000000000 and frame 1500000000 are file 2500000000.
    ASSERT_TRUE(cv::imwrite(dir.file("s-2500000000.png"), clipFrame(1)));
    // The sum 2500000000 is above 2147483647, the most a 32-bit int holds. It also has ten digits
    // where the pattern has four marks, so the marks are a least width and not a limit.
    const auto far = runVelmora(withProbe({"--start", "1000000000", "--frames", "1500000000",
                                           "--input", "s-####.png", "--out", "far.png"}),
                                dir.path());
    EXPECT_EQ(far.exitCode, 0) << far.err;
    EXPECT_EQ(far.out, "wrote far.png\n");
    // The time reported is the frame asked for, without --start added.
    EXPECT_TRUE(contains(far.err, "time 1500000000")) << far.err;

    // The limits differ: 3000000000 fits 64 bits but not the composition's clock, while the number
    // of twenty nines fits neither. In the last case both numbers are valid alone, but
    // 9223372036854775800 + 8 is one more than the largest value, 9223372036854775807.
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"--frames", "3000000000", "--out", "x.png"},
         "--frames: frame 3000000000 is past the last frame the composition's clock holds, frame "
         "2147483646"},
        {{"--frames", "0-99999999999999999999", "--out", "x-#.png"},
         "--frames: frame 99999999999999999999 is past the largest number 64 bits hold"},
        {{"--time", "100000000", "--out", "x.png"},
         "--time: 100000000 s is past the last frame the composition's clock holds"},
        {{"--start", "-1"},
         "--start takes a file number from 0 to 9223372036854775807, not \"-1\""},
        {{"--start", "9223372036854775808"}, "--start takes a file number from 0 to"},
        {{"--start", "9223372036854775800", "--frames", "8", "--input", "s-####.png", "--out",
          "x.png"},
         "--start 9223372036854775800: frame 8 of s-####.png would be file number "
         "9223372036854775800 + 8, past the largest number 64 bits hold"},
    };
    for (const auto& c : cases) {
        const auto result = runVelmora(withProbe(c.args), dir.path());
        EXPECT_EQ(result.exitCode, 2) << ::testing::PrintToString(c.args) << result.err;
        EXPECT_TRUE(contains(result.err, std::string("velmora: error: ") + c.reason)) << result.err;
        // A sanitized build can report a signed overflow and still go on to the right message and
        // exit code, so the report is looked for separately.
        EXPECT_FALSE(contains(result.err, "runtime error")) << result.err;  // UBSan's report
    }
}

// Exit code 1 stands for a failure once frames are being written, unlike the 2 of a refused
// command line. Frames finished before the failure stay and are listed.
TEST(CliClips, AFileThatFailsAfterTheRenderBeganEndsItWithExitOneAtItsFrame) {
    ScratchDir dir("midclip");
    writeClip(dir, 0, 4);
    // The third file is there and regular, but no picture.
    std::ofstream(dir.file("seq/s-0002.png")) << "not a picture";
    // The bad file is a regular one, so a check of its kind lets it pass and the fault appears
    // only when frame 2 decodes it.
    const auto undecodable = runVelmora(
        withProbe({"--input", "seq/s-####.png", "--frames", "0-4", "--out", "u/o-#.png"}),
        dir.path());
    EXPECT_EQ(undecodable.exitCode, 1) << undecodable.err;
    EXPECT_TRUE(contains(undecodable.err,
                         "velmora: error: frame 2: cannot read image seq/s-0002.png: not an image "
                         "file this build can decode\n"))
        << undecodable.err;
    EXPECT_EQ(undecodable.out, "wrote u/o-0.png\nwrote u/o-1.png\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("u/o-2.png")));

    // Files that another program changes while the clip renders: at frame 1, file 3 is
    // replaced by something that does not decode, by a picture of another size, by a named
    // pipe, or removed.
    ASSERT_TRUE(cv::imwrite(dir.file("seq/s-0002.png"), clipFrame(2)));
    std::ofstream(dir.file("notes.png")) << "not a picture";
    // The replace text reads frame, source and target, parted by colons:
    // "1:big.png:seq/s-0003.png" puts big.png in place of file 3 at frame 1. An empty source
    // removes the target.
    const struct {
        std::function<void()> prepare;
        std::string replace;
        std::string error;
    } changes[] = {
        {[] {}, "1:notes.png:seq/s-0003.png",
         "frame 3: cannot read image seq/s-0003.png: not an image file this build can decode"},
        {[&] { ASSERT_TRUE(cv::imwrite(dir.file("big.png"), cv::Mat(4, 4, CV_8UC4))); },
         "1:big.png:seq/s-0003.png",
         "frame 3: seq/s-0003.png is 4 x 4, but the frames of seq/s-####.png are 5 x 3 from "
         "frame 0 (seq/s-0000.png) on"},
        {[&] { ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0); }, "1:pipe:seq/s-0003.png",
         "frame 3: cannot read image seq/s-0003.png: it is a named pipe, not a regular file"},
        {[] {}, "1::seq/s-0003.png", "frame 3: cannot read image seq/s-0003.png: no such file"},
    };
    for (const auto& change : changes) {
        // The run before may have left a named pipe under this name, and opening that to write
        // would wait for a reader. Removing a file that is already gone does no harm.
        std::filesystem::remove(dir.file("seq/s-0003.png"));
        ASSERT_TRUE(cv::imwrite(dir.file("seq/s-0003.png"), clipFrame(3)));
        // Written anew for every change, so no run depends on what the one before did with it.
        std::ofstream(dir.file("notes.png")) << "not a picture";
        change.prepare();
        // Clears the earlier run's frames, so each change starts with no output folder.
        std::filesystem::remove_all(dir.path() / "c");
        const auto result = runVelmoraWithin(
            limitSeconds,
            withProbe({"--input", "seq/s-####.png", "--frames", "0-4", "--out", "c/o-#.png"}),
            dir.path(), {"VELMORA_PROBE_REPLACE=" + change.replace});
        EXPECT_EQ(result.exitCode, 1) << change.replace << "\n" << result.err;
        EXPECT_TRUE(contains(result.err, "velmora: error: " + change.error + "\n"))
            << change.replace << "\n"
            << result.err;
        // The change happens at frame 1 but concerns file 3, so frames 0 to 2 must still be
        // written and frame 3 must not be listed.
        EXPECT_EQ(result.out, "wrote c/o-0.png\nwrote c/o-1.png\nwrote c/o-2.png\n")
            << change.replace;
    }
}

}  // namespace
}  // namespace quarn::cli::testing
