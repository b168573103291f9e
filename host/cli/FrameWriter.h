#pragma once
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/pixels/FrameOutput.h"

namespace quarn::cli {

// The writer threads a clip gets: one for every two cores, at most four (see FrameWriter.cpp).
int writerThreads();

// Writes the frames' files on a few threads of its own, several files at once, while the next
// frames render: a clip of cheap frames is not paced by one encoder. The folder and the file are
// checked on the caller's thread when a file is handed over, so that the checks that usually
// fail stop the clip exactly there. What became of each file is taken up on the caller's thread
// and in frame order: `written` is told, or the file's failure is thrown. Once a file is known to
// have failed, no file is handed over any more: the next call waits for the files before it and
// throws its failure, the first in frame order. Files handed over after it may still be written;
// finish() names those that were, so that the list of files written stays true.
class FrameWriter {
public:
    using Written = std::function<void(int frame, const std::string& path)>;
    // Makes a frame's file: the picture in the format its path names, at `depth` bits per channel
    // (see outputImage), whole or not at all (see writeFrameFile in OutputFiles.h). Throws on
    // failure. Runs on a writer thread, which reads the frame back.
    using WriteFile =
        std::function<void(const std::string& path, const host::FrameOutput& picture, int depth)>;
    static void writeFrameFile(const std::string& path, const host::FrameOutput& picture,
                               int depth);

    // The image encoders are made ready here, on the caller's thread, before the writers start
    // (see prepareImageEncoders).
    explicit FrameWriter(Written written, int writers = writerThreads(),
                         WriteFile writeFile = writeFrameFile);
    ~FrameWriter();  // waits for every file handed over; what became of them is dropped
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // Takes up the files done (see takeUp), checks this one's folder and file, waits while every
    // writer is busy, and hands the file over, unless a file failed meanwhile (thrown as takeUp
    // does). A failed check (thrown as prepareOutputFolder does) first waits for the files before
    // it, as finish() does.
    void write(int frame, std::string path, host::FrameOutput picture, int depth);
    // Takes up the files done, in frame order, up to the first still being written: tells
    // `written` of each. Once a file is known to have failed, waits for the files before it
    // and throws its failure.
    void takeUp();
    // Waits for every file handed over and takes them all up: tells `written` of each one
    // written, in frame order, then throws the first failure not thrown yet.
    void finish();

private:
    struct File {
        int frame = 0;
        std::string path;
        host::FrameOutput picture;  // until a writer takes it
        int depth = 8;
        bool started = false;
        bool done = false;
        // Handed over before a failure that was thrown: its own failure came after that one.
        bool afterFailure = false;
        std::exception_ptr failure;
    };
    void takeUp(bool waitForAll);
    bool failureKnown() const;  // under the mutex
    File* nextToWrite();        // under the mutex
    void run();
    void stop();  // lets the threads write what is handed over, then ends them

    Written written_;
    WriteFile writeFile_;
    const int writers_;

    // Shared with the threads, under the mutex. The threads persist for the clip, which keeps a
    // few allocation arenas for the encoders' buffers instead of one more for each frame.
    std::mutex mutex_;
    std::condition_variable changed_;
    // Handed over and not taken up yet, in frame order. A writer holds on to its file while it
    // writes it: a deque keeps the other elements in place as files are added and taken up.
    std::deque<File> files_;
    int unfinished_ = 0;  // files of files_ not done yet
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace quarn::cli
