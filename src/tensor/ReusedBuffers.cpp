#include "tensor/ReusedBuffers.h"

#include <ATen/ATen.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/os/LargeBlocks.h"

namespace quarn {

namespace {

// Set once the store is gone (the module unloads): results the frame cache releases later
// free their memory at once.
std::atomic<bool> storeGone{false};

// What one thread has taken: blocks out now, and the most it ever had out at once.
struct Taker {
    std::size_t held = 0;
    std::size_t peak = 0;
};

struct Block {
    void* memory;
    std::size_t bytes;
};

// Released blocks waiting to be taken again, oldest first. Process-wide rather than per
// thread: a per-thread store would need a thread exit hook, which keeps the module from being
// unloaded while the thread lives.
class ParkedBlocks {
public:
    ~ParkedBlocks() {
        storeGone = true;
        for (const Block& block : parked_) os::freeLargeBlock(block.memory, block.bytes);
    }

    // A block of `bytes` for the calling thread: a parked one, else null (the caller allocates).
    void* take(std::size_t bytes, Taker*& taker) {
        thread_local Taker* mine = nullptr;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!mine) {
            takers_.push_back(std::make_unique<Taker>());
            mine = takers_.back().get();
        }
        taker = mine;
        if (++mine->held > mine->peak) {
            mine->peak = mine->held;
            ++limit_;
        }
        const auto found = std::find_if(parked_.rbegin(), parked_.rend(),
                                        [bytes](const Block& block) { return block.bytes == bytes; });
        if (found == parked_.rend()) return nullptr;
        void* memory = found->memory;
        parked_.erase(std::next(found).base());
        return memory;
    }

    // Keeps the block, dropping the oldest one when more are waiting than the takers held at
    // their most.
    void park(void* memory, std::size_t bytes, Taker* taker) {
        if (storeGone) {
            os::freeLargeBlock(memory, bytes);
            return;
        }
        Block dropped{nullptr, 0};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --taker->held;
            parked_.push_back({memory, bytes});
            if (parked_.size() > std::min(limit_, cap())) {
                dropped = parked_.front();
                parked_.pop_front();
            }
        }
        // Freed outside the lock: returning memory to the system takes a while.
        if (dropped.memory) os::freeLargeBlock(dropped.memory, dropped.bytes);
    }

    // A taker whose block was never made gives its count back.
    void giveBack(Taker* taker) {
        std::lock_guard<std::mutex> lock(mutex_);
        --taker->held;
    }

private:
    // Asked once: glibc answers hardware_concurrency() by reading sysfs, which a block handed
    // back every frame would pay for each time.
    static std::size_t cap() {
        static const std::size_t blocks = 2 * std::max(1u, std::thread::hardware_concurrency());
        return blocks;
    }

    std::mutex mutex_;
    std::deque<Block> parked_;
    std::vector<std::unique_ptr<Taker>> takers_;
    std::size_t limit_ = 0;
};

ParkedBlocks& parkedBlocks() {
    static ParkedBlocks blocks;
    return blocks;
}

}  // namespace

at::Tensor reusedBuffer(at::IntArrayRef sizes, at::ScalarType dtype) {
    ParkedBlocks& blocks = parkedBlocks();
    std::size_t bytes = c10::elementSize(dtype);
    for (const std::int64_t size : sizes) bytes *= static_cast<std::size_t>(size);
    // An empty result still takes a block, so that its release is like any other.
    bytes = std::max<std::size_t>(bytes, 1);
    Taker* taker = nullptr;
    void* memory = blocks.take(bytes, taker);
    if (memory == nullptr) memory = os::allocateLargeBlock(bytes);
    if (memory == nullptr) {
        blocks.giveBack(taker);
        throw std::bad_alloc();
    }
    return at::from_blob(
        memory, sizes, [&blocks, bytes, taker](void* released) { blocks.park(released, bytes, taker); },
        at::TensorOptions().dtype(dtype));
}

at::Tensor largeResult(at::IntArrayRef sizes, const at::TensorOptions& options) {
    if (options.device().is_cpu()) {
        std::size_t bytes = options.dtype().itemsize();
        for (const std::int64_t size : sizes) bytes *= static_cast<std::size_t>(size);
        if (bytes >= reusedBufferMinimum) return reusedBuffer(sizes, options.dtype().toScalarType());
    }
    return at::empty(sizes, options);
}

}  // namespace quarn
