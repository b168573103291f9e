#pragma once
#include <fmt/format.h>

#include <string>

#include "graph/NodeOp.h"

namespace quarn {

// The path of one visit during graph evaluation: the text the evaluation started with, followed
// by " -> " and the name of every node from the output node down to this one. It is kept as a
// chain of the visits above and only spelt out when a log line that shows it is written, so deep
// graphs do not copy ever longer texts from node to node.
struct EvaluationPath {
    const std::string* start;         // the caller's text
    const NodeOp* node;               // null for the start itself
    const EvaluationPath* parent;     // the visit that reached `node`
};

}  // namespace quarn

template <>
struct fmt::formatter<quarn::EvaluationPath> {
    constexpr auto parse(format_parse_context& ctx) { return ctx.begin(); }
    template <typename Ctx>
    auto format(const quarn::EvaluationPath& path, Ctx& ctx) const {
        if (!path.node) return fmt::format_to(ctx.out(), "{}", *path.start);
        ctx.advance_to(format(*path.parent, ctx));
        return fmt::format_to(ctx.out(), " -> {}", path.node->name());
    }
};
