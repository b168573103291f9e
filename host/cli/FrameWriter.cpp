#include "host/cli/FrameWriter.h"

#include <algorithm>
#include <utility>

#include "host/cli/ImageEncoding.h"
#include "host/cli/OutputFiles.h"
#include "host/cli/TorchThreads.h"

namespace quarn::cli {

int writerThreads() {
    // A writer keeps one core busy encoding (the PNG and TIFF encoders are single-threaded) and
    // briefly its share of the render's OpenMP threads reading the frame back: half the cores
    // leave the rest to the render and its row loops. Four bring a 1080p clip of cheap frames
    // near the render's own pace; more gain little for a core each on a machine shared with
    // other work, and each holds a frame's world and picture (60 MB at 1080p) in memory. To
    // measure it again: time `velmora render --size 1920x1080 --frames 0-29` to 8-bit PNGs as a
    // whole process, built with this count at 1, 4 and 8.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores / 2, 1, 4);
}

void FrameWriter::writeFrameFile(const std::string& path, const host::FrameOutput& picture,
                                 int depth) {
    cli::writeFrameFile(path, *picture, depth);
}

FrameWriter::FrameWriter(Written written, int writers, WriteFile writeFile)
    : written_(std::move(written)),
      writeFile_(std::move(writeFile)),
      writers_(std::max(writers, 1)) {
    prepareImageEncoders();
    try {
        for (int i = 0; i < writers_; ++i) threads_.emplace_back([this] { run(); });
    } catch (...) {
        stop();
        throw;
    }
}

FrameWriter::~FrameWriter() { stop(); }

void FrameWriter::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
}

void FrameWriter::write(int frame, std::string path, host::FrameOutput picture, int depth) {
    takeUp();
    // The checks that usually fail (a folder in the way, no permission) are made here, so
    // that they stop the render before the next frame, as when each file was written in turn.
    try {
        prepareOutputFolder(path);
    } catch (...) {
        finish();  // the files before come first: named, or their failure thrown instead
        throw;
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return unfinished_ < writers_ || failureKnown(); });
    }
    takeUp();  // a file that failed while this one waited stops the clip before it
    {
        std::lock_guard<std::mutex> lock(mutex_);
        File& file = files_.emplace_back();
        file.frame = frame;
        file.path = std::move(path);
        file.picture = std::move(picture);
        file.depth = depth;
        ++unfinished_;
    }
    changed_.notify_all();
}

void FrameWriter::takeUp() { takeUp(false); }

void FrameWriter::finish() { takeUp(true); }

void FrameWriter::takeUp(bool waitForAll) {
    std::exception_ptr first;
    for (;;) {
        File file;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (files_.empty()) break;
            if (!files_.front().done) {
                if (!waitForAll && !failureKnown()) break;
                changed_.wait(lock, [this] { return files_.front().done; });
            }
            file = std::move(files_.front());
            files_.pop_front();
            if (file.failure && !file.afterFailure) {
                for (File& later : files_) later.afterFailure = true;
            }
        }
        if (!file.failure) {
            written_(file.frame, file.path);
        } else if (!file.afterFailure) {
            if (!waitForAll) std::rethrow_exception(file.failure);
            first = file.failure;  // thrown once the files after it are named
        }
    }
    if (first) std::rethrow_exception(first);
}

bool FrameWriter::failureKnown() const {
    return std::any_of(files_.begin(), files_.end(), [](const File& file) {
        return file.done && file.failure && !file.afterFailure;
    });
}

FrameWriter::File* FrameWriter::nextToWrite() {
    const auto next =
        std::find_if(files_.begin(), files_.end(), [](const File& file) { return !file.started; });
    return next == files_.end() ? nullptr : &*next;
}

void FrameWriter::run() {
    // Reading a frame's world back runs on the render's OpenMP threads, shared among the writers
    // that may read at the same time (see adoptTorchThreads).
    adoptTorchThreads(writers_);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        File* file = nullptr;
        changed_.wait(lock, [&] { return (file = nextToWrite()) != nullptr || stop_; });
        if (!file) return;  // stopped with nothing left to write
        file->started = true;
        const std::string path = file->path;
        host::FrameOutput picture = std::move(file->picture);
        const int depth = file->depth;
        lock.unlock();
        std::exception_ptr failure;
        try {
            writeFile_(path, picture, depth);
        } catch (...) {
            failure = std::current_exception();
        }
        // The host serves the world again only once nothing holds it.
        picture = host::FrameOutput();
        lock.lock();
        file->failure = failure;
        file->done = true;
        --unfinished_;
        changed_.notify_all();
    }
}

}  // namespace quarn::cli
