#pragma once
#include <cstdint>
#include <string>

namespace quarn {

// The SHA-256 digest of `size` bytes as 64 lower-case hexadecimal characters; empty when the
// digest could not be computed (which never equals a digest that is set).
std::string sha256Hex(const char* data, std::uint64_t size);

}  // namespace quarn
