// Without --frames or --time, a render of image sequences covers the frames their files do.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "CliProcess.h"

namespace quarn::cli::testing {
namespace {

// File n of a sequence: 5 x 3 with its own blue.
cv::Mat fileOf(int n) { return cv::Mat(3, 5, CV_8UC4, cv::Scalar(n % 256, 20, 30, 255)); }

void writeFiles(const ScratchDir& dir, const std::string& pattern, std::vector<int> numbers) {
    for (int n : numbers) {
        const auto path = dir.path() / fmt::format(fmt::runtime(pattern), n);
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(cv::imwrite(path.string(), fileOf(n)));
    }
}

std::string writtenList(int frames) {
    std::string list;
    for (int frame = 0; frame < frames; ++frame) list += fmt::format("wrote o/f-{}.png\n", frame);
    return list;
}

// Frame n of the render shows file start + n.
void expectFramesShowFiles(const ScratchDir& dir, int frames, int start) {
    for (int frame = 0; frame < frames; ++frame) {
        const cv::Mat png =
            cv::imread(dir.file(fmt::format("o/f-{}.png", frame)), cv::IMREAD_UNCHANGED);
        ASSERT_EQ(png.size(), cv::Size(5, 3)) << frame;
        EXPECT_EQ(cv::norm(png, fileOf(start + frame), cv::NORM_INF), 0) << frame;
    }
}

TEST(CliSequenceRange, TheFramesAreTheFilesOnDiskFromTheFirstOrFromStart) {
    ScratchDir dir("range");
    // A sequence numbered from 1001 and a longer one beside it.
    writeFiles(dir, "a/a-{:04d}.png", {1001, 1002, 1003, 1004, 1005});
    writeFiles(dir, "b/b-{}.png", {999, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007});
    const auto own =
        runVelmora(withProbe({"--input", "a/a-####.png", "--out", "o/f-#.png"}), dir.path());
    ASSERT_EQ(own.exitCode, 0) << own.err;
    EXPECT_EQ(own.out, writtenList(5));
    EXPECT_TRUE(
        contains(own.err, "velmora: rendered 5 frames (frames 0 to 4, files 1001 to 1005) in "))
        << own.err;
    expectFramesShowFiles(dir, 5, 1001);

    std::filesystem::remove_all(dir.path() / "o");
    const auto started =
        runVelmora(withProbe({"--input", "a/a-%04d.png", "--start", "1003", "--out", "o/f-#.png"}),
                   dir.path());
    ASSERT_EQ(started.exitCode, 0) << started.err;
    EXPECT_EQ(started.out, writtenList(3));
    EXPECT_TRUE(contains(started.err, "(frames 0 to 2, files 1003 to 1005)")) << started.err;
    expectFramesShowFiles(dir, 3, 1003);

    // Two sequences: frame 0 is the first file of the one given first, and the frames are
    // those both cover (a ends at 1005, b at 1007).
    std::filesystem::remove_all(dir.path() / "o");
    const auto both = runVelmora(
        withProbe({"--input", "a/a-####.png", "--layer", "1042=b/b-%d.png", "--out", "o/f-#.png"}),
        dir.path());
    ASSERT_EQ(both.exitCode, 0) << both.err;
    EXPECT_EQ(both.out, writtenList(5));
    EXPECT_TRUE(contains(both.err, "(frames 0 to 4, files 1001 to 1005)")) << both.err;
    EXPECT_FALSE(contains(both.err, "warning")) << both.err;
    // Given first, b starts at 999, where a has no file.
    const auto layerFirst = runVelmora(
        withProbe({"--layer", "1042=b/b-%d.png", "--input", "a/a-####.png", "--out", "o/f-#.png"}),
        dir.path());
    EXPECT_EQ(layerFirst.exitCode, 2);
    EXPECT_EQ(layerFirst.err,
              "velmora: error: cannot read image a/a-0999.png: no such file (frame 0 of the "
              "sequence a/a-####.png whose frame 0 is file 999, the first of b/b-%d.png; --start "
              "sets another)\n");

    // --frames and --time choose as before; a still image alone is frame 0.
    std::filesystem::remove_all(dir.path() / "o");
    const auto chosen = runVelmora(withProbe({"--input", "a/a-####.png", "--start", "1001",
                                              "--frames", "1-2", "--out", "o/f-#.png"}),
                                   dir.path());
    ASSERT_EQ(chosen.exitCode, 0) << chosen.err;
    EXPECT_EQ(chosen.out, "wrote o/f-1.png\nwrote o/f-2.png\n");
    const auto still =
        runVelmora(withProbe({"--input", "a/a-1002.png", "--out", "s.png"}), dir.path());
    ASSERT_EQ(still.exitCode, 0) << still.err;
    EXPECT_EQ(still.out, "wrote s.png\n");
    // A single --out file cannot hold the frames the files cover.
    const auto single =
        runVelmora(withProbe({"--input", "a/a-####.png", "--out", "one.png"}), dir.path());
    EXPECT_EQ(single.exitCode, 2);
    EXPECT_TRUE(contains(single.err, "5 frames (the files of the sequences) need a numbered --out"))
        << single.err;
}

TEST(CliSequenceRange, AGapEndsTheFramesWithAWarningNamingTheFirstMissingFile) {
    ScratchDir dir("gap");
    // 0012 is missing: a file of other padding (s-12.png) and one of another name are not
    // the sequence's.
    writeFiles(dir, "s-{:04d}.png", {10, 11, 13, 14});
    writeFiles(dir, "s-{}.png", {12});
    writeFiles(dir, "t-{:04d}.png", {12});
    const auto gap =
        runVelmora(withProbe({"--input", "s-####.png", "--out", "o/f-#.png"}), dir.path());
    ASSERT_EQ(gap.exitCode, 0) << gap.err;
    EXPECT_EQ(gap.out, writtenList(2));
    EXPECT_TRUE(contains(gap.err,
                         "velmora: warning: s-0012.png is missing, so the frames end at frame 1 "
                         "(file 11), though s-####.png has files after it\n"))
        << gap.err;
    expectFramesShowFiles(dir, 2, 10);
    // After the gap, the frames are the files from --start on.
    const auto after = runVelmora(
        withProbe({"--input", "s-####.png", "--start", "13", "--out", "p/f-#.png"}), dir.path());
    ASSERT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(after.out, "wrote p/f-0.png\nwrote p/f-1.png\n");
    EXPECT_FALSE(contains(after.err, "warning")) << after.err;
    // A sequence without a file on disk.
    const auto none =
        runVelmora(withProbe({"--input", "u-####.png", "--out", "o/f-#.png"}), dir.path());
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_EQ(none.err,
              "velmora: error: cannot read the sequence u-####.png: none of its files is there\n");
}

}  // namespace
}  // namespace quarn::cli::testing
