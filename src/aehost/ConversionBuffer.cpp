#include "aehost/ConversionBuffer.h"

#include <ATen/ATen.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>

#include "platform/os/LargeBlocks.h"

namespace quarn {

namespace {

// The one released buffer a thread keeps. Released tensors find it through their deleter,
// which may run on another thread, also after the owning thread has ended.
struct ParkedBuffer {
    std::mutex mutex;
    void* block = nullptr;
    std::size_t bytes = 0;
    bool ownerAlive = true;

    // Takes the parked block when it has exactly `wanted` bytes.
    void* take(std::size_t wanted) {
        std::lock_guard<std::mutex> lock(mutex);
        if (block == nullptr || bytes != wanted) return nullptr;
        void* taken = block;
        block = nullptr;
        return taken;
    }

    // Parks a released block in place of the one parked before, unless the owner has ended.
    void park(void* released, std::size_t releasedBytes) {
        void* dropped = released;
        std::size_t droppedBytes = releasedBytes;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (ownerAlive) {
                std::swap(dropped, block);
                std::swap(droppedBytes, bytes);
            }
        }
        os::freeLargeBlock(dropped, droppedBytes);
    }

    void ownerEnded() {
        void* dropped = nullptr;
        std::size_t droppedBytes = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            ownerAlive = false;
            std::swap(dropped, block);
            std::swap(droppedBytes, bytes);
        }
        os::freeLargeBlock(dropped, droppedBytes);
    }
};

struct ThreadBuffer {
    std::shared_ptr<ParkedBuffer> parked = std::make_shared<ParkedBuffer>();
    ~ThreadBuffer() { parked->ownerEnded(); }
};

}  // namespace

at::Tensor conversionBuffer(at::IntArrayRef sizes) {
    thread_local ThreadBuffer thread;
    std::size_t bytes = sizeof(float);
    for (const std::int64_t size : sizes) bytes *= static_cast<std::size_t>(size);
    void* block = thread.parked->take(bytes);
    if (block == nullptr) block = os::allocateLargeBlock(bytes);
    if (block == nullptr) throw std::bad_alloc();
    std::shared_ptr<ParkedBuffer> home = thread.parked;
    return at::from_blob(
        block, sizes, [home, bytes](void* released) { home->park(released, bytes); },
        at::TensorOptions().dtype(at::kFloat));
}

}  // namespace quarn
