// The transform's passes with 512-bit registers, four values to a register.
// This source is compiled for AVX-512 and only runs where the processor has it.
// No multiply-add is fused: the results are those of the portable build.

#include <immintrin.h>

#include "analysis/FourierPasses.h"
#include "analysis/FourierSse.h"

namespace tonalux::detail {
namespace {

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
    static T Broadcast(const double* p)
    {
        return _mm512_set_pd(p[1], p[0], p[1], p[0], p[1], p[0], p[1], p[0]);
    }
    // Lane q of x[0..7] is the group at out + rev(q)·part, rev reversing two
    // bits: a transpose of 128-bit blocks, four registers at a time.
    template <int kSelect>
    static T Blocks(T a, T b)
    {
        return _mm512_mask_shuffle_f64x2(a, 0xFF, a, b, kSelect); // masked for the reason Swap is
    }
    static void StoreGroups(double* out, int part, const T* x)
    {
        for (int m = 0; m < 8; m += 4) {
            const T t0 = Blocks<0x44>(x[m], x[m + 1]);
            const T t1 = Blocks<0xEE>(x[m], x[m + 1]);
            const T t2 = Blocks<0x44>(x[m + 2], x[m + 3]);
            const T t3 = Blocks<0xEE>(x[m + 2], x[m + 3]);
            Store(out + 2 * m, Blocks<0x88>(t0, t2));
            Store(out + 2 * (2 * part + m), Blocks<0xDD>(t0, t2));
            Store(out + 2 * (part + m), Blocks<0x88>(t1, t3));
            Store(out + 2 * (3 * part + m), Blocks<0xDD>(t1, t3));
        }
    }
};

} // namespace

void RunPassesAvx512(const double* in, double* out, int n, const double* factors)
{
    RunPasses<Avx512Ops, SseOps, 2048, 4>(in, out, n, factors);
}

} // namespace tonalux::detail
