// What writing a frame's file whole costs: encoded in memory and written to a temporary beside
// it, flushed to the disk (fsync) and renamed into place, against the same bytes written in
// place and left in the page cache, as cv::imwrite did, in the same iterations. The encoding
// is in both, so that the ratio is that of a frame's whole file step. The writes go to the
// system's temporary folder, on whatever disk that is.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/cli/ImageEncoding.h"
#include "host/cli/ImageFiles.h"
#include "host/cli/WholeFile.h"
#include "support/PairedTiming.h"

namespace quarn {
namespace {

// A 1920 x 1080 frame of smooth gradients with a little grain, as a rendered frame has.
host::Image frame() {
    host::Image image = host::Image::ofSize(1920, 1080);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            float* pixel = image.pixel(x, y);
            const float grain = static_cast<float>((x * 7919 + y * 104729) % 17) / 400.0f;
            pixel[0] = 1.0f;
            pixel[1] = x / 1920.0f + grain;
            pixel[2] = y / 1080.0f;
            pixel[3] = 0.5f + 0.5f * std::sin(x * 0.01f + y * 0.02f);
        }
    return image;
}

void inPlace(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot open " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void BM_WholeFileVsWrittenInPlace(benchmark::State& state) {
    const auto format = static_cast<cli::ImageFormat>(state.range(0));
    const int depth = format == cli::ImageFormat::png ? 8 : 32;
    const std::string extension = format == cli::ImageFormat::png ? ".png" : ".exr";
    const auto folder = std::filesystem::temp_directory_path() /
                        ("velmora-whole-file-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string old = (folder / ("old" + extension)).string();
    const std::string whole = (folder / ("whole" + extension)).string();
    const host::Image picture = frame();
    const auto encode = [&] {
        return cli::encodeImage(cli::outputImage(picture, depth, format), format, whole);
    };
    bench::compare(
        state, [&] { inPlace(old, encode()); }, [&] { cli::writeWholeFile(whole, encode()); });
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(whole)) / 1e6;
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_WholeFileVsWrittenInPlace)
    ->ArgName("format")
    ->Arg(static_cast<int>(cli::ImageFormat::png))
    ->Arg(static_cast<int>(cli::ImageFormat::exr))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarn
