#include "aehost/ConversionBuffer.h"

#include <ATen/ATen.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <new>
#include <thread>

#include "platform/os/LargeBlocks.h"

namespace quarn {

namespace {

// Set once the store is gone (the module unloads): results the frame cache releases later
// free their memory at once.
std::atomic<bool> storeGone{false};

struct Block {
    void* memory;
    std::size_t bytes;
};

// Released buffers waiting to be taken again, oldest first. Process-wide rather than per
// thread: a per-thread store would need a thread exit hook, which keeps the module from being
// unloaded while the thread lives.
class ParkedBlocks {
public:
    ~ParkedBlocks() {
        storeGone = true;
        for (const Block& block : parked_) os::freeLargeBlock(block.memory, block.bytes);
    }

    void threadConverts() {
        thread_local bool counted = false;
        if (counted) return;
        counted = true;
        std::lock_guard<std::mutex> lock(mutex_);
        ++threads_;
    }

    void* take(std::size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = std::find_if(parked_.rbegin(), parked_.rend(),
                                        [bytes](const Block& block) { return block.bytes == bytes; });
        if (found == parked_.rend()) return nullptr;
        void* memory = found->memory;
        parked_.erase(std::next(found).base());
        return memory;
    }

    // Keeps the block, dropping the oldest one when every converting thread has one waiting.
    void park(void* memory, std::size_t bytes) {
        if (storeGone) {
            os::freeLargeBlock(memory, bytes);
            return;
        }
        Block dropped{nullptr, 0};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            parked_.push_back({memory, bytes});
            if (parked_.size() > std::min(threads_, limit())) {
                dropped = parked_.front();
                parked_.pop_front();
            }
        }
        os::freeLargeBlock(dropped.memory, dropped.bytes);
    }

private:
    static std::size_t limit() { return std::max(1u, std::thread::hardware_concurrency()); }

    std::mutex mutex_;
    std::deque<Block> parked_;
    std::size_t threads_ = 0;
};

ParkedBlocks& parkedBlocks() {
    static ParkedBlocks blocks;
    return blocks;
}

}  // namespace

at::Tensor conversionBuffer(at::IntArrayRef sizes) {
    ParkedBlocks& blocks = parkedBlocks();
    blocks.threadConverts();
    std::size_t bytes = sizeof(float);
    for (const std::int64_t size : sizes) bytes *= static_cast<std::size_t>(size);
    void* memory = blocks.take(bytes);
    if (memory == nullptr) memory = os::allocateLargeBlock(bytes);
    if (memory == nullptr) throw std::bad_alloc();
    return at::from_blob(
        memory, sizes, [&blocks, bytes](void* released) { blocks.park(released, bytes); },
        at::TensorOptions().dtype(at::kFloat));
}

}  // namespace quarn
