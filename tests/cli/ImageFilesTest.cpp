/*
 * Checks the way between the host's pictures, floats in A, R, G, B order with white at 1.0, and
 * image files, whose OpenCV matrices hold B, G, R, A integers. The PngImage tests look at the
 * converted matrix in memory. The ImageFiles tests go through a scratch folder: they write with
 * writeImageFile and read back with OpenCV, or write with OpenCV and read with readImageFile, so
 * neither direction is checked against itself. The last two tests expect a CliError, with one exit
 * code for input that cannot be read and another for output that cannot be written.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "host/cli/CliError.h"
#include "host/cli/ImageFiles.h"
#include "host/cli/OutputFiles.h"
#include "support/NamedPipe.h"

namespace quarn::cli {
namespace {

// Starts as transparent black, so a test sets just the pixels it checks. The cast comes first to
// make the whole product a std::size_t.
host::Image picture(int width, int height) {
    host::Image image;
    image.width = width;
    image.height = height;
    image.argb.assign(static_cast<std::size_t>(width) * height * 4, 0.0f);
    return image;
}

// Takes alpha first, unlike the matrices the results are compared with. x and y must lie inside
// the picture, as nothing here checks them.
void set(host::Image& image, int x, int y, std::array<float, 4> argb) {
    std::copy(argb.begin(), argb.end(), image.pixel(x, y));
}

// The process id in the name keeps test programs running side by side apart. Tests of one process
// share the path, so each removes the folder when it ends.
class ScratchFolder : public ::testing::Test {
protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("velmora-cli-images-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string file(const char* name) const { return (folder / name).string(); }
};

TEST(PngImage, EightBitFramesKeepTheirValuesAndAlpha) {
    // Three wide and two high, so that swapped rows and columns would show: pixel (2, 1) of the
    // picture is at(1, 2) of the matrix.
    auto frame = picture(3, 2);
    set(frame, 0, 0, {1.0f, 10 / 255.0f, 20 / 255.0f, 30 / 255.0f});
    set(frame, 2, 1, {0.0f, 200 / 255.0f, 100 / 255.0f, 50 / 255.0f});
    const cv::Mat png = pngImage(frame, 8);
    ASSERT_EQ(png.type(), CV_8UC4);
    ASSERT_EQ(png.size(), cv::Size(3, 2));
    EXPECT_EQ(png.at<cv::Vec4b>(0, 0), cv::Vec4b(30, 20, 10, 255));  // B, G, R, A
    // Alpha 0 leaves the colour as it was: the values are neither multiplied by alpha nor cleared.
    EXPECT_EQ(png.at<cv::Vec4b>(1, 2), cv::Vec4b(50, 100, 200, 0));
}

TEST(PngImage, SixteenBitFramesScaleTheHostsWhiteOf32768To65535) {
    // A 16-bit world's channel v reaches the host's picture as v / 32768.
    auto frame = picture(2, 1);
    set(frame, 0, 0, {32768 / 32768.0f, 0.0f, 1 / 32768.0f, 8192 / 32768.0f});  // 1 -> 1.99997
    set(frame, 1, 0, {24576 / 32768.0f, 1.0f, 0.0f, 0.0f});                     // -> 49151.25
    const cv::Mat png = pngImage(frame, 16);
    ASSERT_EQ(png.type(), CV_16UC4);
    // Blue is 8192 / 32768 = 0.25, and 0.25 * 65535 = 16383.75 rounds to 16384.
    EXPECT_EQ(png.at<cv::Vec4w>(0, 0), cv::Vec4w(16384, 2, 0, 65535));
    EXPECT_EQ(png.at<cv::Vec4w>(0, 1), cv::Vec4w(0, 0, 65535, 49151));
}

TEST(PngImage, FloatFramesAreClampedIntoSixteenBits) {
    auto frame = picture(2, 1);
    set(frame, 0, 0, {1.0f, -0.5f, 0.25f, 2.0f});
    set(frame, 1, 0, {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.75f, 1.0f});
    // A depth of 32 still gives a 16-bit matrix, here with values that do not fit its range.
    const cv::Mat png = pngImage(frame, 32);
    ASSERT_EQ(png.type(), CV_16UC4);
    // Blue 2.0 stops at 65535 and red -0.5 at 0, while green 0.25 is scaled as usual.
    EXPECT_EQ(png.at<cv::Vec4w>(0, 0), cv::Vec4w(65535, 16384, 0, 65535));
    // The last value is the NaN alpha, which becomes 0.
    EXPECT_EQ(png.at<cv::Vec4w>(0, 1), cv::Vec4w(65535, 49151, 0, 0));
}

using ImageFiles = ScratchFolder;

TEST_F(ImageFiles, PngsKeepAlphaAndTheirBitDepth) {
    auto frame = picture(4, 3);
    // The bottom row is pure red with alpha 0, 0.25, 0.5 and 0.75; the rows above stay transparent
    // black.
    for (int x = 0; x < 4; ++x) set(frame, x, 2, {x / 4.0f, 1.0f, 0.0f, 0.0f});
    for (int depth : {8, 16, 32}) {
        // None of these folders exists at the first depth, so writeImageFile has to make them. The
        // later depths replace the file already there.
        const auto path = file("made/by/writeImageFile/frame.png");
        writeImageFile(path, pngImage(frame, depth));
        // Without IMREAD_UNCHANGED, OpenCV would drop alpha and reduce the file to 8 bits.
        const cv::Mat back = cv::imread(path, cv::IMREAD_UNCHANGED);
        ASSERT_EQ(back.type(), depth == 8 ? CV_8UC4 : CV_16UC4) << depth;
        ASSERT_EQ(back.size(), cv::Size(4, 3));
        const double white = depth == 8 ? 255 : 65535;
        EXPECT_EQ(back.at<cv::Vec4b>(0, 0)[3], 0);
        if (depth == 8) {
            EXPECT_EQ(back.at<cv::Vec4b>(2, 2), cv::Vec4b(0, 0, 255, 128));  // 127.5 rounds to even
        } else {
            EXPECT_EQ(back.at<cv::Vec4w>(2, 2), cv::Vec4w(0, 0, 65535, 32768));  // 32767.5 likewise
            // 65535 * 0.75 + 0.5 = 49151.75, which the cast cuts to 49151, the rounded value of
            // 49151.25.
            EXPECT_EQ(back.at<cv::Vec4w>(2, 3)[3], static_cast<int>(white * 0.75 + 0.5));
        }
    }
}

TEST_F(ImageFiles, FilesBecomeTheHostsPictureScaledByTheirWhite) {
    cv::Mat eight(1, 2, CV_8UC4);
    eight.at<cv::Vec4b>(0, 0) = {255, 128, 51, 255};  // B, G, R, A
    eight.at<cv::Vec4b>(0, 1) = {0, 1, 2, 3};
    ASSERT_TRUE(cv::imwrite(file("eight.png"), eight));
    const auto a = readImageFile(file("eight.png"));
    ASSERT_EQ(a.width, 2);
    ASSERT_EQ(a.height, 1);
    EXPECT_FLOAT_EQ(a.pixel(0, 0)[0], 1.0f);
    EXPECT_FLOAT_EQ(a.pixel(0, 0)[1], 51 / 255.0f);
    EXPECT_FLOAT_EQ(a.pixel(0, 0)[2], 128 / 255.0f);
    EXPECT_FLOAT_EQ(a.pixel(1, 0)[0], 3 / 255.0f);

    // The scalar is in B, G, R, A order, so alpha is 32768 and red is 0.
    ASSERT_TRUE(cv::imwrite(file("sixteen.png"),
                            cv::Mat(1, 1, CV_16UC4, cv::Scalar(257, 65535, 0, 32768))));
    const auto b = readImageFile(file("sixteen.png"));
    // A file's white is 65535, not the 32768 of a 16-bit world: the result is about 0.500008, far
    // enough from 0.5 for EXPECT_FLOAT_EQ to tell them apart.
    EXPECT_FLOAT_EQ(b.pixel(0, 0)[0], 32768 / 65535.0f);
    EXPECT_FLOAT_EQ(b.pixel(0, 0)[2], 1.0f);
    EXPECT_FLOAT_EQ(b.pixel(0, 0)[3], 257 / 65535.0f);

    // One channel has to become three equal colours, 51 / 255 = 0.2, and an alpha of 1.
    ASSERT_TRUE(cv::imwrite(file("grey.png"), cv::Mat(2, 2, CV_8UC1, cv::Scalar(51))));
    const auto grey = readImageFile(file("grey.png"));
    EXPECT_FLOAT_EQ(grey.pixel(1, 1)[0], 1.0f);  // opaque
    EXPECT_FLOAT_EQ(grey.pixel(1, 1)[1], 0.2f);
    EXPECT_FLOAT_EQ(grey.pixel(1, 1)[3], 0.2f);

    // Three channels and no alpha: the picture has to come back opaque, with OpenCV's last channel
    // as its red.
    ASSERT_TRUE(cv::imwrite(file("colour.png"), cv::Mat(1, 1, CV_8UC3, cv::Scalar(0, 0, 255))));
    const auto red = readImageFile(file("colour.png"));
    EXPECT_FLOAT_EQ(red.pixel(0, 0)[0], 1.0f);
    EXPECT_FLOAT_EQ(red.pixel(0, 0)[1], 1.0f);
    EXPECT_FLOAT_EQ(red.pixel(0, 0)[3], 0.0f);
}

TEST_F(ImageFiles, UnreadableFilesAreUsageErrorsNamingTheFileAndWhatItIs) {
    // The name ends in .png, so only the content can give it away. The temporary stream closes at
    // the end of the statement, which puts the text on disk before the read.
    std::ofstream(file("notes.png")) << "not a picture";
    const quarn::testing::NamedPipe pipe(file("pipe.png"));
    // The device paths are wrapped in std::string so that all the pairs have one type, which the
    // braced list needs.
    for (const auto& [path, reason] :
         {std::pair{file("notes.png"), "not an image file this build can decode"},
          std::pair{file("absent.png"), "no such file"},
          std::pair{folder.string(), "it is a folder, not a regular file"},
          std::pair{file("pipe.png"), "it is a named pipe, not a regular file"},
          std::pair{std::string("/dev/zero"), "it is a device, not a regular file"},
          std::pair{std::string("/dev/null"), "it is a device, not a regular file"}}) {
        // Nothing waits for a writer that never comes, nor reads a device without end.
        const bool ended =
            pipe.endsWithin(std::chrono::seconds(10), [&, path = path, reason = reason] {
                try {
                    // Returning at all is a failure here; the checks that count are in the
                    // handler.
                    readImageFile(path);
                    ADD_FAILURE() << path;
                } catch (const CliError& e) {
                    EXPECT_EQ(e.exitCode(), exitUsage);
                    EXPECT_EQ(std::string(e.what()), "cannot read image " + path + ": " + reason);
                }
            });
        EXPECT_TRUE(ended) << path;
    }
}

TEST_F(ImageFiles, AnUnwritableOutputIsARenderError) {
    // A regular file in the place of a folder stops the write for any user, even one whom
    // permissions would not stop.
    std::ofstream(file("plain")) << "a file where a folder should be";
    try {
        writeImageFile(file("plain/frame.png"), cv::Mat(1, 1, CV_8UC4));
        ADD_FAILURE();
    } catch (const CliError& e) {
        EXPECT_EQ(e.exitCode(), exitFailure);
    }
}

}  // namespace
}  // namespace quarn::cli
