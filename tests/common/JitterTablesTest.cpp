/*
 * Checks the precomputed jitter tables against fixed bit patterns and against a second run of the
 * generator at run time. Values are compared as 64-bit patterns, so a difference in the last
 * binary digit counts. The remaining tests cover truncation to an integer and the two ways a bad
 * request is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "common/JitterTables.h"
#include "support/LogCapture.h"

namespace {

// Copies the representation, since comparing doubles directly would treat 0.0 and -0.0 as equal.
std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The generator run at run time, with volatile steps so nothing is folded at compile time.
double regenerate(std::uint32_t base, int entry) {
    volatile double inv = 1.0 / static_cast<double>(base);
    volatile double x = 0.0;
    // Entry 0 already takes one step from 0, so the sequence for base 2 starts 0.5, 0.25, 0.75,
    // 0.125.
    for (int i = 0; i <= entry; ++i) {
        volatile double r = (1.0 - x) - 1e-10;
        if (inv < r) {
            x = x + inv;
        } else {
            // Reached when adding 1/base would come to 1 or beyond. The step shrinks until it fits
            // under r: from x = 0.5 in base 2, hh = 0.5 and h = 0.25, so x becomes 0.5 + 0.75 - 1
            // = 0.25.
            volatile double h = inv, hh = 0.0;
            do {
                hh = h;
                h = h * inv;
            } while (!(h < r));
            x = x + ((hh + h) - 1.0);
        }
    }
    return x;
}

}  // namespace

TEST(JitterTables, TellingRowsBitForBit) {
    struct Row {
        std::uint32_t base;
        int entry;
        std::uint64_t bits;
    };
    const Row rows[] = {
        {2, 0, 0x3fe0000000000000}, {2, 3, 0x3fc0000000000000}, {2, 255, 0x3f60000000000000},
        {3, 0, 0x3fd5555555555555}, {3, 2, 0x3fbc71c71c71c718}, {3, 3, 0x3fdc71c71c71c71b},
        {5, 2, 0x3fe3333333333334}, {5, 4, 0x3fa47ae147ae1480}, {7, 2, 0x3fdb6db6db6db6db},
        {7, 5, 0x3feb6db6db6db6da},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "base " << row.base << " entry " << row.entry);
        EXPECT_EQ(bits(quarn::radicalInverse(row.base, row.entry)), row.bits);
    }
}

TEST(JitterTables, EveryEntryEqualsTheGeneratorRunAtRunTime) {
    for (std::uint32_t base : {2u, 3u, 5u, 7u})
        for (int i = 0; i < quarn::jitterTableSize; ++i)
            ASSERT_EQ(bits(quarn::radicalInverse(base, i)), bits(regenerate(base, i)))
                << "base " << base << " entry " << i;
}

TEST(JitterTables, TruncationKeepsTheGeneratorsRounding) {
    EXPECT_EQ(quarn::radicalInverse(2, 0), 0.5);
    EXPECT_EQ(quarn::radicalInverse(3, 1), 0.6666666666666666);
    // The exact inverse 1/9 would give 1 here.
    EXPECT_EQ(static_cast<int>(quarn::radicalInverse(3, 2) * 9), 0);
}

TEST(JitterTables, RefusesOtherBasesAndIndicesOutsideTheTable) {
    EXPECT_THROW(quarn::radicalInverse(4, 0), std::invalid_argument);
    EXPECT_THROW(quarn::radicalInverse(11, 0), std::invalid_argument);
    for (const std::int32_t index : {256, -1}) {
        quarn::testing::LogCapture log;
        try {
            quarn::radicalInverse(2, index);
            ADD_FAILURE() << "index " << index << " was read";
        } catch (const std::invalid_argument&) {
            // std::invalid_argument derives from std::exception, so this handler must come first
            // to tell a bad index from a bad base.
            ADD_FAILURE() << "index " << index << " refused as an unknown base";
        } catch (const std::exception& e) {
            // The framework's failures carry no text of their own; the reason is the err line.
            EXPECT_STREQ(e.what(), std::exception().what());
        }
        EXPECT_TRUE(log.has(spdlog::level::err, "jitter index " + std::to_string(index) + " outside the tables"));
    }
}
