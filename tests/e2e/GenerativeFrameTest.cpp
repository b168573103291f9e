/*
 * Renders frame cases through the loaded module and compares their output bytes with stored
 * frames. The cases are read from E2E_CASES_FILE when the suite is instantiated, before a test
 * runs, and each becomes one parameterized test. A case's name becomes the test's name and also
 * picks the oracle file. In the test the session has to begin before parameters are set by id, and
 * the output is read only after the frame is rendered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"

namespace quarn::e2e {
namespace {

// One frame of generative_cases.txt: the effect layer's size and parameter values by id.
struct FrameCase {
    std::string name;
    A_long width = 0;
    A_long height = 0;
    std::map<A_long, double> params;
};

// gtest finds this overload by argument-dependent lookup and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

std::vector<FrameCase> readCases() {
    std::vector<FrameCase> cases;
    std::ifstream in(E2E_CASES_FILE);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        FrameCase c;
        fields >> c.name;
        for (std::string field; fields >> field;) {
            // A field such as "1032=7" splits into key "1032" and value 7, and ends as
            // params[1032] = 7.0; "width" and "height" go to the layer size instead.
            const auto eq = field.find('=');
            const std::string key = field.substr(0, eq);
            const double value = std::stod(field.substr(eq + 1));
            if (key == "width") c.width = static_cast<A_long>(value);
            else if (key == "height") c.height = static_cast<A_long>(value);
            else c.params[std::stoi(key)] = value;
        }
        cases.push_back(c);
    }
    return cases;
}

std::vector<std::uint8_t> expectedFrame(const std::string& name) {
    std::ifstream in(std::filesystem::path(E2E_ORACLE_DIR) / (name + ".argb"), std::ios::binary);
    // A file that can't be opened gives an empty vector, which the test's size check reports as
    // "no oracle frame".
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class GenerativeFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(GenerativeFrame, EqualsTheGeneratorRunDirectlyAndFitted) {
    const FrameCase& c = GetParam();
    auto h = loadedHost(c.width, c.height);
    ASSERT_EQ(h->beginSession(), PF_Err_NONE);
    for (const auto& [id, value] : c.params) setParam(*h, id, value);
    const host::FrameResult frame = h->renderFrame(0);
    EXPECT_EQ(frame.err, PF_Err_NONE);
    for (const auto& m : h->messages()) ADD_FAILURE() << "message: " << m.text;

    const std::vector<std::uint8_t> expected = expectedFrame(c.name);
    // Four bytes per pixel. The cast comes first, so the product is computed in std::size_t and
    // not in A_long.
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(c.width) * c.height * 4) << "no oracle frame";
    const std::vector<std::uint8_t> rendered = outputBytes(*h);
    ASSERT_EQ(rendered.size(), expected.size());
    EXPECT_LE(maxDifference(rendered, expected), 1);
    // The generator's picture, not the input copied.
    EXPECT_GT(maxDifference(rendered, inputBytes(c.width, c.height)), 1);

    EXPECT_EQ(h->endSession(), PF_Err_NONE);
    EXPECT_TRUE(h->breaches().empty()) << h->breaches().describe();
}

// gtest accepts only unique names of letters, digits and underscores here, so the names in the
// cases file must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, GenerativeFrame, ::testing::ValuesIn(readCases()),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quarn::e2e
