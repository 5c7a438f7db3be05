// The transform's passes with 512-bit registers, four values to a register.
// This source is compiled for AVX-512 and only runs where the processor has it.
// No multiply-add is fused: the results are those of the portable build.

#include <immintrin.h>

#include "analysis/FourierPasses.h"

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
};

struct Avx512Ops {
    static constexpr int kComplex = 4;
    using T = __m512d;
    static T Load(const double* p) { return _mm512_loadu_pd(p); }
    static void Store(double* p, T x) { _mm512_storeu_pd(p, x); }
    static T Add(T a, T b) { return _mm512_add_pd(a, b); }
    static T Sub(T a, T b) { return _mm512_sub_pd(a, b); }
    static T Mul(T a, T b) { return _mm512_mul_pd(a, b); }
    // Masked with every lane on, which is the plain instruction; the unmasked
    // intrinsic draws a may-be-uninitialized warning from GCC's header.
    static T Swap(T a) { return _mm512_mask_permute_pd(a, 0xFF, a, 0x55); }
};

} // namespace

void RunPassesAvx512(const double* in, double* out, int n, const double* real, const double* imag)
{
    RunPasses<Avx512Ops, SseOps, 512>(in, out, n, real, imag);
}

} // namespace tonalux::detail
