#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quarn {

// Four polynomial lanes; the identity of a node result, a model run or a mask set is the
// state after feeding it. Users zero it and feed their fields in an order of their own.
struct HashState {
    std::array<std::uint64_t, 4> lanes{};
};

// The read-out of a HashState: its lanes as signed numbers, lane 0 first.
struct NodeHash {
    std::array<std::int64_t, 4> lanes{};

    static NodeHash of(const HashState& state) {
        NodeHash h;
        for (std::size_t i = 0; i < 4; ++i) h.lanes[i] = static_cast<std::int64_t>(state.lanes[i]);
        return h;
    }

    friend bool operator==(const NodeHash& a, const NodeHash& b) { return a.lanes == b.lanes; }
    friend bool operator!=(const NodeHash& a, const NodeHash& b) { return !(a == b); }
    // Lexicographic over the lanes as signed numbers: the result cache's map relies on it.
    friend bool operator<(const NodeHash& a, const NodeHash& b) { return a.lanes < b.lanes; }
};
static_assert(sizeof(NodeHash) == 32, "a NodeHash is fed to other hashes as 32 bytes");

void hashBytes(const void* bytes, std::size_t count, HashState& state);
// Feeds exactly 32 bytes: another NodeHash, so that identities nest.
void hashBlock32(const void* bytes, HashState& state);
void hashString(std::string text, HashState& state);
// Feeds the four bytes of a 32-bit number, least significant first, whatever the machine's order.
void hashLittleEndian32(std::uint32_t value, HashState& state);

// Feeds a NodeHash in memory order (lane 0 first, least significant byte first).
inline void hashNodeHash(const NodeHash& h, HashState& state) { hashBlock32(h.lanes.data(), state); }

}  // namespace quarn
