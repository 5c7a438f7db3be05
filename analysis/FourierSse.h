// One value in a 128-bit register: the reordering's register type for the
// wider builds. Included only by sources compiled for those instruction sets;
// each gets its own copy, compiled with its own flags.
#pragma once

#include <immintrin.h>

namespace tonalux::detail {
namespace {

// One value in a 128-bit register, for the reordering.
struct SseOps {
    static constexpr int kComplex = 1;
    using T = __m128d;
    static T Load(const double* p) { return _mm_loadu_pd(p); }
    static void Store(double* p, T x) { _mm_storeu_pd(p, x); }
    static T Add(T a, T b) { return _mm_add_pd(a, b); }
    static T Sub(T a, T b) { return _mm_sub_pd(a, b); }
    static T Mul(T a, T b) { return _mm_mul_pd(a, b); }
    static T Swap(T a) { return _mm_shuffle_pd(a, a, 1); }
    static T Broadcast(const double* p) { return Load(p); }
    static void StoreGroups(double* out, int, const T* x)
    {
        for (int m = 0; m < 8; ++m)
            Store(out + 2 * m, x[m]);
    }
};

} // namespace
} // namespace tonalux::detail
