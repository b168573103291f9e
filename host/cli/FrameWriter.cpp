#include "host/cli/FrameWriter.h"

#include <utility>

#include "host/cli/ImageFiles.h"
#include "host/cli/TorchThreads.h"

namespace quarn::cli {

FrameWriter::FrameWriter(Written written)
    : written_(std::move(written)), thread_([this] { run(); }) {}

FrameWriter::~FrameWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void FrameWriter::write(int frame, std::string path, host::FrameOutput picture, int depth) {
    finish();
    // The checks that usually fail (a folder in the way, no permission) are made here, so
    // that they stop the render before the next frame, as when each file was written in turn.
    prepareOutputFolder(path);
    frame_ = frame;
    path_ = path;
    handedOver_ = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        next_ = File{std::move(path), std::move(picture), depth};
        done_ = false;
    }
    changed_.notify_all();
}

void FrameWriter::finish() {
    if (!handedOver_) return;
    handedOver_ = false;
    std::exception_ptr failure;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return done_; });
        failure = std::exchange(failure_, nullptr);
    }
    if (failure) std::rethrow_exception(failure);
    written_(frame_, path_);
}

void FrameWriter::run() {
    // Reading a frame's world back runs on as many threads as the render (see setTorchThreads).
    adoptTorchThreads();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || next_; });
        if (!next_) return;  // stopped with nothing left to write
        File file = std::move(*next_);
        next_.reset();
        lock.unlock();
        std::exception_ptr failure;
        try {
            writeImageFile(file.path,
                           outputImage(*file.picture, file.depth, *imageFormatOf(file.path)));
        } catch (...) {
            failure = std::current_exception();
        }
        file.picture = host::FrameOutput();
        lock.lock();
        failure_ = failure;
        done_ = true;
        changed_.notify_all();
    }
}

}  // namespace quarn::cli
