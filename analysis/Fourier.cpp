#include "analysis/Fourier.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TONALUX_X86 1
#endif

namespace tonalux {

std::uint8_t Log2Floor(std::int16_t a)
{
    return static_cast<std::uint8_t>(std::trunc(std::log(static_cast<double>(a)) / std::log(2.0)));
}

std::int16_t BitReverse(std::int16_t a, std::uint8_t bits)
{
    int value = a;
    int r = 0;
    for (int k = 0; k < bits; ++k) {
        r = 2 * r | (value & 1);
        value /= 2;
    }
    return static_cast<std::int16_t>(r);
}

namespace {

// Copies signal into spectrum in bit-reversed order of the indices and runs
// the first two passes on the way. Output group r..r+3 (r a multiple of 4)
// takes the inputs i, i + n/2, i + n/4 and i + 3n/4, where i is r reversed.
// The first pass's only rotation factor is 1, so its butterflies are a sum and
// a difference; the second pass uses 1 and the recurrence's first step.
// Outputs from `begin` to `end` (multiples of 4) are made; `reversed` carries
// the reversed index from one call to the next and starts at 0.
void ReorderFirstPasses(const Complex* signal, Complex* spectrum, int n, int begin, int end, int& reversed,
                        double w1r, double w1i)
{
    const int quarter = n / 4;
    for (int r = begin; r < end; r += 4) {
        const Complex x0 = signal[reversed];
        const Complex x1 = signal[reversed + 2 * quarter];
        const Complex x2 = signal[reversed + quarter];
        const Complex x3 = signal[reversed + 3 * quarter];
        const Complex y0{x0.re + x1.re, x0.im + x1.im};
        const Complex y1{x0.re - x1.re, x0.im - x1.im};
        const Complex y2{x2.re + x3.re, x2.im + x3.im};
        const Complex y3{x2.re - x3.re, x2.im - x3.im};
        const double tr = w1r * y3.re - w1i * y3.im;
        const double ti = w1r * y3.im + w1i * y3.re;
        spectrum[r] = {y0.re + y2.re, y0.im + y2.im};
        spectrum[r + 2] = {y0.re - y2.re, y0.im - y2.im};
        spectrum[r + 1] = {y1.re + tr, y1.im + ti};
        spectrum[r + 3] = {y1.re - tr, y1.im - ti};
        int bit = quarter >> 1;
        while (reversed & bit) {
            reversed ^= bit;
            bit >>= 1;
        }
        reversed |= bit;
    }
}

// Small transforms (n < 4) take the plain route.
void ReorderSmall(const Complex* signal, Complex* spectrum, int n)
{
    spectrum[0] = signal[0];
    if (n == 2) {
        spectrum[1] = {signal[0].re - signal[1].re, signal[0].im - signal[1].im};
        spectrum[0] = {signal[0].re + signal[1].re, signal[0].im + signal[1].im};
    }
}

// The recurrence that advances the rotation factor by the pass angle. The
// factor restarts at 1 in every group, so the j-th factor of a pass is the
// same in every group: it is advanced once per j and used for all groups,
// which gives the very values a group-by-group walk would.
struct Rotation {
    double alpha;
    double beta;
    double wr = 1.0;
    double wi = 0.0;

    explicit Rotation(int step)
    {
        const double theta = 8.0 * std::atan(1.0) / step;
        const double s = std::sin(theta * 0.5);
        alpha = 2.0 * (s * s);
        beta = std::sin(theta);
    }

