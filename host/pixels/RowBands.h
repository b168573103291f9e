#pragma once
#include <cstddef>
#include <type_traits>

#include "platform/hostapi/HostTypes.h"

namespace quarn::host {

// Runs band(begin, end) over rows [0, rows) split into bands of whole rows, one band a thread of
// OpenMP's team: as many threads as omp_get_max_threads() on the calling thread allows (which
// LibTorch's set_num_threads sets too), at most rowBandThreads. `bytes` is what the loop reads
// and writes: each thread gets at least rowBandBytes of it, so a small world runs on the calling
// thread alone and pays no thread start-up. The bands are disjoint; `band` must not throw.
inline constexpr std::size_t rowBandBytes = 128 * 1024;
// The loops are bound by memory: past a few threads more only wait on each other, and a team of
// every core (OpenMP's default without LibTorch) waits on whichever spinning thread the machine's
// other work holds up. host_bench's BM_CopyFrameThroughHostVsMemcpy, run at OMP_NUM_THREADS from
// 4 to the machine's cores, shows where more threads stop helping.
inline constexpr int rowBandThreads = 8;

void runRowBands(A_long rows, std::size_t bytes, void (*band)(void* context, A_long begin, A_long end),
                 void* context);

template <typename Band>
void forRowBands(A_long rows, std::size_t bytes, Band&& band) {
    runRowBands(
        rows, bytes,
        [](void* context, A_long begin, A_long end) { (*static_cast<std::remove_reference_t<Band>*>(context))(begin, end); },
        const_cast<void*>(static_cast<const void*>(&band)));
}

// Copies `rows` rows of `rowBytes` bytes each, from one contiguous block to another, in bands.
void copyRowBands(const unsigned char* from, unsigned char* to, A_long rows, std::size_t rowBytes);

}  // namespace quarn::host
