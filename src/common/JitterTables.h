#pragma once
#include <array>
#include <cstdint>

namespace quarn {

inline constexpr int jitterTableSize = 256;
using JitterTable = std::array<double, jitterTableSize>;

// The incremental Halton generator whose rounding the tables keep bit for bit: entry i is the
// value after step i + 1. It differs from the exact radical inverse in the last bits, and the
// multisampled pass truncates these values, so the exact inverse would shift some offsets.
constexpr JitterTable generateJitterTable(std::uint32_t base) {
    JitterTable table{};
    const double inv = 1.0 / static_cast<double>(base);
    double x = 0.0;
    for (int i = 0; i < jitterTableSize; ++i) {
        const double r = (1.0 - x) - 1e-10;
        if (inv < r) {
            x = x + inv;
        } else {
            double h = inv;
            double hh = 0.0;
            do {
                hh = h;
                h = h * inv;
            } while (!(h < r));
            x = x + ((hh + h) - 1.0);
        }
        table[i] = x;
    }
    return table;
}

// The four tables for the bases 2, 3, 5 and 7, built at compile time.
extern const std::array<JitterTable, 4> radicalInverseTables;

// Entry `index` (0..255) of the table of `base` (2, 3, 5 or 7). Another base throws
// std::invalid_argument("not implemented"); an index outside the table is an err line and a
// std::exception.
double radicalInverse(std::uint32_t base, std::int32_t index);

}  // namespace quarn
