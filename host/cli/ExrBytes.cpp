#include "host/cli/ExrBytes.h"

#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfIO.h>
#include <OpenEXR/ImfOutputFile.h>

#include <cstring>
#include <opencv2/core.hpp>

namespace quarn::cli {

namespace {

// OpenEXR writes the file's line offsets last, over the place it kept for them: a stream that
// can go back.
class MemoryStream : public Imf::OStream {
public:
    MemoryStream() : Imf::OStream("memory") {}

    void write(const char c[], int n) override {
        const std::size_t end = at_ + static_cast<std::size_t>(n);
        if (end > bytes.size()) bytes.resize(end);
        std::memcpy(bytes.data() + at_, c, static_cast<std::size_t>(n));
        at_ = end;
    }
    uint64_t tellp() override { return at_; }
    void seekp(uint64_t at) override { at_ = static_cast<std::size_t>(at); }

    std::vector<unsigned char> bytes;

private:
    std::size_t at_ = 0;
};

}  // namespace

std::vector<unsigned char> exrBytes(const cv::Mat& bgra) {
    CV_Assert(bgra.type() == CV_32FC4);
    Imf::Header header(bgra.cols, bgra.rows);
    Imf::FrameBuffer frame;
    char* const pixels = const_cast<char*>(reinterpret_cast<const char*>(bgra.ptr()));
    const std::size_t sample = sizeof(float);
    const std::size_t pixel = 4 * sample;
    const struct {
        const char* name;
        int offset;
    } channels[] = {{"R", 2}, {"G", 1}, {"B", 0}, {"A", 3}};  // their place in a pixel
    for (const auto& channel : channels) {
        header.channels().insert(channel.name, Imf::Channel(Imf::FLOAT));
        frame.insert(channel.name,
                     Imf::Slice(Imf::FLOAT, pixels + channel.offset * sample, pixel, bgra.step));
    }
    MemoryStream stream;
    {
        Imf::OutputFile file(stream, header);
        file.setFrameBuffer(frame);
        file.writePixels(bgra.rows);
    }  // the line offsets are written as the file closes
    return std::move(stream.bytes);
}

}  // namespace quarn::cli
