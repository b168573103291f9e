/*
 * Folds byte sequences into the four 64-bit lanes of a HashState, each a polynomial hash with its
 * own multiplier that wraps modulo 2^64. The feed functions all end in hashBytes, which mixes in
 * no length or separator, so feeding "ab" and then "c" leaves the same state as feeding "abc".
 */
#include "common/NodeHash.h"

#include <cstring>

namespace quarn {

namespace {

inline void feedByte(std::int8_t signedByte, HashState& state) {
    // Bytes are sign-extended: 0x80..0xFF count as -128..-1, as stored projects' hashes expect.
    const auto b = static_cast<std::uint64_t>(static_cast<std::int64_t>(signedByte));
    // From a zeroed state the bytes 1 and 2 give lane 0 the value 1 * 31 + 2 = 33 and lane 1 the
    // value 49.
    state.lanes[0] = state.lanes[0] * 31u + b;
    state.lanes[1] = state.lanes[1] * 47u + b;
    state.lanes[2] = state.lanes[2] * 59u + b;
    state.lanes[3] = state.lanes[3] * 89u + b;
}

}  // namespace

void hashBytes(const void* bytes, std::size_t count, HashState& state) {
    const auto* p = static_cast<const std::int8_t*>(bytes);
    for (std::size_t i = 0; i < count; ++i) feedByte(p[i], state);
}

void hashBlock32(const void* bytes, HashState& state) { hashBytes(bytes, 32, state); }

void hashString(std::string text, HashState& state) { hashBytes(text.data(), text.size(), state); }

void hashLittleEndian32(std::uint32_t value, HashState& state) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    hashBytes(bytes, 4, state);
}

}  // namespace quarn
