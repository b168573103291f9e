// Built with AVX2 and FMA (see CMakeLists.txt); called only where the CPU has both.
#if defined(__x86_64__)
#include <immintrin.h>

#include "tensor/AntialiasedBilinearPasses.h"

namespace quarn::antialias {
namespace {

// Eight floats at a time for verticalRows. mul and add stay separate because the first tap and the
// groups of four must round twice; only tail fuses.
struct FusedMadd {
    using Vec = __m256;
    static constexpr std::int64_t lanes = 8;
    // a * b + c with one rounding, for tapSum. A 20-float row takes two vectors in the vertical
    // pass, and its last 4 values come through here.
    static float tail(float a, float b, float c) {
        return _mm_cvtss_f32(_mm_fmadd_ss(_mm_set_ss(a), _mm_set_ss(b), _mm_set_ss(c)));
    }
    static Vec tail(Vec a, Vec b, Vec c) { return _mm256_fmadd_ps(a, b, c); }
    static Vec mul(Vec a, Vec b) { return _mm256_mul_ps(a, b); }
    static Vec add(Vec a, Vec b) { return _mm256_add_ps(a, b); }
    static Vec load(const float* p) { return _mm256_loadu_ps(p); }
    static Vec broadcast(float v) { return _mm256_set1_ps(v); }
    static void store(float* p, Vec v) { _mm256_storeu_ps(p, v); }
};

}  // namespace

PassFunctions fusedPasses() { return passesOf<FusedMadd>(); }

}  // namespace quarn::antialias

#endif
