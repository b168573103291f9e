// The renderer's output files as a user's machine has them go wrong: names taken by pipes,
// devices and folders, links, names with control characters, and a disk that is full or fills
// in the middle of a clip. What the list names is what is on disk, whole.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "CliProcess.h"

namespace quarn::cli::testing {
namespace {

// Every run is stopped after this long: a render that waits on a pipe fails instead of hanging
// the suite.
constexpr int limitSeconds = 60;

// The files the list on standard output names, by their names in `folder`.
std::vector<std::string> listedIn(const std::string& out, const std::string& folder) {
    std::vector<std::string> names;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::string prefix = "wrote " + folder + "/";
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        names.push_back(line.substr(prefix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A picture that compresses badly, so that the size of each file is known within a little.
cv::Mat noise(int side) {
    cv::Mat image(side, side, CV_8UC4);
    cv::randu(image, 0, 256);
    return image;
}

// A name taken by something no file is written over, also behind a link and also for a later
// frame of a clip, is refused before anything renders, as a wrong command line, at once: the
// pipe is never opened. What stood there stays.
TEST(CliOutputFiles, ANameTakenByAPipeADeviceOrAFolderIsRefusedBeforeAnythingRenders) {
    ScratchDir dir("special-outputs");
    ASSERT_EQ(::mkfifo(dir.file("pipe.png").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(dir.file("p-2.png").c_str(), 0644), 0);
    std::filesystem::create_directories(dir.path() / "d-2.png");
    std::filesystem::create_directories(dir.path() / "folder");
    std::filesystem::create_symlink("/dev/full", dir.path() / "o.png");
    std::filesystem::create_symlink("folder", dir.path() / "linked.exr");
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--out", "pipe.png"}, "cannot write pipe.png: it is a named pipe"},
        {{"--frames", "0-3", "--out", "p-#.png"}, "cannot write p-2.png: it is a named pipe"},
        {{"--size", "32x32", "--out", "o.png"}, "cannot write o.png: it is a device"},
        {{"--depth", "32", "--out", "linked.exr"}, "cannot write linked.exr: it is a folder"},
        {{"--frames", "0-3", "--out", "d-#.png"}, "cannot write d-2.png: it is a folder"},
    };
    const auto before = namesIn(dir.path());
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--size", "8x8"});
        const auto result = runVelmoraWithin(limitSeconds, withProbe(args), dir.path());
        EXPECT_EQ(result.exitCode, 2) << c.message << "\n" << result.err;
        EXPECT_TRUE(contains(result.err, std::string("velmora: error: ") + c.message))
            << result.err;
        EXPECT_FALSE(contains(result.err, "probe:")) << result.err;  // nothing rendered
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(namesIn(dir.path()), before) << c.message;
    }
    EXPECT_EQ(std::filesystem::read_symlink(dir.path() / "o.png"), "/dev/full");
}

// A link to a file stays a link and its target gets the frame, as ffmpeg and oiiotool do.
TEST(CliOutputFiles, ALinkToAFileKeepsItsPlaceAndItsTargetIsWritten) {
    ScratchDir dir("linked-output");
    const cv::Mat picture = noise(6);
    ASSERT_TRUE(cv::imwrite(dir.file("in.png"), picture));
    std::filesystem::create_directories(dir.path() / "shots");
    std::ofstream(dir.file("shots/real.png")) << "an earlier frame";
    std::filesystem::create_symlink("shots/real.png", dir.path() / "o.png");
    const auto result = runVelmoraWithin(
        limitSeconds, withProbe({"--input", "in.png", "--out", "o.png"}), dir.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "wrote o.png\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "o.png"));
    const cv::Mat back = cv::imread(dir.file("shots/real.png"), cv::IMREAD_UNCHANGED);
    EXPECT_EQ(cv::norm(back, picture, cv::NORM_INF), 0);
    EXPECT_EQ(namesIn(dir.path() / "shots"), std::vector<std::string>{"real.png"});
}

// A name with a newline or an escape sequence is one line in the list, the progress and the
// error, escaped; the file has its own name.
TEST(CliOutputFiles, NamesWithControlCharactersArePrintedEscaped) {
    ScratchDir dir("escaped-names");
    const auto result = runVelmoraWithin(
        limitSeconds,
        withProbe({"--size", "8x8", "--frames", "0-1", "--out", "two\nlines\x1b[2J-#.png"}),
        dir.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "wrote two\\nlines\\x1b[2J-0.png\nwrote two\\nlines\\x1b[2J-1.png\n");
    EXPECT_TRUE(contains(result.err, "written to two\\nlines\\x1b[2J-1.png")) << result.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "two\nlines\x1b[2J-1.png"));

    std::filesystem::create_directories(dir.path() / "bad\tname.png");
    const auto refused =
        runVelmoraWithin(limitSeconds, withProbe({"--out", "bad\tname.png"}), dir.path());
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(contains(refused.err, "cannot write bad\\tname.png: it is a folder"))
        << refused.err;
}

// A disk of 256 KiB of its own (tmpfs), unmounted again whatever the test does. Where the
// machine does not let the test mount one (not root, a container without the right), the test
// says so and is skipped.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(disk);
        if (::mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) {
            GTEST_SKIP() << "no full disk tried: mounting a 256 KiB tmpfs at " << disk
                         << " was refused (" << std::strerror(errno) << ")";
        }
        mounted = true;
    }
    void TearDown() override {
        if (mounted && ::umount2(disk.c_str(), 0) != 0) ::umount2(disk.c_str(), MNT_DETACH);
    }

