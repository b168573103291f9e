#include "platform/os/LargeBlocks.h"

#include <sys/mman.h>

#include <cstdint>

namespace quarn::os {

namespace {

constexpr std::size_t hugePageBytes = std::size_t{2} << 20;

std::size_t roundedUp(std::size_t bytes) { return (bytes + hugePageBytes - 1) / hugePageBytes * hugePageBytes; }

}  // namespace

void* allocateLargeBlock(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    const std::size_t length = roundedUp(bytes);
    // One huge page more than needed, so an aligned start can be cut out of it.
    void* mapped = ::mmap(nullptr, length + hugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + hugePageBytes - 1) / hugePageBytes * hugePageBytes;
    if (aligned > start) ::munmap(mapped, aligned - start);
    const std::size_t tail = start + hugePageBytes - aligned;
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + length), tail);
    // Only advice: without huge pages the block works the same, page by page.
    ::madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void freeLargeBlock(void* block, std::size_t bytes) {
    if (block != nullptr) ::munmap(block, roundedUp(bytes));
}

}  // namespace quarn::os
