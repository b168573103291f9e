#include "host/pixels/RowBands.h"

#include <omp.h>

#include <algorithm>
#include <cstring>

namespace quarn::host {

void runRowBands(A_long rows, std::size_t bytes, void (*band)(void*, A_long, A_long), void* context) {
    if (rows <= 0) return;
    // Inside a parallel region (a plug-in calling back from its own team) the rows stay on this
    // thread rather than nest a team in each of the team's threads.
    const std::size_t most =
        omp_in_parallel() ? 1 : static_cast<std::size_t>(std::clamp(omp_get_max_threads(), 1, rowBandThreads));
    const int bands = static_cast<int>(std::min({most, bytes / rowBandBytes, static_cast<std::size_t>(rows)}));
    if (bands < 2) {
        band(context, 0, rows);
        return;
    }
    // Band b holds rows [rows * b / bands, rows * (b + 1) / bands): sizes differ by one row at most.
#pragma omp parallel for schedule(static) num_threads(bands)
    for (int b = 0; b < bands; ++b) {
        const auto begin = static_cast<A_long>(static_cast<long long>(rows) * b / bands);
        const auto end = static_cast<A_long>(static_cast<long long>(rows) * (b + 1) / bands);
        band(context, begin, end);
    }
}

void copyRowBands(const unsigned char* from, unsigned char* to, A_long rows, std::size_t rowBytes) {
    const std::size_t bytes = 2 * rowBytes * static_cast<std::size_t>(std::max<A_long>(rows, 0));
    forRowBands(rows, bytes, [&](A_long begin, A_long end) {
        const std::size_t first = rowBytes * static_cast<std::size_t>(begin);
        std::memcpy(to + first, from + first, rowBytes * static_cast<std::size_t>(end - begin));
    });
}

}  // namespace quarn::host
