#pragma once
#include <array>
#include <cstdint>

namespace quarn {

// The ids the effect gives the "Backend & Performance" parameters, by position. Positions 7, 8
// and 11 are the effect's own and not read by the host layer; position 12 holds -1 as the end.
using PerfParamIdList = std::array<std::int32_t, 13>;

namespace perf {
inline constexpr std::size_t hardwareAcceleration = 0;
inline constexpr std::size_t useLowerPrecision = 1;
inline constexpr std::size_t parallel = 2;
inline constexpr std::size_t samples = 3;
inline constexpr std::size_t computationTiles = 4;
inline constexpr std::size_t groupStart = 5;
inline constexpr std::size_t groupEnd = 6;
inline constexpr std::size_t deactivatePrerendering = 9;
inline constexpr std::size_t writeLogs = 10;
inline constexpr std::size_t endMark = 12;
}  // namespace perf

}  // namespace quarn
