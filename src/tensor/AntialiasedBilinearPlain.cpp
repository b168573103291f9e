// Built without contraction of a*b+c (see CMakeLists.txt), so every multiply-add rounds twice.
#if defined(__x86_64__)
#include <immintrin.h>

#include "tensor/AntialiasedBilinearPasses.h"

namespace quarn::antialias {
namespace {

// Four floats at a time with SSE, which every x86-64 CPU has, so these passes need no CPU check
// before they are called.
struct PlainMadd {
    using Vec = __m128;
    static constexpr std::int64_t lanes = 4;
    // The product is rounded before c is added. Both forms of tail must round alike, or the end of
    // a row would differ from its middle.
    static float tail(float a, float b, float c) { return c + a * b; }
    static Vec tail(Vec a, Vec b, Vec c) { return _mm_add_ps(c, _mm_mul_ps(a, b)); }
    static Vec mul(Vec a, Vec b) { return _mm_mul_ps(a, b); }
    static Vec add(Vec a, Vec b) { return _mm_add_ps(a, b); }
    static Vec load(const float* p) { return _mm_loadu_ps(p); }
    static Vec broadcast(float v) { return _mm_set1_ps(v); }
    static void store(float* p, Vec v) { _mm_storeu_ps(p, v); }
};

}  // namespace

PassFunctions plainPasses() { return passesOf<PlainMadd>(); }

}  // namespace quarn::antialias

#endif
