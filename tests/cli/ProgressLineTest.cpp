/*
 * Sends the same three-frame progress to two kinds of stream, a memory buffer and a
 * pseudo-terminal, and matches the text each receives. progressOf drives a ProgressLine, flushes
 * the stream and then calls back into the test, which collects the output in its own way. Times
 * differ from run to run, so regular expressions check their shape, not their value.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>

#include "host/cli/ProgressLine.h"

namespace quarn::cli {
namespace {

// What a progress line of three frames writes to a stream.
std::string progressOf(std::FILE* stream, const std::function<std::string()>& written) {
    {
        // Frames start at 4 so that a frame's number and its place in the count can't be confused:
        // frame 4 is 1 of 3.
        ProgressLine progress(3, stream);
        for (int frame = 4; frame <= 6; ++frame)
            progress.frameDone(frame, "out/f-" + std::to_string(frame) + ".png");
        progress.summary();
    }
    // open_memstream updates its pointer and size on a flush or close, so written() must not run
    // before this.
    std::fflush(stream);
    return written();
}

// "1.2 s (2.50 frames a second)"
const std::string timing = "[0-9]+\\.[0-9] s \\([0-9]+\\.[0-9]{2} frames a second\\)";

TEST(ProgressLine, ALogGetsALineAFrameWithoutFiguresThenTheSummary) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* log = open_memstream(&text, &size);
    ASSERT_NE(log, nullptr);
    const std::string out = progressOf(log, [&] { return std::string(text, size); });
    std::fclose(log);
    std::free(text);
    // Percentages are cut, not rounded: 2 of 3 is 66.67 and shows as 66%.
    EXPECT_TRUE(
        std::regex_search(out, std::regex(std::string("^frame 4 \\(1 of 3, 33%\\) written to "
                                                      "out/f-4.png\nframe 5 \\(2 of 3, 66%\\) "
                                                      "written to out/f-5.png\nframe 6 \\(3 of "
                                                      "3, 100%\\) written to out/f-6.png\n") +
                                          "velmora: rendered 3 frames in " + timing + "\n$")))
        << out;
}

TEST(ProgressLine, ATerminalLineIsRewrittenWithTheTimeAndTheRate) {
    int terminal = -1;
    int reader = -1;
    ASSERT_EQ(::openpty(&reader, &terminal, nullptr, nullptr, nullptr), 0);
    std::FILE* stream = ::fdopen(terminal, "w");
    ASSERT_NE(stream, nullptr);
    const std::string out = progressOf(stream, [&] {
        std::string text;
        char buffer[4096];
        // Everything was flushed, but a terminal may hand it over in pieces: read until it
        // stays quiet.
        pollfd ready{reader, POLLIN, 0};
        // The terminal side is still open here, so 200 ms of silence ends the loop, not an end of
        // file.
        while (::poll(&ready, 1, 200) > 0) {
            const auto n = ::read(reader, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    });
    // This also closes the terminal descriptor, which fdopen took over; the reader is closed
    // separately.
    std::fclose(stream);
    ::close(reader);
    const std::string figures = ", " + timing + "\033\\[K";
    // A terminal turns each "\n" into "\r\n".
    EXPECT_TRUE(std::regex_search(
        out, std::regex("^\rframe 4 \\(1 of 3, 33%\\) written to out/f-4.png" + figures +
                        "\rframe 5 .*" + figures +
                        "\rframe 6 \\(3 of 3, 100%\\) written to out/f-6.png" + figures +
                        "\r\r?\nvelmora: rendered 3 frames in " + timing + "\r?\n$")))
        << out;
}

}  // namespace
}  // namespace quarn::cli
