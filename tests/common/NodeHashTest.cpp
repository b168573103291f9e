/*
 * Pins the four-lane node hash to known values and checks that its different feeding functions
 * agree on byte order. Each test feeds a HashState, turns it into a NodeHash and compares the
 * lanes. Ordering and log formatting are checked as well, since hashes serve as map keys and
 * appear in log lines.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstring>
#include <map>

#include "common/LogFormatters.h"
#include "common/NodeHash.h"

using quarn::HashState;
using quarn::NodeHash;

TEST(NodeHash, LanesOfAbcAndOfOneHighByte) {
    HashState s;
    quarn::hashString("abc", s);
    // The first lane is (97 * 31 + 98) * 31 + 99 = 96354; the other three follow the same way with
    // 47, 59 and 89.
    EXPECT_EQ(NodeHash::of(s).lanes, (std::array<std::int64_t, 4>{96354, 218978, 343538, 777158}));

    HashState high;
    // The byte counts as signed, so 0xFF adds -1 and not 255 to each lane.
    const unsigned char ff = 0xFF;
    quarn::hashBytes(&ff, 1, high);
    EXPECT_EQ(NodeHash::of(high).lanes, (std::array<std::int64_t, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(fmt::format("{}", NodeHash::of(high)), "(-1, -1), (-1,-1)");
}

TEST(NodeHash, FeedingNothingLeavesZero) {
    HashState s;
    quarn::hashBytes("x", 0, s);
    quarn::hashString("", s);
    EXPECT_EQ(NodeHash::of(s), NodeHash{});
}

TEST(NodeHash, Block32EqualsItsBytesInMemoryOrder) {
    HashState seed;
    quarn::hashString("seed", seed);
    const NodeHash inner = NodeHash::of(seed);

    HashState a, b;
    quarn::hashNodeHash(inner, a);
    // Built with shifts, low byte first, so the expected order doesn't depend on the machine
    // running the test.
    unsigned char bytes[32];
    for (int lane = 0; lane < 4; ++lane)
        for (int k = 0; k < 8; ++k)
            bytes[lane * 8 + k] = static_cast<unsigned char>(static_cast<std::uint64_t>(inner.lanes[lane]) >> (8 * k));
    quarn::hashBytes(bytes, 32, b);
    EXPECT_EQ(NodeHash::of(a), NodeHash::of(b));
}

TEST(NodeHash, LittleEndian32FeedsTheLowByteFirst) {
    HashState a, b;
    quarn::hashLittleEndian32(0xF4030201u, a);
    const unsigned char bytes[4] = {0x01, 0x02, 0x03, 0xF4};
    quarn::hashBytes(bytes, 4, b);
    EXPECT_EQ(NodeHash::of(a), NodeHash::of(b));
}

TEST(NodeHash, OrderIsSignedLexicographic) {
    NodeHash big, one;
    // The smallest signed value; compared as unsigned it would sort after 1.
    big.lanes = {0, static_cast<std::int64_t>(0x8000000000000000ull), 0, 0};
    one.lanes = {0, 1, 0, 0};
    EXPECT_TRUE(big < one);
    EXPECT_FALSE(one < big);
    NodeHash first;
    first.lanes = {1, -5, -5, -5};
    EXPECT_TRUE(one < first);  // lane 0 decides before lane 1

    std::map<NodeHash, int> keyed{{one, 1}, {big, 2}};
    EXPECT_EQ(keyed.begin()->second, 2);
}

TEST(LogFormatters, NodeHashAndInt64Lists) {
    NodeHash h;
    h.lanes = {1, -2, 3, 4};
    EXPECT_EQ(fmt::format("{}", h), "(1, -2), (3,4)");
    EXPECT_EQ(fmt::format("{}", std::vector<std::int64_t>{1, 3, 64, 64}), "(1, 3, 64, 64, )");
    EXPECT_EQ(fmt::format("{}", std::vector<std::int64_t>{}), "()");
}
