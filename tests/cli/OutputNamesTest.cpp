// The names of a clip's output files, checked before anything renders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "CliProcess.h"
#include "host/cli/CliError.h"
#include "host/cli/FramePattern.h"
#include "host/cli/OutputFiles.h"

namespace quarn::cli {
namespace {

TEST(FramePattern, AFileNameGivesBackTheFrameThatHasIt) {
    const struct {
        const char* pattern;
        const char* path;
        std::optional<std::int64_t> frame;
    } cases[] = {
        {"out/f-####.png", "out/f-0007.png", 7},
        {"out/f-####.png", "out/f-12345.png", 12345},
        {"out/f-####.png", "out/f-7.png", std::nullopt},      // not padded as the pattern pads
        {"out/f-####.png", "out/f-00007.png", std::nullopt},  // padded more
        {"out/f-####.png", "out/f-0007.exr", std::nullopt},
        {"out/f-####.png", "other/f-0007.png", std::nullopt},
        {"out/f-####.png", "out/f-.png", std::nullopt},
        {"out/f-####.png", "out/f-00x7.png", std::nullopt},
        {"out/f-####.png", "out/f-+007.png", std::nullopt},
        {"out/f-####.png", "out/f-99999999999999999999.png", std::nullopt},  // past 64 bits
        {"a-%d.exr", "a-0.exr", 0},
        {"a-%d.exr", "a-00.exr", std::nullopt},
        {"a-%03d-#.tif", "a-012-#.tif", 12},  // the printf field is the number
        {"single.png", "single.png", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(frameOf(c.pattern, c.path), c.frame) << c.path;
}

// A name taken by a folder or a pipe is found among the clip's names whether they share one
// folder (read once) or the frame number names folders (each looked at), also far into a long
// clip; names outside the clip and names of other spellings do not count.
TEST(OutputNames, ANameOfTheClipTakenByAFolderOrAPipeIsRefusedAsAWrongCommandLine) {
    testing::ScratchDir dir("output-names");
    const auto& root = dir.path();
    std::filesystem::create_directories(root / "flat" / "f-000123.png");
    std::filesystem::create_directories(root / "flat" / "f-0000099.png");  // not a name of it
    std::filesystem::create_directories(root / "flat" / "f-2000000.png");  // past the clip
    ASSERT_EQ(::mkfifo((root / "flat" / "f-000050.png").c_str(), 0644), 0);
    std::filesystem::create_directories(root / "deep" / "7" / "f.png");
    const std::string flat = (root / "flat" / "f-######.png").string();
    const std::string deep = (root / "deep" / "%d" / "f.png").string();
    const struct {
        std::string pattern;
        FrameSpan frames;
        std::string refused;  // none when empty
    } cases[] = {
        {flat, {0, 1999999}, (root / "flat" / "f-000050.png").string() + ": it is a named pipe"},
        {flat, {51, 1999999}, (root / "flat" / "f-000123.png").string() + ": it is a folder"},
        {flat, {124, 1999999}, ""},
        {flat, {99, 99}, ""},
        {deep, {0, 9}, (root / "deep" / "7" / "f.png").string() + ": it is a folder"},
        {deep, {8, 9}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern + " from " + std::to_string(c.frames.first));
        try {
            checkOutputs(c.pattern, c.frames);
            EXPECT_EQ(c.refused, "");
        } catch (const CliError& e) {
            EXPECT_EQ(e.exitCode(), exitUsage);
            EXPECT_EQ(std::string(e.what()), "cannot write " + c.refused);
        }
    }
}

}  // namespace
}  // namespace quarn::cli