    void Advance()
    {
        const double t = wr * alpha + wi * beta;
        wi = wi - (wi * alpha - wr * beta);
        wr = wr - t;
    }
};

// The second pass's factor for j = 1: one step of the recurrence from 1.
Rotation SecondPassFactor()
{
    Rotation w(4);
    w.Advance();
    return w;
}

// Butterflies are done for a block of consecutive j at a time, so the inner
// loop runs over adjacent values.
constexpr int kBlock = 64;

} // namespace

namespace detail {

void TransformPortable(const Complex* signal, Complex* spectrum, int n)
{
    if (n < 4)
        return ReorderSmall(signal, spectrum, n);
    const Rotation second = SecondPassFactor();
    int reversed = 0;
    ReorderFirstPasses(signal, spectrum, n, 0, n, reversed, second.wr, second.wi);
    for (int half = 4, step = 8; step <= n; half = step, step *= 2) {
        Rotation w(step);
        const int count = std::min(kBlock, half);
        for (int j0 = 0; j0 < half; j0 += count) {
            double wr[kBlock];
            double wi[kBlock];
            for (int b = 0; b < count; ++b) {
                wr[b] = w.wr;
                wi[b] = w.wi;
                w.Advance();
            }
            for (int k = 0; k < n; k += step) {
                Complex* lo = spectrum + k + j0;
                Complex* hi = lo + half;
                for (int b = 0; b < count; ++b) {
                    const double tr = wr[b] * hi[b].re - wi[b] * hi[b].im;
                    const double ti = wr[b] * hi[b].im + wi[b] * hi[b].re;
                    hi[b] = {lo[b].re - tr, lo[b].im - ti};
                    lo[b] = {lo[b].re + tr, lo[b].im + ti};
                }
            }
        }
    }
}

#ifdef TONALUX_X86

// Two butterflies per 256-bit register: (re, im) of two adjacent values. The
// operations are those of the portable build, in the same order, and no
// multiply-add is fused, so both builds give the same bits.
__attribute__((target("avx"))) inline void ButterfliesAvx(double* lo, int half, const __m256d* wr,
                                                           const __m256d* wi, int pairs)
{
    double* hi = lo + 2 * half;
    for (int b = 0; b < pairs; ++b) {
        const __m256d x = _mm256_loadu_pd(hi + 4 * b);
        const __m256d u = _mm256_loadu_pd(lo + 4 * b);
        const __m256d a = _mm256_mul_pd(wr[b], x);
        const __m256d c = _mm256_mul_pd(wi[b], _mm256_permute_pd(x, 0x5));
        const __m256d t = _mm256_addsub_pd(a, c);
        _mm256_storeu_pd(hi + 4 * b, _mm256_sub_pd(u, t));
        _mm256_storeu_pd(lo + 4 * b, _mm256_add_pd(u, t));
    }
}

// The next `pairs` factors of a pass, two to a register.
__attribute__((target("avx"))) inline void AdvancePairsAvx(Rotation& w, __m256d* wr, __m256d* wi, int pairs)
{
    for (int b = 0; b < pairs; ++b) {
        const double r0 = w.wr, i0 = w.wi;
        w.Advance();
        wr[b] = _mm256_set_pd(w.wr, w.wr, r0, r0);
        wi[b] = _mm256_set_pd(w.wi, w.wi, i0, i0);
        w.Advance();
    }
}

// ReorderFirstPasses with each output pair written as one 256-bit store, so
// the next pass's 256-bit loads are served straight from those stores.
__attribute__((target("avx"))) void ReorderFirstPassesAvx(const Complex* signal, Complex* spectrum, int n,
                                                          int begin, int end, int& reversed, double w1r,
                                                          double w1i)
{
    const int quarter = n / 4;
    const __m128d wr = _mm_set1_pd(w1r);
    const __m128d wi = _mm_set1_pd(w1i);
    const double* in = &signal[0].re;
    double* out = &spectrum[0].re;
    for (int r = begin; r < end; r += 4) {
        const __m128d x0 = _mm_loadu_pd(in + 2 * reversed);
        const __m128d x1 = _mm_loadu_pd(in + 2 * (reversed + 2 * quarter));
        const __m128d x2 = _mm_loadu_pd(in + 2 * (reversed + quarter));
        const __m128d x3 = _mm_loadu_pd(in + 2 * (reversed + 3 * quarter));
        const __m128d y0 = _mm_add_pd(x0, x1);
        const __m128d y1 = _mm_sub_pd(x0, x1);
        const __m128d y2 = _mm_add_pd(x2, x3);
        const __m128d y3 = _mm_sub_pd(x2, x3);
        const __m128d t = _mm_addsub_pd(_mm_mul_pd(wr, y3), _mm_mul_pd(wi, _mm_shuffle_pd(y3, y3, 1)));
        _mm256_storeu_pd(out + 2 * r, _mm256_set_m128d(_mm_add_pd(y1, t), _mm_add_pd(y0, y2)));
        _mm256_storeu_pd(out + 2 * (r + 2), _mm256_set_m128d(_mm_sub_pd(y1, t), _mm_sub_pd(y0, y2)));
        int bit = quarter >> 1;
        while (reversed & bit) {
            reversed ^= bit;
            bit >>= 1;
        }
        reversed |= bit;
    }
}

// ButterfliesAvx, advancing the rotation for the next block on the way: one
// pair of factors after every `spacing` butterfly pairs, at most `count`.
__attribute__((target("avx"))) inline int ButterfliesAdvancingAvx(double* lo, int half, const __m256d* wr,
                                                                   const __m256d* wi, int pairs, Rotation& w,
                                                                   __m256d* nextWr, __m256d* nextWi, int count,
                                                                   int spacing)
{
    int made = 0;
    for (int b = 0; b < pairs; ++b) {
        ButterfliesAvx(lo + 4 * b, half, wr + b, wi + b, 1);
        if (made < count && b % spacing == 0) {
            AdvancePairsAvx(w, nextWr + made, nextWi + made, 1);
            ++made;
        }
    }
    return made;
}

// The passes whose groups fit in a chunk of kChunk values run chunk by chunk,
// right after the chunk is reordered, while it sits in the first-level cache;
// their factors (fewer than kChunk) are made once for all chunks. The larger
// passes sweep the whole window, a block of factors at a time.
__attribute__((target("avx"))) void TransformAvx(const Complex* signal, Complex* spectrum, int n)
{
    if (n < 4)
        return ReorderSmall(signal, spectrum, n);
    constexpr int kChunk = 2 * kBlock;
    const int chunk = std::min(n, kChunk);
    const Rotation second = SecondPassFactor();

    __m256d chunkWr[kChunk / 2];
    __m256d chunkWi[kChunk / 2];
    int made = 0;
    for (int half = 4; 2 * half <= chunk; half *= 2) {
        Rotation w(2 * half);
        AdvancePairsAvx(w, chunkWr + made, chunkWi + made, half / 2);
        made += half / 2;
    }

    double* s = &spectrum[0].re;
    int reversed = 0;
    for (int c = 0; c < n; c += chunk) {
        ReorderFirstPassesAvx(signal, spectrum, n, c, c + chunk, reversed, second.wr, second.wi);
        int at = 0;
        for (int half = 4; 2 * half <= chunk; half *= 2) {
            for (int k = c; k < c + chunk; k += 2 * half)
                ButterfliesAvx(s + 2 * k, half, chunkWr + at, chunkWi + at, half / 2);
            at += half / 2;
        }
    }

    // The larger passes sweep the whole window a block of factors at a time.
    // The recurrence is a chain of dependent steps; the next block's steps are
    // spread among the current block's butterflies, group by group, so the
    // two run side by side instead of one after the other.
    constexpr int kPairs = kBlock / 2;
    for (int half = chunk, step = 2 * chunk; step <= n; half = step, step *= 2) {
        Rotation w(step);
        __m256d wr[2][kPairs];
        __m256d wi[2][kPairs];
        AdvancePairsAvx(w, wr[0], wi[0], kPairs);
        const int groups = n / step;
        const int perGroup = (kPairs + groups - 1) / groups;
        const int spacing = kPairs / perGroup;
        int current = 0;
        for (int j0 = 0; j0 < half; j0 += kBlock) {
            const int next = 1 - current;
            int made = j0 + kBlock < half ? 0 : kPairs; // nothing to make after the last block
            for (int k = 0; k < n; k += step)
                made += ButterfliesAdvancingAvx(s + 2 * (k + j0), half, wr[current], wi[current], kPairs, w,
                                                wr[next] + made, wi[next] + made, std::min(perGroup, kPairs - made),
                                                spacing);
            current = next;
        }
    }
}

bool HasAvx()
{
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}

#else

void TransformAvx(const Complex* signal, Complex* spectrum, int n) { TransformPortable(signal, spectrum, n); }
bool HasAvx() { return false; }

#endif

} // namespace detail

void Transform(const Complex* signal, Complex* spectrum, int n)
{
    if (detail::HasAvx())
        detail::TransformAvx(signal, spectrum, n);
    else
        detail::TransformPortable(signal, spectrum, n);
}

int FindPeak(const Complex* spectrum, double* magnitude, int lo, int hi)
{
    int best = lo;
    for (int i = lo; i <= hi; ++i) {
        magnitude[i] = std::sqrt(spectrum[i].re * spectrum[i].re + spectrum[i].im * spectrum[i].im);
        if (magnitude[best] < magnitude[i])
            best = i;
    }
    return best;
}

} // namespace tonalux
