#include <gtest/gtest.h>

#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <utility>
#include <vector>

#include "CliProcess.h"
#include "host/cli/CliError.h"
#include "host/cli/FrameWriter.h"

namespace quarn::cli {
namespace {

class FrameFiles : public ::testing::Test {
protected:
    testing::ScratchDir folder{"frame-writer"};
    std::string file(int frame) const { return folder.file("f-" + std::to_string(frame) + ".png"); }
};

host::Image grey(float value) { return host::Image::filled(4, 3, {1.0f, value, value, value}); }

// A file is named when the next call takes it up, in frame order, and holds its own frame.
TEST_F(FrameFiles, EachFileIsNamedByTheNextCallInFrameOrder) {
    std::vector<std::pair<int, std::string>> named;
    FrameWriter writer(
        [&](int frame, const std::string& path) { named.emplace_back(frame, path); });
    writer.write(0, file(0), grey(0.0f), 8);
    EXPECT_TRUE(named.empty());
    writer.write(1, file(1), grey(0.5f), 8);
    ASSERT_EQ(named.size(), 1u);
    writer.write(2, file(2), grey(1.0f), 16);
    writer.finish();
    writer.finish();  // nothing left to take up
    const std::vector<std::pair<int, std::string>> expected{
        {0, file(0)}, {1, file(1)}, {2, file(2)}};
    EXPECT_EQ(named, expected);
    EXPECT_EQ(cv::imread(file(1), cv::IMREAD_UNCHANGED).at<cv::Vec4b>(2, 3),
              cv::Vec4b(128, 128, 128, 255));
    EXPECT_EQ(cv::imread(file(2), cv::IMREAD_UNCHANGED).at<cv::Vec4w>(0, 0),
              cv::Vec4w(65535, 65535, 65535, 65535));
}

// A file whose folder check fails is refused at once, and nothing is started.
TEST_F(FrameFiles, AFileThatCannotBeMadeIsRefusedWhenHandedOver) {
    std::vector<int> named;
    FrameWriter writer([&](int frame, const std::string&) { named.push_back(frame); });
    std::filesystem::create_directories(file(1));  // a folder where the file should go
    writer.write(0, file(0), grey(0.5f), 8);
    try {
        writer.write(1, file(1), grey(0.5f), 8);
        FAIL() << "no failure";
    } catch (const CliError& e) {
        EXPECT_EQ(e.exitCode(), exitFailure);
        EXPECT_EQ(std::string(e.what()), "cannot write " + file(1) + ": it is a folder");
    }
    EXPECT_EQ(named, std::vector<int>{0});  // the file before was taken up first
    writer.finish();
    EXPECT_EQ(named, std::vector<int>{0});
}

// A file that fails while it is written is thrown by the next call, which then writes nothing.
TEST_F(FrameFiles, AFailureWhileWritingIsThrownByTheNextCall) {
    std::vector<int> named;
    FrameWriter writer([&](int frame, const std::string&) { named.push_back(frame); });
    writer.write(0, file(0), host::Image(0, 0), 8);  // no picture: PNG encoding refuses it
    EXPECT_THROW(writer.write(1, file(1), grey(0.5f), 8), CliError);
    writer.finish();
    EXPECT_TRUE(named.empty());
    EXPECT_FALSE(std::filesystem::exists(file(1)));
}

}  // namespace
}  // namespace quarn::cli
