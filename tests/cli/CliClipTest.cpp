// The program with the real module: clips from image sequences, float files through a 32-bit
// render, and the parameter list against the effect's own declarations.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <regex>
#include <sstream>

#include "CliProcess.h"
#include "effect/EffectParams.h"
#include "host/cli/ImageFiles.h"
#include "host/cli/OutputFiles.h"

namespace quarn::cli::testing {
namespace {

using CliClip = ModuleTest;

// Large enough for the plug-in to compute a frame of it (64 pixels each way).
cv::Mat noisePicture(int seed) {
    // 64 rows by 80 columns, so width and height differ and a swap of the two would show in the
    // size checks.
    cv::Mat picture(64, 80, CV_8UC4);
    // The seed fixes the whole picture, so a call with the same number gives the same pixels.
    // Adding 1 keeps seed 0 away from a zero state, which cv::RNG replaces with a value of its
    // own.
    cv::RNG rng(static_cast<std::uint64_t>(seed) + 1);
    // The upper bound is exclusive, so bytes run from 0 to 255. All four channels are filled,
    // which makes alpha vary from pixel to pixel as well.
    rng.fill(picture, cv::RNG::UNIFORM, 0, 256);
    return picture;
}

// IMREAD_UNCHANGED keeps the alpha channel and the stored depth. The default flag would give three
// 8-bit channels, and a difference in alpha would go unseen.
cv::Mat readBack(const std::string& path) { return cv::imread(path, cv::IMREAD_UNCHANGED); }

// Renders five frames in one run, then renders each of them again in a run of its own from the
// files that frame should have used, and wants the same pixels. A wrong offset between frame and
// file number in either sequence shows up as a difference.
TEST_F(CliClip, AFrameInterpolationClipFromSequencesIsItsFramesRenderedOneByOne) {
    ScratchDir dir("clip");
    std::filesystem::create_directories(dir.path() / "a");
    std::filesystem::create_directories(dir.path() / "b");
    // The sequences start at file 10: --start 10 makes that frame 0.
    for (int n = 10; n < 15; ++n) {
        // The two sequences are padded to four and three digits, to go with the two pattern styles
        // used below, #### and %03d. Seeds 10 to 14 here and 110 to 114 for b keep all ten
        // pictures different.
        ASSERT_TRUE(cv::imwrite(dir.file(fmt::format("a/a-{:04d}.png", n)), noisePicture(n)));
        ASSERT_TRUE(cv::imwrite(dir.file(fmt::format("b/b-{:03d}.png", n)), noisePicture(100 + n)));
    }
    // Frame numbers and file numbers part here: with --start 10, frame 0 reads a-0010.png and
    // b-010.png, while its output is named after the frame, clip/f-0.png. The test doesn't create
    // the folder clip, so the program has to.
    const auto clip =
        runVelmora({"render", "--mode", "Frame Interpolation", "--input", "a/a-####.png", "--layer",
                    "1042=a/a-####.png", "--layer", "1043=b/b-%03d.png", "--param", "1041=0.25",
                    "--start", "10", "--frames", "0-4", "--out", "clip/f-#.png"},
                   dir.path());
    // Ends the test on failure, since the loop below reads the files this run should have written.
    ASSERT_EQ(clip.exitCode, 0) << clip.err;
    // A log, not a terminal: a line per frame, then the summary with its figures.
    EXPECT_TRUE(std::regex_search(
        clip.err,
        std::regex("\nvelmora: rendered 5 frames in [0-9]+\\.[0-9] s \\([0-9]+\\.[0-9]{2} "
                   "frames a second\\)\n$")))
        << clip.err;
    for (int frame = 0; frame < 5; ++frame) {
        const std::string a = fmt::format("a/a-{:04d}.png", 10 + frame);
        const std::string b = fmt::format("b/b-{:03d}.png", 10 + frame);
        // The same settings with plain file names in place of patterns, and no --start or
        // --frames. For frame 2 these are a-0012.png and b-012.png. Each pass overwrites
        // single.png.
        const auto single = runVelmora(
            {"render", "--mode", "Frame Interpolation", "--input", a, "--layer", "1042=" + a,
             "--layer", "1043=" + b, "--param", "1041=0.25", "--out", "single.png"},
            dir.path());
        ASSERT_EQ(single.exitCode, 0) << single.err;
        EXPECT_EQ(single.err, "") << "one frame: no progress, no summary";
        const cv::Mat expected = readBack(dir.file("single.png"));
        const cv::Mat got = readBack(dir.file(fmt::format("clip/f-{}.png", frame)));
        ASSERT_EQ(got.size(), expected.size()) << frame;
        // NORM_INF is the largest difference in any channel of any pixel, so 0 means identical
        // pictures. The size check has to come first, because cv::norm throws when the sizes
        // differ.
        EXPECT_EQ(cv::norm(got, expected, cv::NORM_INF), 0) << frame;
        // Guards against an empty agreement: if both ways of rendering gave one constant picture,
        // the comparison above would still pass.
        if (frame > 0) {
            const cv::Mat before = readBack(dir.file(fmt::format("clip/f-{}.png", frame - 1)));
            EXPECT_GT(cv::norm(got, before, cv::NORM_INF), 0)
                << "the clip moves at frame " << frame;
        }
    }
}

// The plug-in clamps what it computes from to 0..1: float values outside survive exactly where
// a frame is one picture passed through unchanged.
TEST_F(CliClip, FloatValuesOutsideZeroToOneSurviveWhereAFrameIsAPicturePassedThrough) {
    // Each case names the file its frame should equal, or null where the frame is computed.
    // Passed-through frames must keep every float, and computed ones must stay below the
    // over-bright range.
    ScratchDir dir("float");
    // B, G, R, A; over-bright, negative and ordinary values, alpha included.
    const auto floatPicture = [](int width, int height, float offset) {
        // Worked at x 3, y 2 with offset 0: B is 2.5 + 3 = 5.5, G is -0.75 * 3 = -2.25, R is 0.125
        // * 3 = 0.375 and alpha is 0.5. The checks further down look for these numbers.
        cv::Mat floats(height, width, CV_32FC4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                floats.at<cv::Vec4f>(y, x) = {2.5f + offset + x % 4, -0.75f * (y % 3 + 1),
                                              0.125f * (x % 4), x % 4 == 3 ? 0.5f : 1.0f};
        return floats;
    };
    writeImageFile(dir.file("hdr.exr"), floatPicture(80, 64, 0.0f));
    // Offset 1 raises only blue, so other.exr differs from hdr.exr at every pixel and showing the
    // wrong one of the two can't pass.
    writeImageFile(dir.file("other.exr"), floatPicture(80, 64, 1.0f));
    // Smaller than 64 pixels both ways, for the Generative case that expects its input back
    // unchanged.
    writeImageFile(dir.file("small.exr"), floatPicture(60, 40, 0.0f));
    const std::vector<std::string> fi = {"--mode", "Frame Interpolation", "--input", "other.exr"};
    const std::vector<std::string> nt = {"--mode", "Neural Transition", "--input", "other.exr"};
    // Both lists are taken by value, so fi and nt stay as they are and can start several cases.
    const auto with = [](std::vector<std::string> mode, std::vector<std::string> more) {
        mode.insert(mode.end(), more.begin(), more.end());
        return mode;
    };
    // The Frame Interpolation cases put hdr.exr at either end of parameter 1041: at 0 the frame is
    // layer 1042, at 1 it is layer 1043, and at 0.5 it is computed. With only layer 1042 set, the
    // input is shown instead.
    const struct {
        std::vector<std::string> args;
        const char* shown;  // the file the frame is, value for value; null: a computed frame
    } cases[] = {
        {with(fi, {"--layer", "1042=hdr.exr", "--layer", "1043=other.exr", "--param", "1041=0"}),
         "hdr.exr"},
        {with(fi, {"--layer", "1042=other.exr", "--layer", "1043=hdr.exr", "--param", "1041=1"}),
         "hdr.exr"},
        {with(fi, {"--layer", "1042=hdr.exr", "--layer", "1043=other.exr", "--param", "1041=0.5"}),
         nullptr},
        {{"--mode", "Frame Interpolation", "--input", "hdr.exr", "--layer", "1042=other.exr"},
         "hdr.exr"},
        // A single input at any influence holds all of it.
        {with(nt, {"--layer", "26=hdr.exr", "--param", "27=15"}), "hdr.exr"},
        {with(nt, {"--param", "Number of Input Layers=2", "--layer", "26=other.exr", "--param",
                   "27=0", "--layer", "36=hdr.exr", "--param", "37=100"}),
         "hdr.exr"},
        {with(nt, {"--layer", "26=hdr.exr", "--param", "27=50", "--layer", "36=hdr.exr", "--param",
                   "37=50"}),
         nullptr},
        {{"--mode", "Neural Transition", "--input", "hdr.exr", "--layer", "26=other.exr",
          "--param", "27=0"},
         "hdr.exr"},
        {{"--mode", "Text-to-Image", "--input", "hdr.exr"}, "hdr.exr"},
        {{"--mode", "Generative", "--input", "small.exr"}, "small.exr"},
    };
    for (const auto& c : cases) {
        // Each case goes through both file formats, so a loss in one writer or reader isn't hidden
        // by the other.
        for (const char* out : {"copy.exr", "copy.tif"}) {
            // --depth 32 matters for the values: an 8-bit frame could hold neither 5.5 nor -2.25.
            std::vector<std::string> args{"render", "--depth", "32", "--out", out};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const auto result = runVelmora(args, dir.path());
            ASSERT_EQ(result.exitCode, 0) << result.err;
            const host::Image back = readImageFile(dir.file(out));
            if (c.shown) {
                const host::Image original = readImageFile(dir.file(c.shown));
                ASSERT_EQ(back.width, original.width) << out;
                ASSERT_EQ(back.height, original.height) << out;
                // Compares the whole buffer exactly, with no tolerance. A pass-through has no
                // arithmetic that could excuse a rounding difference.
                EXPECT_EQ(back.argb, original.argb) << out;
                // The comparison above reads both files with the same function, so a clamp there
                // would cancel out; these fixed numbers would catch it. Pixels are A, R, G, B here
                // but were filled as B, G, R, A. Both files a case can expect, hdr.exr and
                // small.exr, have offset 0, so the numbers fit every such case.
                EXPECT_FLOAT_EQ(back.pixel(3, 2)[1], 0.375f) << out;  // R
                EXPECT_FLOAT_EQ(back.pixel(3, 2)[3], 5.5f) << out;    // B
                EXPECT_FLOAT_EQ(back.pixel(0, 2)[2], -2.25f) << out;  // G
                EXPECT_FLOAT_EQ(back.pixel(3, 0)[0], 0.5f) << out;    // alpha
            } else {
                // Made from pictures clamped to 0..1: nothing near their over-bright values.
                for (const float value : back.argb) ASSERT_LT(value, 2.0f) << out;
            }
        }
    }
}

// One row of `velmora params`.
struct Row {
    int id = 0;
    // The columns are kept as printed text, so the tests check the formatting as well as the
    // values.
    std::string name, kind, dflt, values;
};

// Runs the params command and turns its table into rows. Lines that don't have the five columns,
// such as a heading without a number, are skipped without a failure, so callers have to check what
// came back.
std::vector<Row> listedParams(const std::vector<std::string>& modeArgs, const ScratchDir& dir) {
    std::vector<std::string> args{"params"};
    args.insert(args.end(), modeArgs.begin(), modeArgs.end());
    const auto result = runVelmora(args, dir.path());
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
    // function has to return rows.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::vector<Row> rows;
    std::istringstream lines(result.out);
    std::string line;
    // Two or more spaces part the columns, and single spaces belong to a column. In "27  Influence
    // percent slider  50  from 0 to 100", a made-up line, the kind is "percent slider" and the
    // last column takes all the rest.
    const std::regex row("^ *(-?[0-9]+)  (.+?)  +(\\S+(?: \\S+)*)  +(\\S+(?: \\S+)*)  +(.+)$");
    while (std::getline(lines, line)) {
        // The matches point into line, so their text is copied into the row before the next
        // getline overwrites it.
        std::smatch m;
        if (std::regex_match(line, m, row))
            rows.push_back({std::stoi(m[1]), m[2], m[3], m[4], m[5]});
    }
    return rows;
}

// The switch has no default, which lets a compiler warn when a new kind is missing here. The
// return after it serves values outside the enumeration.
std::string kindName(const ParamSpec& param) {
    switch (param.kind) {
        case ParamKind::layer:
            return "layer";
        case ParamKind::slider:
            return "slider";
        case ParamKind::angle:
            return "angle";
        case ParamKind::checkbox:
            return "checkbox";
        case ParamKind::popup:
            return "popup";
        case ParamKind::floatSlider:
            return param.percent ? "percent slider" : "float slider";
        case ParamKind::groupStart:
            return "group start";
        case ParamKind::groupEnd:
            return "group end";
        case ParamKind::button:
            return "button";
    }
    return "?";
}

// Splits at each bar: "a|b|c" gives three choices and an empty text gives none.
std::vector<std::string> choicesOf(const ParamSpec& param) {
    std::vector<std::string> choices;
    std::istringstream text(param.choices);
    for (std::string choice; std::getline(text, choice, '|');) choices.push_back(choice);
    return choices;
}

// The default and the range as a row shows them, from the effect's declaration.
void expectRowDeclares(const Row& row, const ParamSpec& param) {
    // Checks with EXPECT throughout, so one run reports every column that differs, each with the
    // parameter's id.
    EXPECT_EQ(row.id, param.id);
    // A parameter without a name is listed as "-". The row pattern needs text in every column, so
    // a blank name would lose the row.
    EXPECT_EQ(row.name, param.name.empty() ? "-" : param.name) << param.id;
    EXPECT_EQ(row.kind, kindName(param)) << param.id;
    switch (param.kind) {
        case ParamKind::slider:
            // The cast leaves whole digits only; std::to_string of a floating-point value would
            // add six decimals.
            EXPECT_EQ(row.dflt, std::to_string(static_cast<int>(param.dflt))) << param.id;
            EXPECT_TRUE(
                contains(row.values, fmt::format("from {} to {}", param.validMin, param.validMax)))
                << param.id << ": " << row.values;
            break;
        case ParamKind::floatSlider:
            EXPECT_EQ(row.dflt, fmt::format("{}", param.dflt)) << param.id;
            EXPECT_TRUE(
                contains(row.values, fmt::format("from {} to {}", param.validMin, param.validMax)))
                << param.id << ": " << row.values;
            break;
        case ParamKind::popup: {
            const auto choices = choicesOf(param);
            // A popup's default counts from 1: with choices "a|b|c", a default of 2 is index 1,
            // "b". A default of 0 would wrap to a huge index, and at() then throws instead of
            // reading past the end.
            EXPECT_EQ(row.dflt, choices.at(static_cast<std::size_t>(param.dflt) - 1)) << param.id;
            std::string numbered;
            for (std::size_t i = 0; i < choices.size(); ++i)
                numbered += fmt::format("{}{} {}", i == 0 ? "" : ", ", i + 1, choices[i]);
            // The parentheses tie down both ends of the list, as in "(1 a, 2 b, 3 c)", so a choice
            // too many at either end fails too.
            EXPECT_TRUE(contains(row.values, "(" + numbered + ")"))
                << param.id << ": " << row.values;
            break;
        }
        case ParamKind::checkbox:
            EXPECT_EQ(row.dflt, param.dflt != 0 ? "1" : "0") << param.id;
            break;
        case ParamKind::layer:
            EXPECT_EQ(row.dflt, "none") << param.id;
            break;
        // Angles, group marks and buttons are compared by id, name and kind only.
        default:
            break;
    }
}

// Takes the full list first and checks it against the declarations, then uses it as the reference
// for the shorter list of each mode.
TEST_F(CliClip, ParamsListsWhatParamsSetupDeclaresAndWhatEachModeShows) {
    ScratchDir dir("params");
    const std::vector<ParamSpec>& declared = effectParamTable();
    const auto all = listedParams({}, dir);
    // The effect's parameters, then the framework's group of nine.
    ASSERT_EQ(all.size(), declared.size() + 9);
    // Pairs rows and declarations by position, which relies on the size check above and makes the
    // order part of what is tested.
    for (std::size_t i = 0; i < declared.size(); ++i) expectRowDeclares(all[i], declared[i]);
    // The group's start and end marks count among its nine rows: the start follows the last
    // declared parameter and the end is the last row of all.
    EXPECT_EQ(all[declared.size()].name, "Backend & Performance");
    EXPECT_EQ(all[declared.size()].kind, "group start");
    EXPECT_EQ(all.back().kind, "group end");

    // The ids are samples of what a mode shows and hides. A parameter in neither list isn't
    // checked for that mode.
    const struct {
        const char* mode;
        std::vector<int> shown;
        std::vector<int> hidden;
    } modes[] = {
        {"Generative",
         {1036, 1023, 24, 25, 1032, 1024, 11, 1029, 1030},
         {26, 1040, 1041, 1042, 1050}},
        {"Neural Transition", {1036, 1040, 26, 27, 36, 37, 1038, 1039}, {24, 1023, 1041, 1042}},
        {"Frame Interpolation", {1036, 1042, 1043, 1041}, {24, 26, 1023, 1040, 1032}},
        {"Text-to-Image", {1036, 1050, 1044, 1032}, {11, 24, 26, 1023, 1042, 1041}},
    };
    for (const auto& mode : modes) {
        const auto rows = listedParams({"--mode", mode.mode}, dir);
        // The rows of a mode are rows of the whole list, in its order.
        std::size_t at = 0;
        // The position only moves forward. If the whole list is 1, 2, 3, the rows 1, 3 are found
        // at 0 and 2, but for 3, 1 the search for 1 runs off the end and fails.
        for (const Row& row : rows) {
            while (at < all.size() && all[at].id != row.id) ++at;
            ASSERT_LT(at, all.size()) << mode.mode << ": " << row.id << " out of order";
            // Rows past the declared ones belong to the framework's group, which has no
            // declaration here to compare with.
            if (at < declared.size()) expectRowDeclares(row, declared[at]);
        }
        const auto listed = [&](int id) {
            return std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return r.id == id; });
        };
        for (int id : mode.shown) EXPECT_TRUE(listed(id)) << mode.mode << " shows " << id;
        for (int id : mode.hidden) EXPECT_FALSE(listed(id)) << mode.mode << " hides " << id;
    }
}

TEST_F(CliClip, ParametersGoByTheirNamesWhereTheModeShowsOneOfThatName) {
    ScratchDir dir("names");
    // Turns each NAME=VALUE text into a --param option. No --mode is given, so these runs use the
    // mode the program starts with.
    const auto byName = [&](std::vector<std::string> settings) {
        std::vector<std::string> args = {"render", "--size", "32x32", "--out", "n.png"};
        for (const auto& setting : settings) args.insert(args.end(), {"--param", setting});
        return runVelmora(args, dir.path());
    };
    // Generative shows one "Interpolation" (1030, of three choices) and one "Influence".
    const auto ok = byName({"Resolution=Medium", "Noise Seed=12", "interpolation=Bicubic"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    // The name is found but the choice isn't, so the message must give the resolved id, 1030, and
    // the run ends with exit code 2.
    const auto value = byName({"Interpolation=Blocky"});
    EXPECT_EQ(value.exitCode, 2);
    EXPECT_TRUE(contains(value.err, "parameter 1030 (\"Interpolation\", popup) takes a choice"))
        << value.err;

    // Three ways a name can fail: two shown parameters share it, the mode hides it, or the plug-in
    // doesn't have it. Each has its own message, and the first two give the ids.
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } refusals[] = {
        {{"--mode", "Neural Transition", "--param", "Influence=50"},
         "--param: \"Influence\" names 2 parameters in Neural Transition: 27, 37; give the id"},
        {{"--mode", "Frame Interpolation", "--param", "Noise Seed=3"},
         "no parameter named \"Noise Seed\" is shown in Frame Interpolation (hidden: 1032)"},
        {{"--param", "Colour=3"}, "the plug-in has no parameter named \"Colour\""},
    };
    for (const auto& refusal : refusals) {
        std::vector<std::string> args = {"render", "--size", "32x32"};
        args.insert(args.end(), refusal.args.begin(), refusal.args.end());
        const auto result = runVelmora(args, dir.path());
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_TRUE(contains(result.err, refusal.reason)) << result.err;
    }
    // None of the refused runs gives --out, so velmora.png is the file a render would have left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("velmora.png")));
}

// A missing layer is a warning, not an error: every case exits with 0. The text depends on whether
// there is an input and on the mode, and a single layer is enough to silence it.
TEST_F(CliClip, ALayerModeWithoutItsLayersSaysWhyTheFrameIsTransparent) {
    ScratchDir dir("nolayers");
    ASSERT_TRUE(cv::imwrite(dir.file("a.png"), noisePicture(1)));
    const struct {
        std::vector<std::string> args;
        const char* warning;  // null: none
    } cases[] = {
        {{"--size", "80x64", "--mode", "Frame Interpolation"},
         "velmora: warning: Frame Interpolation renders its layers, and none of them is set: the "
         "frame stays transparent; give --layer ID=FILE for 1042 (\"0\"), 1043 (\"1\")\n"},
        {{"--size", "80x64", "--mode", "Neural Transition"}, "for 26 (\"Layer\"), 36 (\"Layer\")\n"},
        {{"--mode", "Frame Interpolation", "--input", "a.png"},
         "none of them is set: the frame is the effect layer unchanged; give --layer"},
        {{"--mode", "Neural Transition", "--input", "a.png"},
         "none of them is set: the frame stays transparent; give --layer"},
        {{"--size", "80x64", "--mode", "Frame Interpolation", "--layer", "1043=a.png"}, nullptr},
        {{"--size", "80x64", "--mode", "Generative"}, nullptr},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"render", "--out", "w.png"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = runVelmora(args, dir.path());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // A null warning means that the word must not appear at all, so an unexpected warning
        // fails as well.
        if (c.warning)
            EXPECT_TRUE(contains(result.err, c.warning)) << result.err;
        else
            EXPECT_FALSE(contains(result.err, "warning")) << result.err;
    }
}

}  // namespace
}  // namespace quarn::cli::testing
