#include "model/MemoryReadAdapter64.h"

#include <cstring>

namespace quarn {

QuarnModel::MemoryReadAdapter64::MemoryReadAdapter64(const char* data, std::uint64_t size)
    : data_(data), size_(size) {}

QuarnModel::MemoryReadAdapter64::~MemoryReadAdapter64() = default;

std::size_t QuarnModel::MemoryReadAdapter64::size() const { return static_cast<std::size_t>(size_); }

std::size_t QuarnModel::MemoryReadAdapter64::read(std::uint64_t position, void* destination, std::size_t count,
                                                  const char* /*what*/) const {
    // The loader asks only for ranges inside the file; anything past it is clamped rather than
    // read beyond the buffer.
    if (position >= size_ || data_ == nullptr) return 0;
    const std::uint64_t available = size_ - position;
    const std::size_t n = count < available ? count : static_cast<std::size_t>(available);
    std::memcpy(destination, data_ + position, n);
    return n;
}

}  // namespace quarn
