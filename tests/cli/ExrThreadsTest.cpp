// EXR files are compressed in blocks of lines on OpenEXR's threads: what is written must not
// depend on how many, and a clip's writers must not wait for fewer of them than they are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/cli/ExrThreads.h"
#include "host/cli/FrameWriter.h"
#include "host/cli/ImageFiles.h"
#include "host/cli/OutputFiles.h"

namespace quarn::cli {
namespace {

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ExrThreads, AFrameIsTheSameFileAndTheSameValuesOnAnyNumberOfThreads) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora-exr-threads-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Rows for several blocks of lines, values outside 0..1 and ones that compress badly.
    host::Image frame = host::Image::ofSize(333, 97);
    for (std::size_t i = 0; i < frame.argb.size(); ++i)
        frame.argb[i] = std::sin(static_cast<float>(i) * 0.37f) * 3.0f - 0.5f;
    const cv::Mat image = outputImage(frame, 32, ImageFormat::exr);
    std::string first;
    for (int threads : {0, 1, 4, 7}) {
        setExrThreads(threads);
        const auto path = folder / ("frame-" + std::to_string(threads) + ".exr");
        writeImageFile(path.string(), image);
        const std::string bytes = bytesOf(path);
        if (first.empty()) first = bytes;
        EXPECT_EQ(bytes, first) << threads << " threads";
        const host::Image back = readImageFile(path.string());
        EXPECT_EQ(back.argb, frame.argb) << threads << " threads";
    }
    setExrThreads(0);
    std::filesystem::remove_all(folder);
}

// A clip's writers wait for the pool's threads: fewer of those than writers would compress fewer
// files at once than the writers do on their own threads at --threads 1.
TEST(ExrThreads, AClipGetsNoFewerThreadsThanTheFilesItWritesAtOnce) {
    const int writers = writerThreads();
    struct Case {
        int threads, frames, expected;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{8, 1, 8},
                          Case{1, 2, std::min(2, writers)}, Case{1, 30, writers},
                          Case{2, 30, std::max(2, writers)}, Case{8, 30, std::max(8, writers)}}) {
        EXPECT_EQ(exrThreads(c.threads, c.frames), c.expected)
            << c.threads << " threads, " << c.frames << " frames";
    }
}

}  // namespace
}  // namespace quarn::cli
