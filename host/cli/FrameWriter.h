#pragma once
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "host/FrameOutput.h"

namespace quarn::cli {

// Writes the frames' files one after the other on a thread of its own, so that a frame's
// file is made while the next frame renders. The folder and the file are checked on the
// caller's thread when a file is handed over, and what became of a file is taken up by the next
// call, on the caller's thread and in frame order: `written` is told, or the file's failure is
// thrown there. A render loop that calls finish() right after each render therefore reports
// and stops where it did when it wrote each file before rendering the next; only a file that
// passed the checks and still failed (a full disk) is reported after the next frame rendered.
class FrameWriter {
public:
    using Written = std::function<void(int frame, const std::string& path)>;

    explicit FrameWriter(Written written);
    ~FrameWriter();  // waits for a file still being written; its outcome is dropped
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // Takes up the file before (see finish), checks this one's folder and file (throwing as
    // prepareOutputFolder does), then starts writing it: the picture in the format its path
    // names, at `depth` bits per channel (see outputImage). A frame's output is read back from
    // its world on the writing thread.
    void write(int frame, std::string path, host::FrameOutput picture, int depth);
    // Waits for the file being written, if any: tells `written`, or throws its failure.
    void finish();

private:
    struct File {
        std::string path;
        host::FrameOutput picture;
        int depth = 8;
    };
    void run();

    Written written_;
    int frame_ = 0;
    std::string path_;
    bool handedOver_ = false;  // a file whose outcome was not taken up yet

    // Shared with the thread, under the mutex. One thread for every file keeps one allocation
    // arena for the encoder's buffers instead of one more for each frame of a long clip.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<File> next_;
    bool done_ = false;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace quarn::cli
