#include "tensor/TensorDims.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/Failure.h"
#include "common/Logging.h"

namespace quarn {

namespace {

// Positions of batch, channel, height and width in a sizes list of one order; -1 for an extent
// the order lacks. Empty for the orders that no query knows ("hw", "w", "wc", ...).
struct ExtentPositions {
    int b, c, h, w;
};

std::optional<ExtentPositions> positionsOf(DataOrder order) {
    switch (order) {
        case orderBchw: return ExtentPositions{0, 1, 2, 3};
        case orderBhwc: return ExtentPositions{0, 3, 1, 2};
        case orderBwhc: return ExtentPositions{0, 3, 2, 1};
        case orderChw: return ExtentPositions{-1, 0, 1, 2};
        case orderHwc: return ExtentPositions{-1, 2, 0, 1};
        case orderC: return ExtentPositions{-1, 0, -1, -1};
        case orderBc: return ExtentPositions{0, 1, -1, -1};
        case orderBhw: return ExtentPositions{0, -1, 1, 2};
        case orderBch: return ExtentPositions{0, 1, 2, -1};
        case orderCh: return ExtentPositions{-1, 0, 1, -1};
        default: return std::nullopt;
    }
}

ExtentPositions knownPositions(DataOrder order, const char* query) {
    const auto positions = positionsOf(order);
    if (!positions) throw std::invalid_argument(std::string("not implemented in ") + query);
    return *positions;
}

// The size at `index` as its low 32 bits; a list too short for the order is refused like an
// order the query does not know.
std::int32_t entry(const std::vector<std::int64_t>& sizes, int index, const char* query) {
    if (static_cast<std::size_t>(index) >= sizes.size()) {
        throw std::invalid_argument(std::string("sizes too short in ") + query);
    }
    return static_cast<std::int32_t>(sizes[static_cast<std::size_t>(index)]);
}

}  // namespace

// An extent the order lacks counts 1 for height and width; batch and channel refuse it.
std::int32_t getHeight(std::vector<std::int64_t> sizes, DataOrder order) {
    const int h = knownPositions(order, "getheight").h;
    return h < 0 ? 1 : entry(sizes, h, "getheight");
}

std::int32_t getWidth(std::vector<std::int64_t> sizes, DataOrder order) {
    const int w = knownPositions(order, "getwidth").w;
    return w < 0 ? 1 : entry(sizes, w, "getwidth");
}

std::int32_t channelCount(std::vector<std::int64_t> sizes, DataOrder order) {
    const int c = knownPositions(order, "channelcount").c;
    if (c < 0) failWith("{} no channel", orderName(order));
    return entry(sizes, c, "channelcount");
}

std::int32_t batchSize(std::vector<std::int64_t> sizes, DataOrder order) {
    const int b = knownPositions(order, "batchsize").b;
    if (b < 0) failWith("{} no batch", orderName(order));
    return entry(sizes, b, "batchsize");
}

std::vector<std::int64_t> sizesToOrder(std::vector<std::int64_t> sizes, DataOrder from, DataOrder to) {
    const auto source = positionsOf(from);
    if (!source) failWith("not implemented in sizes to order");
    // Batch, channel, height, width; 1 for an extent the source lacks.
    const int sourceAt[4] = {source->b, source->c, source->h, source->w};
    std::int64_t extents[4] = {1, 1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        if (sourceAt[i] < 0) continue;
        if (static_cast<std::size_t>(sourceAt[i]) >= sizes.size()) failWith("sizes too short in sizes to order");
        extents[i] = static_cast<std::int32_t>(sizes[static_cast<std::size_t>(sourceAt[i])]);
    }
    const auto target = positionsOf(to);
    if (!target) failWith("not implemented in sizes to order");
    const int targetAt[4] = {target->b, target->c, target->h, target->w};
    const auto present = std::count_if(targetAt, targetAt + 4, [](int at) { return at >= 0; });
    std::vector<std::int64_t> result(static_cast<std::size_t>(present));
    for (int i = 0; i < 4; ++i) {
        if (targetAt[i] >= 0) result[static_cast<std::size_t>(targetAt[i])] = extents[i];
    }
    return result;
}

}  // namespace quarn