    // Fills the disk to its last byte.
    void fill() const {
        std::FILE* filler = std::fopen((disk / "filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        ::setvbuf(filler, nullptr, _IONBF, 0);
        const std::vector<char> block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
        }
        while (std::fwrite(block.data(), 1, 1, filler) == 1) {
        }
        std::fclose(filler);
    }

    ScratchDir dir{"full-disk"};
    std::filesystem::path disk = dir.path() / "disk";
    bool mounted = false;

    struct Format {
        const char* extension;
        const char* depth;
        int side;  // of a noise picture whose file takes about a tenth or a twentieth of the disk
    };
    static constexpr Format formats[] = {{"png", "8", 64}, {"exr", "32", 40}, {"tif", "32", 40}};
};

// A disk with no room for a small file: the render fails with the system's reason, lists
// nothing and leaves nothing, in every format.
TEST_F(FullDisk, NoRoomForASmallFileIsTheRenderFailureAndLeavesNothing) {
    fill();
    for (const auto& format : formats) {
        const std::string out = fmt::format("disk/o.{}", format.extension);
        const auto result = runVelmoraWithin(
            limitSeconds, withProbe({"--size", "32x32", "--depth", format.depth, "--out", out}),
            dir.path());
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_TRUE(contains(result.err,
                             "velmora: error: cannot write " + out + ": No space left on device"))
            << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(namesIn(disk), std::vector<std::string>{"filler"});
    }
}

// A disk that fills in the middle of a 30-frame clip: the clip stops with the system's reason;
// the files listed are exactly the files on the disk, each the whole frame, and no partial or
// temporary file is left under any name, in every format.
TEST_F(FullDisk, ADiskThatFillsMidClipLeavesOnlyWholeListedFiles) {
    for (const auto& format : formats) {
        SCOPED_TRACE(format.extension);
        ASSERT_TRUE(cv::imwrite(dir.file("noise.png"), noise(format.side)));
        const std::vector<std::string> picture = {"--input", "noise.png", "--depth", format.depth};
        // The frame as it is when written where there is room.
        std::vector<std::string> single = picture;
        single.insert(single.end(), {"--out", fmt::format("whole.{}", format.extension)});
        ASSERT_EQ(runVelmoraWithin(limitSeconds, withProbe(single), dir.path()).exitCode, 0);
        const std::string whole = bytesOf(dir.path() / fmt::format("whole.{}", format.extension));

        std::vector<std::string> clip = picture;
        clip.insert(clip.end(),
                    {"--frames", "0-29", "--out", fmt::format("disk/f-##.{}", format.extension)});
        const auto result = runVelmoraWithin(limitSeconds, withProbe(clip), dir.path());
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_TRUE(contains(result.err, "velmora: error: cannot write disk/f-")) << result.err;
        EXPECT_TRUE(contains(result.err, ": No space left on device")) << result.err;
        const auto listed = listedIn(result.out, "disk");
        EXPECT_EQ(listed, namesIn(disk));
        EXPECT_GE(listed.size(), 3u);
        EXPECT_LT(listed.size(), 30u);
        for (const auto& name : listed) EXPECT_TRUE(bytesOf(disk / name) == whole) << name;
        for (const auto& name : namesIn(disk)) std::filesystem::remove(disk / name);
    }
}

}  // namespace
}  // namespace quarn::cli::testing
