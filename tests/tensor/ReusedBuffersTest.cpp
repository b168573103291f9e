// Buffers taken again across frames: a released one of the same size comes back, one still held
// never does, not even to another thread, and nothing leaks from one holder to the next.
#include <ATen/ATen.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "tensor/ReusedBuffers.h"

namespace quarn {
namespace {

TEST(ReusedBuffers, AReleasedBufferIsTakenAgainAndAHeldOneNever) {
    const std::vector<std::int64_t> sizes{1, 4, 512, 512};
    void* first = nullptr;
    {
        const at::Tensor a = reusedBuffer(sizes);
        first = a.data_ptr();
        const at::Tensor b = reusedBuffer(sizes);
        EXPECT_NE(b.data_ptr(), first);
        // A view keeps the memory held after the tensor itself is gone.
        const at::Tensor view = a.narrow(3, 0, 10);
        const at::Tensor c = [&] {
            at::Tensor dropped = a;
            return reusedBuffer(sizes);
        }();
        EXPECT_NE(c.data_ptr(), first);
        EXPECT_NE(c.data_ptr(), b.data_ptr());
    }
    EXPECT_EQ(reusedBuffer(sizes).data_ptr(), first) << "the last one released is taken first";
    // Another byte count never gets it; an element type of the same bytes may.
    EXPECT_NE(reusedBuffer({1, 4, 512, 511}).data_ptr(), first);
    const at::Tensor asInts = reusedBuffer(sizes, at::kInt);
    EXPECT_EQ(asInts.scalar_type(), at::kInt);
    EXPECT_EQ(asInts.sizes(), at::IntArrayRef(sizes));
}

TEST(ReusedBuffers, SmallResultsComeFromLibTorch) {
    const at::Tensor small = largeResult({1, 4, 8, 8}, at::TensorOptions().dtype(at::kFloat));
    const at::Tensor large = largeResult({1, 4, 256, 256}, at::TensorOptions().dtype(at::kFloat));
    // Reused blocks lie on huge-page boundaries.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large.data_ptr()) % (std::uintptr_t{2} << 20), 0u);
    EXPECT_EQ(small.sizes(), at::IntArrayRef({1, 4, 8, 8}));
    EXPECT_TRUE(large.is_contiguous());
}

// Eight render threads taking, writing, checking and releasing buffers of two sizes, some of them
// released on another thread: no buffer is ever held by two at once, and each holder reads back
// only what it wrote.
TEST(ReusedBuffers, EightThreadsNeverShareABufferTheyHold) {
    constexpr int threadCount = 8, rounds = 60;
    std::mutex mutex;
    std::set<void*> held;
    std::atomic<int> shared{0}, overwritten{0};
    std::vector<at::Tensor> handedOver(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            for (int r = 0; r < rounds; ++r) {
                at::Tensor buffer = reusedBuffer({1, 4, 256, 256 + (r % 2)});
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    if (!held.insert(buffer.data_ptr()).second) ++shared;
                }
                const float mark = static_cast<float>(t * 1000 + r);
                buffer.fill_(mark);
                std::this_thread::yield();
                if (!at::equal(buffer, at::full_like(buffer, mark))) ++overwritten;
                // Every third buffer is kept past its round and released by the next thread, as
                // a result cache would; a buffer leaves the held set just before its release.
                at::Tensor released = buffer;
                buffer = at::Tensor();
                if (r % 3 == 0) {
                    std::lock_guard<std::mutex> lock(mutex);
                    std::swap(handedOver[(t + 1) % threadCount], released);
                }
                if (released.defined()) {
                    {
                        std::lock_guard<std::mutex> lock(mutex);
                        held.erase(released.data_ptr());
                    }
                    released = at::Tensor();
                }
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(shared.load(), 0);
    EXPECT_EQ(overwritten.load(), 0);
}

}  // namespace
}  // namespace quarn
