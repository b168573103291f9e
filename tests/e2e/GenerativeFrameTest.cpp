#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "ModelKeys.h"

namespace quarn::e2e {
namespace {

namespace fs = std::filesystem;

// One frame: the effect's settings by parameter id, and the same settings in the oracle's words.
struct FrameCase {
    std::string name;
    A_long width;
    A_long height;
    std::map<A_long, double> params;
    std::string oracle;  // key=value settings of generative_oracle.py
};

// Ids of the effect's parameters, as projects store them.
constexpr A_long numClasses = 1023, input1Class = 24, input1Influence = 25, input2Class = 34, input2Influence = 35,
                 normalize = 1031, noiseOffset = 1028, noiseSeed = 1032, resolution = 1024, variety = 11,
                 contentMul = 1027, contentAdd = 1026, noiseMul = 12, noiseAdd = 13, scaling = 1029,
                 interpolation = 1030, superres = 14;

std::string keyArg(const char* key) { return std::string("generatorKey=") + key; }

const std::vector<FrameCase>& frameCases() {
    static const std::vector<FrameCase> cases = {
        // The defaults: class 948 at 100 %, "Resolution" Low, "Scaling" Inside, bilinear.
        {"inside", 1920, 1080, {}, keyArg(build::keyBg128) + " scaling=0 interpolation=1"},
        {"outside", 1920, 1080, {{scaling, 2}, {resolution, 2}},
         keyArg(build::keyBg256) + " scaling=1 interpolation=1"},
        {"fit", 1920, 1080, {{scaling, 3}, {resolution, 3}, {interpolation, 3}},
         keyArg(build::keyBg512) + " scaling=2 interpolation=2"},
        {"tall_inside", 1000, 1001, {{interpolation, 1}}, keyArg(build::keyBg128) + " scaling=0 interpolation=0"},
        {"noise_and_content", 800, 600,
         {{noiseSeed, 7}, {noiseOffset, 90}, {variety, 60}, {noiseMul, 0.5}, {noiseAdd, 0.1}, {contentMul, 1.5},
          {contentAdd, 0.05}, {resolution, 2}},
         keyArg(build::keyBg256) +
             " seed=7 offset=90 variety=60 noiseMul=0.5 noiseAdd=0.1 contentMul=1.5 contentAdd=0.05 scaling=0"},
        {"one_class_two_inputs", 640, 480,
         {{numClasses, 2}, {input1Class, 5}, {input1Influence, 30}, {input2Class, 5}, {input2Influence, 20}},
         keyArg(build::keyBg128) + " classes=5:30,5:20 normalize=1 scaling=0"},
        {"two_classes_not_normalized", 640, 480,
         {{numClasses, 2}, {input1Class, 3}, {input2Class, 700}, {input2Influence, 100}, {normalize, 0}},
         keyArg(build::keyBg128) + " classes=3:100,700:100 normalize=0 scaling=0"},
        {"no_content", 640, 480, {{contentMul, 0}, {contentAdd, 0}},
         keyArg(build::keyBg128) + " contentMul=0 contentAdd=0 scaling=0"},
        {"low", 512, 512, {{resolution, 1}}, keyArg(build::keyBg128)},
        {"medium", 512, 512, {{resolution, 2}}, keyArg(build::keyBg256)},
        {"high", 512, 512, {{resolution, 3}}, keyArg(build::keyBg512)},
        {"superresolution", 512, 512, {{superres, 1}},
         keyArg(build::keyBg128) + " superres=1 rsdaKey=" + build::keyRsda},
    };
    return cases;
}

fs::path oracleDir() { return fs::path(E2E_WORK_DIR) / "generative_oracle"; }

std::vector<std::uint8_t> expectedFrame(const std::string& name) {
    std::ifstream in(oracleDir() / (name + ".argb"), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class GenerativeFrame : public ::testing::TestWithParam<FrameCase> {
public:
    // The oracle runs once for every case: Python torch starts slowly.
    static void SetUpTestSuite() {
        fs::create_directories(oracleDir());
        const fs::path casesFile = oracleDir() / "cases.txt";
        {
            std::ofstream out(casesFile);
            for (const FrameCase& c : frameCases())
                out << c.name << " width=" << c.width << " height=" << c.height << " " << c.oracle << "\n";
        }
        const std::string command = std::string(VELMORA_PYTHON) + " -B " + E2E_ORACLE_SCRIPT + " " +
                                    VELMORA_MODELS_SOURCE_DIR + " " + VELMORA_PLUGIN_DIR + " " +
                                    casesFile.string() + " " + oracleDir().string();
        oracleStatus = std::system(command.c_str());
    }
    static inline int oracleStatus = -1;
};

TEST_P(GenerativeFrame, EqualsTheGeneratorRunDirectlyAndFitted) {
    ASSERT_EQ(oracleStatus, 0) << "the Python oracle failed";
    const FrameCase& c = GetParam();
    auto h = loadedHost(c.width, c.height);
    ASSERT_EQ(h->beginSession(), PF_Err_NONE);
    for (const auto& [id, value] : c.params) setParam(*h, id, value);
    const host::FrameResult frame = h->renderFrame(0);
    EXPECT_EQ(frame.err, PF_Err_NONE);
    for (const auto& m : h->messages()) ADD_FAILURE() << "message: " << m.text;

    const std::vector<std::uint8_t> expected = expectedFrame(c.name);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(c.width) * c.height * 4);
    const std::vector<std::uint8_t> rendered = outputBytes(*h);
    ASSERT_EQ(rendered.size(), expected.size());
    EXPECT_LE(maxDifference(rendered, expected), 1);
    // Not the input copied: the generator's picture.
    EXPECT_GT(maxDifference(rendered, std::vector<std::uint8_t>(rendered.size(), inputColor[1])), 1);

    EXPECT_EQ(h->endSession(), PF_Err_NONE);
    EXPECT_TRUE(h->breaches().empty()) << h->breaches().describe();
}

INSTANTIATE_TEST_SUITE_P(Cases, GenerativeFrame, ::testing::ValuesIn(frameCases()),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quarn::e2e
