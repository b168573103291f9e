// Names on the command line against the real module: what they stand for once every setting is
// applied, layers by name, and the names and choices suggested for mistyped ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <regex>
#include <sstream>

#include "CliProcess.h"

namespace quarn::cli::testing {
namespace {

using CliNames = ModuleTest;

// The command and its fixed options go in front, so the order of the case's own settings is kept.
// At 48 x 36 Velmora's frame is under 64 pixels and a successful run still prints a warning; judge
// success by the exit code, not by an empty standard error.
std::vector<std::string> renderArgs(std::vector<std::string> args, const std::string& out) {
    args.insert(args.begin(), {"render", "--size", "48x36", "--out", out});
    return args;
}

// The ids `velmora params` lists with these options.
std::vector<int> listedIds(std::vector<std::string> args, const ScratchDir& dir) {
    // The command's name has to come before the options the caller passed.
    args.insert(args.begin(), "params");
    const auto result = runVelmora(args, dir.path());
    // An EXPECT, since this function returns a value. After a failed run the list is whatever
    // could be read, possibly empty.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<int> ids;
    std::istringstream lines(result.out);
    // A row is an id, possibly negative and indented, followed by two spaces. Lines of any other
    // shape, such as headings, are skipped, so a change in the table's spacing would empty the
    // list.
    const std::regex row("^ *(-?[0-9]+)  .*");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, row)) ids.push_back(std::stoi(m[1]));
    }
    return ids;
}

bool has(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A name is resolved against the final state of all settings, not the state at its place on the
// command line. "Class" is thus ambiguous both before and after "Number of Classes=3", and a layer
// shown halfway through counts as hidden if a later setting hides it again.
TEST_F(CliNames, ANameStandsForWhatTheModeShowsOnceEverySettingIsApplied) {
    ScratchDir dir("settled");
    // 36 rows by 48 columns, the same size as the frame from renderArgs, so no case can fail
    // because of the layer's size.
    ASSERT_TRUE(
        cv::imwrite(dir.file("a.png"), cv::Mat(36, 48, CV_8UC4, cv::Scalar(9, 80, 200, 255))));
    const struct {
        // Names the case in failure messages, since all cases run in one loop.
        const char* label;
        std::vector<std::string> args;
        const char* reason;  // null: renders
    } cases[] = {
        // Shown more than once after a later setting, or an earlier one.
        {"ambiguous",
         {"--param", "Number of Classes=3", "--param", "Class=5"},
         "velmora: error: --param: \"Class\" names 3 parameters in Generative: 24, 34, 44; give "
         "the id instead of the name\n"},
        {"ambiguous before",
         {"--param", "Class=5", "--param", "Number of Classes=3"},
         "24, 34, 44"},
        {"ambiguous layers",
         {"--mode", "Neural Transition", "--layer", "Layer=a.png"},
         "--layer: \"Layer\" names 2 layers in Neural Transition: 26, 36; give the id"},
        // Shown only once a later setting is applied.
        {"newly shown", {"--param", "Latent Detail Noise=10", "--param", "Mode=2"}, nullptr},
        {"newly shown layer",
         {"--layer", "noise=a.png", "--param", "Noise Type=Custom Layer"},
         nullptr},
        {"one layer of the inputs",
         {"--mode", "Neural Transition", "--param", "Number of Input Layers=1", "--layer",
          "Layer=a.png", "--param", "Influence=50"},
         nullptr},
        // Shown at first, hidden by a later setting.
        {"hidden again",
         {"--param", "Noise Seed=5", "--param", "Noise Type=Custom Layer"},
         "--param: no parameter named \"Noise Seed\" is shown in Generative (hidden: 1032)"},
        {"hidden layer again",
         {"--param", "Noise Type=Custom Layer", "--layer", "Noise=a.png", "--param",
          "Noise Type=Generated"},
         "--layer: no layer named \"Noise\" is shown in Generative (hidden: 10); see velmora "
         "params"},
        {"no layer",
         {"--layer", "Noise Seed=a.png"},
         "--layer: parameter 1032 (\"Noise Seed\", slider) is no layer; it takes an integer"},
    };
    for (const auto& c : cases) {
        const auto result = runVelmora(renderArgs(c.args, "n.png"), dir.path());
        if (!c.reason) {
            EXPECT_EQ(result.exitCode, 0) << c.label << ": " << result.err;
            // remove() returns true only if the file was there, so this checks that the frame was
            // written and also clears it. Without the clearing, a later refused case would find
            // n.png and fail its check.
            EXPECT_TRUE(std::filesystem::remove(dir.file("n.png"))) << c.label;
            continue;
        }
        // A name that can't be resolved is an error of the command line, so the code is 2 and
        // neither a list nor a picture may appear.
        EXPECT_EQ(result.exitCode, 2) << c.label;
        EXPECT_TRUE(contains(result.err, c.reason)) << c.label << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.label;
        EXPECT_FALSE(std::filesystem::exists(dir.file("n.png"))) << c.label;
    }
}

TEST_F(CliNames, ALayerByNameIsTheLayerOfItsId) {
    ScratchDir dir("layername");
    cv::Mat noise(36, 48, CV_8UC4);
    cv::randu(noise, 0, 256);
    ASSERT_TRUE(cv::imwrite(dir.file("noise.png"), noise));
    // The two calls differ only in how the layer is spelled before the equals sign; the setting
    // that shows the layer is the same.
    const auto render = [&](const std::string& layer, const std::string& out) {
        const auto result = runVelmora(
            renderArgs({"--param", "Noise Type=Custom Layer", "--layer", layer}, out), dir.path());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return cv::imread(dir.file(out), cv::IMREAD_UNCHANGED);
    };
    const cv::Mat byName = render("Noise=noise.png", "name.png");
    const cv::Mat byId = render("10=noise.png", "id.png");
    // Two unreadable files would give two empty pictures of equal size, so emptiness is ruled out
    // before the sizes are compared.
    ASSERT_FALSE(byName.empty());
    ASSERT_EQ(byName.size(), byId.size());
    EXPECT_EQ(cv::norm(byName, byId, cv::NORM_INF), 0);
    // A value the parameter a name first stood for refuses is no error once the name stands
    // for another: "Interpolation" of Generative has no "Smooth", that of Neural Transition has.
    const auto interpolation = runVelmora(
        renderArgs({"--param", "Interpolation=Smooth", "--param", "Mode=Neural Transition"},
                   "i.png"),
        dir.path());
    EXPECT_EQ(interpolation.exitCode, 0) << interpolation.err;
}

// Covers a dropped letter, swapped letters and a different case, in the names of parameters and
// layers and in the choices of a popup. Each must be refused with the suggestion; the program
// doesn't go on with its guess.
TEST_F(CliNames, AMistypedNameOrChoiceGetsTheClosestOne) {
    ScratchDir dir("mistyped");
    // The layer's file exists, so the case with "Nosie" can only fail on the name. The content is
    // irrelevant because nothing is rendered.
    ASSERT_TRUE(cv::imwrite(dir.file("a.png"), cv::Mat(36, 48, CV_8UC4, cv::Scalar(0))));
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"--param", "Noise Sed=3"},
         "--param: the plug-in has no parameter named \"Noise Sed\" (see velmora params); did you "
         "mean \"Noise Seed\"?\n"},
        {{"--param", "RESOLUTOIN=2"}, "did you mean \"Resolution\"?"},  // two letters swapped
        {{"--param", "Resolution=Meduim"},
         "(\"Resolution\", popup) takes a choice from 1 to 3 (1 Low, 2 Medium, 3 High), not "
         "\"Meduim\"; did you mean \"Medium\"?\n"},
        {{"--mode", "Generatve"}, "not \"Generatve\"; did you mean \"Generative\"?"},
        {{"--layer", "Nosie=a.png"},
         "--layer: the plug-in has no layer named \"Nosie\" (see velmora params); did you mean "
         "\"Noise\"?"},
    };
    for (const auto& c : cases) {
        const auto result = runVelmora(renderArgs(c.args, "m.png"), dir.path());
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_TRUE(contains(result.err, c.reason)) << result.err;
    }
    // Nothing near enough: no guess.
    const auto far = runVelmora(renderArgs({"--param", "Colour=3"}, "m.png"), dir.path());
    EXPECT_EQ(far.exitCode, 2);
    // Compares the whole of standard error. A search for the message alone would still pass if a
    // suggestion followed it.
    EXPECT_EQ(far.err,
              "velmora: error: --param: the plug-in has no parameter named \"Colour\" (see velmora "
              "params)\n");
    // Every case above uses the same output name, so one check at the end covers them all.
    EXPECT_FALSE(std::filesystem::exists(dir.file("m.png")));
}

