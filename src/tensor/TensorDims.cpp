#include "tensor/TensorDims.h"

#include <stdexcept>
#include <string>

#include "common/Failure.h"
#include "common/Logging.h"

namespace quarn {

namespace {

// The size at `index` as its low 32 bits; a list too short for the order is refused like an
// order the query does not know.
std::int32_t entry(const std::vector<std::int64_t>& sizes, std::size_t index, const char* query) {
    if (index >= sizes.size()) throw std::invalid_argument(std::string("sizes too short in ") + query);
    return static_cast<std::int32_t>(sizes[index]);
}

}  // namespace

std::int32_t getHeight(std::vector<std::int64_t> sizes, DataOrder order) {
    constexpr const char* query = "getheight";
    switch (order) {
        case orderBchw: return entry(sizes, 2, query);
        case orderBhwc: return entry(sizes, 1, query);
        case orderBwhc: return entry(sizes, 2, query);
        case orderChw: return entry(sizes, 1, query);
        case orderHwc: return entry(sizes, 0, query);
        case orderC:
        case orderBc: return 1;
        case orderBhw: return entry(sizes, 1, query);
        case orderBch: return entry(sizes, 2, query);
        case orderCh: return entry(sizes, 1, query);
        default: throw std::invalid_argument("not implemented in getheight");
    }
}

std::int32_t getWidth(std::vector<std::int64_t> sizes, DataOrder order) {
    constexpr const char* query = "getwidth";
    switch (order) {
        case orderBchw: return entry(sizes, 3, query);
        case orderBhwc: return entry(sizes, 2, query);
        case orderBwhc: return entry(sizes, 1, query);
        case orderChw: return entry(sizes, 2, query);
        case orderHwc: return entry(sizes, 1, query);
        case orderC:
        case orderBc: return 1;
        case orderBhw: return entry(sizes, 2, query);
        case orderBch:
        case orderCh: return 1;
        default: throw std::invalid_argument("not implemented in getwidth");
    }
}

std::int32_t channelCount(std::vector<std::int64_t> sizes, DataOrder order) {
    constexpr const char* query = "channelcount";
    switch (order) {
        case orderBchw: return entry(sizes, 1, query);
        case orderBhwc:
        case orderBwhc: return entry(sizes, 3, query);
        case orderChw: return entry(sizes, 0, query);
        case orderHwc: return entry(sizes, 2, query);
        case orderC: return entry(sizes, 0, query);
        case orderBc: return entry(sizes, 1, query);
        case orderBhw: failWith("bhw no channel");
        case orderBch: return entry(sizes, 1, query);
        case orderCh: return entry(sizes, 0, query);
        default: throw std::invalid_argument("not implemented in channelcount");
    }
}

std::int32_t batchSize(std::vector<std::int64_t> sizes, DataOrder order) {
    constexpr const char* query = "batchsize";
    switch (order) {
        case orderBchw:
        case orderBhwc:
        case orderBwhc: return entry(sizes, 0, query);
        case orderChw: failWith("chw no batch");
        case orderHwc: failWith("hwc no batch");
        case orderC: failWith("c no batch");
        case orderBc:
        case orderBhw:
        case orderBch: return entry(sizes, 0, query);
        case orderCh: failWith("ch no batch");
        default: throw std::invalid_argument("not implemented in batchsize");
    }
}

std::vector<std::int64_t> sizesToOrder(std::vector<std::int64_t> sizes, DataOrder from, DataOrder to) {
    struct Extents {
        std::int64_t b = 1, c = 1, h = 1, w = 1;
    } e;
    // Positions of b, c, h, w in the source layout; -1 for an extent the layout lacks.
    int pos[4];
    switch (from) {
        case orderBchw: pos[0] = 0, pos[1] = 1, pos[2] = 2, pos[3] = 3; break;
        case orderBhwc: pos[0] = 0, pos[1] = 3, pos[2] = 1, pos[3] = 2; break;
        case orderBwhc: pos[0] = 0, pos[1] = 3, pos[2] = 2, pos[3] = 1; break;
        case orderChw: pos[0] = -1, pos[1] = 0, pos[2] = 1, pos[3] = 2; break;
        case orderHwc: pos[0] = -1, pos[1] = 2, pos[2] = 0, pos[3] = 1; break;
        case orderC: pos[0] = -1, pos[1] = 0, pos[2] = -1, pos[3] = -1; break;
        case orderBc: pos[0] = 0, pos[1] = 1, pos[2] = -1, pos[3] = -1; break;
        case orderBhw: pos[0] = 0, pos[1] = -1, pos[2] = 1, pos[3] = 2; break;
        case orderBch: pos[0] = 0, pos[1] = 1, pos[2] = 2, pos[3] = -1; break;
        case orderCh: pos[0] = -1, pos[1] = 0, pos[2] = 1, pos[3] = -1; break;
        default: failWith("not implemented in sizes to order");
    }
    std::int64_t* targets[4] = {&e.b, &e.c, &e.h, &e.w};
    for (int i = 0; i < 4; ++i) {
        if (pos[i] < 0) continue;
        if (static_cast<std::size_t>(pos[i]) >= sizes.size()) failWith("sizes too short in sizes to order");
        *targets[i] = static_cast<std::int32_t>(sizes[static_cast<std::size_t>(pos[i])]);
    }
    switch (to) {
        case orderBchw: return {e.b, e.c, e.h, e.w};
        case orderBhwc: return {e.b, e.h, e.w, e.c};
        case orderBwhc: return {e.b, e.w, e.h, e.c};
        case orderChw: return {e.c, e.h, e.w};
        case orderHwc: return {e.h, e.w, e.c};
        case orderC: return {e.c};
        case orderBc: return {e.b, e.c};
        case orderBhw: return {e.b, e.h, e.w};
        case orderBch: return {e.b, e.c, e.h};
        case orderCh: return {e.c, e.h};
        default: failWith("not implemented in sizes to order");
    }
}

}  // namespace quarn
