// The transform's passes with 256-bit registers, two values to a register.
// This source is compiled for AVX and only runs where the processor has it.
// No multiply-add is fused: the results are those of the portable build.

#include <immintrin.h>

#include "analysis/FourierPasses.h"
#include "analysis/FourierSse.h"

namespace tonalux::detail {
namespace {

struct AvxOps {
    static constexpr int kComplex = 2;
    using T = __m256d;
    static T Load(const double* p) { return _mm256_loadu_pd(p); }
    static void Store(double* p, T x) { _mm256_storeu_pd(p, x); }
    static T Add(T a, T b) { return _mm256_add_pd(a, b); }
    static T Sub(T a, T b) { return _mm256_sub_pd(a, b); }
    static T Mul(T a, T b) { return _mm256_mul_pd(a, b); }
    static T Swap(T a) { return _mm256_permute_pd(a, 0x5); }
    static T Broadcast(const double* p) { return _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(p)); }
    // Lane 0 of x[0..7] is the group at out, lane 1 the one half a window on.
    static void StoreGroups(double* out, int part, const T* x)
    {
        for (int m = 0; m < 8; m += 2) {
            Store(out + 2 * m, _mm256_permute2f128_pd(x[m], x[m + 1], 0x20));
            Store(out + 2 * (part + m), _mm256_permute2f128_pd(x[m], x[m + 1], 0x31));
        }
    }
};

} // namespace

void RunPassesAvx(const double* in, double* out, int n, const double* factors)
{
    RunPasses<AvxOps, SseOps, 2048, 2>(in, out, n, factors);
}

} // namespace tonalux::detail