TEST_F(CliNames, ParamsListsWhatTheSettingsShow) {
    ScratchDir dir("listed");
    // Each class adds a pair of ids ten above the last: 24 and 25, 34 and 35, 44 and 45. With
    // three classes the next one, 54, must be absent.
    const auto classes = listedIds({"--mode", "Generative", "--param", "Number of Classes=3"}, dir);
    for (int id : {1023, 24, 25, 34, 35, 44, 45}) EXPECT_TRUE(has(classes, id)) << id;
    // 26 is a layer of Neural Transition and 10 the noise layer, shown only for "Custom Layer";
    // neither belongs to this mode and these settings.
    for (int id : {54, 26, 10}) EXPECT_FALSE(has(classes, id)) << id;
    const auto custom = listedIds({"--param", "Noise Type=Custom Layer"}, dir);
    // "Custom Layer" swaps two parameters: the layer 10 (\"Noise\") appears and 1032 (\"Noise
    // Seed\") goes.
    EXPECT_TRUE(has(custom, 10));
    EXPECT_FALSE(has(custom, 1032));
    EXPECT_FALSE(has(custom, 1042));  // the settings list what they show, not every declaration
    // `params` resolves names by the same rule as `render`: 1023=2 comes after "Class=5" but
    // already makes two classes, 24 and 34. The refusal leaves standard output empty, with no
    // partial list.
    const auto refused =
        runVelmora({"params", "--param", "Class=5", "--param", "1023=2"}, dir.path());
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(contains(refused.err, "\"Class\" names 2 parameters in Generative: 24, 34"))
        << refused.err;
    EXPECT_EQ(refused.out, "");
}

}  // namespace
}  // namespace quarn::cli::testing
