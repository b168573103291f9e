// A frame's PNG samples, made in one pass, are the bytes OpenCV's channel reorder, NaN patch and
// rounding conversion made before (kept here as the oracle).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <opencv2/core.hpp>

#include "host/cli/ImageFiles.h"
#include "support/FloatValues.h"

namespace quarn::cli {
namespace {

cv::Mat oracle(const host::Image& frame, int depth) {
    const cv::Mat argb(frame.height, frame.width, CV_32FC4, const_cast<float*>(frame.argb.data()));
    cv::Mat bgra(frame.height, frame.width, CV_32FC4);
    const int fromTo[] = {0, 3, 1, 2, 2, 1, 3, 0};
    cv::mixChannels(&argb, 1, &bgra, 1, fromTo, 4);
    cv::patchNaNs(bgra, 0.0);
    cv::Mat png;
    bgra.convertTo(png, depth == 8 ? CV_8U : CV_16U, depth == 8 ? 255.0 : 65535.0);
    return png;
}

::testing::AssertionResult sameSamples(const cv::Mat& actual, const cv::Mat& expected) {
    if (actual.type() != expected.type() || actual.size() != expected.size())
        return ::testing::AssertionFailure() << "type or size differs";
    for (int y = 0; y < actual.rows; ++y)
        if (std::memcmp(actual.ptr(y), expected.ptr(y), actual.cols * actual.elemSize()) != 0)
            return ::testing::AssertionFailure() << "row " << y << " differs";
    return ::testing::AssertionSuccess();
}

TEST(PngSamples, EveryValueBecomesTheSampleItWasBefore) {
    std::vector<float> values = testsupport::floatValues({255.0f, 65535.0f});
    for (float nan : {NAN, -NAN}) values.push_back(nan);
    // Rows of an odd width, so that no row ends where a vector would.
    const int width = 37;
    while (values.size() % (width * 4)) values.push_back(0.5f);
    host::Image frame;
    frame.width = width;
    frame.height = static_cast<A_long>(values.size() / (width * 4));
    frame.argb.assign(values.begin(), values.end());
    for (int depth : {8, 16, 32}) {
        SCOPED_TRACE(depth);
        EXPECT_TRUE(sameSamples(pngImage(frame, depth), oracle(frame, depth)));
    }
}

}  // namespace
}  // namespace quarn::cli
