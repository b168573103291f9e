#pragma once
#include <fmt/format.h>

#include <cstdint>
#include <vector>

#include "common/NodeHash.h"

// Neither formatter takes format options: log calls print these types with a plain "{}".

// formatNodeHash: "(a, b), (c,d)" with the lanes as signed decimals.
template <>
struct fmt::formatter<quarn::NodeHash> {
    constexpr auto parse(format_parse_context& ctx) { return ctx.begin(); }
    template <typename Ctx>
    auto format(const quarn::NodeHash& h, Ctx& ctx) const {
        return fmt::format_to(ctx.out(), "({}, {}), ({},{})", h.lanes[0], h.lanes[1], h.lanes[2],
                              h.lanes[3]);
    }
};

// formatInt64List: "(1, 3, 64, 64, )"; an empty list prints "()".
template <>
struct fmt::formatter<std::vector<std::int64_t>> {
    constexpr auto parse(format_parse_context& ctx) { return ctx.begin(); }
    template <typename Ctx>
    auto format(const std::vector<std::int64_t>& list, Ctx& ctx) const {
        auto out = fmt::format_to(ctx.out(), "(");
        for (const auto v : list) out = fmt::format_to(out, "{}, ", v);
        return fmt::format_to(out, ")");
    }
};
