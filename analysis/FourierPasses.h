#pragma once

// The transform's reordering and butterfly passes, written once for any
// register width. Each build (portable, AVX, AVX-512) includes this file in
// its own source, compiled for its own instruction set, and instantiates
// RunPasses with its register operations. Everything here has internal
// linkage and works on plain doubles, so no build's code can stand in for
// another's at link time.
//
// Values are interleaved (re, im). A register T holds O::kComplex of them and
// O supplies Load, Store, Add, Sub, Mul (lane by lane) and Swap (re and im of
// every value exchanged).
//
// Rotation factors come from a table (see TransformFactors in Fourier.h):
// the pass of half-length h keeps its h factors from factor h on, factor j as
// (wr, wr) in `real` and (-wi, wi) in `imag`, at doubles 2(h + j) and
// 2(h + j) + 1. With those, one multiplication of each and one addition give
// (wr·re − wi·im, wr·im + wi·re) to the bit: (−wi)·im is −(wi·im) exactly
// and adding it is subtracting wi·im.

namespace tonalux::detail {
namespace {

template <class O>
inline void Butterfly(typename O::T& lo, typename O::T& hi, typename O::T wr, typename O::T wi)
{
    const typename O::T t = O::Add(O::Mul(wr, hi), O::Mul(wi, O::Swap(hi)));
    hi = O::Sub(lo, t);
    lo = O::Add(lo, t);
}

// One pass of half-length h over the groups in [begin, end) (whole groups).
template <class O>
void Pass(double* s, int begin, int end, int h, const double* real, const double* imag)
{
    const double* wr = real + 2 * h;
    const double* wi = imag + 2 * h;
    for (int k = begin; k < end; k += 2 * h) {
        double* p = s + 2 * k;
        for (int j = 0; j < h; j += O::kComplex) {
            typename O::T lo = O::Load(p + 2 * j);
            typename O::T hi = O::Load(p + 2 * (j + h));
            Butterfly<O>(lo, hi, O::Load(wr + 2 * j), O::Load(wi + 2 * j));
            O::Store(p + 2 * j, lo);
            O::Store(p + 2 * (j + h), hi);
        }
    }
}

// The passes of half-lengths h and 2h together: every value of a group of 4h
// is loaded and stored once for both. Each butterfly is the one the two
// passes would do one after the other.
template <class O>
void PassPair(double* s, int begin, int end, int h, const double* real, const double* imag)
{
    const double* ar = real + 2 * h;
    const double* ai = imag + 2 * h;
    const double* br = real + 4 * h;
    const double* bi = imag + 4 * h;
    for (int k = begin; k < end; k += 4 * h) {
        double* p = s + 2 * k;
        for (int j = 0; j < h; j += O::kComplex) {
            typename O::T a = O::Load(p + 2 * j);
            typename O::T b = O::Load(p + 2 * (j + h));
            typename O::T c = O::Load(p + 2 * (j + 2 * h));
            typename O::T d = O::Load(p + 2 * (j + 3 * h));
            const typename O::T wr = O::Load(ar + 2 * j);
            const typename O::T wi = O::Load(ai + 2 * j);
            Butterfly<O>(a, b, wr, wi);
            Butterfly<O>(c, d, wr, wi);
            Butterfly<O>(a, c, O::Load(br + 2 * j), O::Load(bi + 2 * j));
            Butterfly<O>(b, d, O::Load(br + 2 * (j + h)), O::Load(bi + 2 * (j + h)));
            O::Store(p + 2 * j, a);
            O::Store(p + 2 * (j + h), b);
            O::Store(p + 2 * (j + 2 * h), c);
            O::Store(p + 2 * (j + 3 * h), d);
        }
    }
}

// Copies the signal into spectrum values begin..end-1 (multiples of 4) in
// bit-reversed order of the indices and runs the first two passes on the way.
// Output group r..r+3 takes the inputs i, i + n/2, i + n/4 and i + 3n/4,
// where i is r reversed. The first pass's only rotation factor is 1, so its
// butterflies are a sum and a difference; the second pass uses 1 and its
// factor 1, (w1r, w1i). `reversed` carries the reversed index from one call
// to the next and starts at 0.
inline void ReorderFirstPasses(const double* in, double* out, int n, int begin, int end, int& reversed,
                               double w1r, double w1i)
{
    const int quarter = n / 4;
    for (int r = begin; r < end; r += 4) {
        const double* x0 = in + 2 * reversed;
        const double* x1 = in + 2 * (reversed + 2 * quarter);
        const double* x2 = in + 2 * (reversed + quarter);
        const double* x3 = in + 2 * (reversed + 3 * quarter);
        const double y0r = x0[0] + x1[0], y0i = x0[1] + x1[1];
        const double y1r = x0[0] - x1[0], y1i = x0[1] - x1[1];
        const double y2r = x2[0] + x3[0], y2i = x2[1] + x3[1];
        const double y3r = x2[0] - x3[0], y3i = x2[1] - x3[1];
        const double tr = w1r * y3r - w1i * y3i;
        const double ti = w1r * y3i + w1i * y3r;
        double* y = out + 2 * r;
        y[0] = y0r + y2r;
        y[1] = y0i + y2i;
        y[2] = y1r + tr;
        y[3] = y1i + ti;
        y[4] = y0r - y2r;
        y[5] = y0i - y2i;
        y[6] = y1r - tr;
        y[7] = y1i - ti;
        int bit = quarter >> 1;
        while (reversed & bit) {
            reversed ^= bit;
            bit >>= 1;
        }
        reversed |= bit;
    }
}

// The whole transform of n points (a power of two, 1 to the table's size).
// The passes whose groups fit in a chunk of kChunk values run chunk by chunk,
// right after the chunk is reordered, while it sits in the first-level cache;
// the larger ones sweep the whole window. Passes go two by two; when their
// count is odd the first runs alone.
template <class O, int kChunk>
void RunPasses(const double* in, double* out, int n, const double* real, const double* imag)
{
    if (n < 4) {
        out[0] = in[0];
        out[1] = in[1];
        if (n == 2) {
            out[2] = in[0] - in[2];
            out[3] = in[1] - in[3];
            out[0] = in[0] + in[2];
            out[1] = in[1] + in[3];
        }
        return;
    }
    int passes = 0; // after the first two
    for (int step = 8; step <= n; step *= 2)
        ++passes;
    const int chunk = n < kChunk ? n : kChunk;
    // The second pass's factor 1 (its factors start at factor 2).
    const double w1r = real[6];
    const double w1i = imag[7];

    int reversed = 0;
    int h = 4;
    for (int c = 0; c < n; c += chunk) {
        ReorderFirstPasses(in, out, n, c, c + chunk, reversed, w1r, w1i);
        h = 4;
        if (passes % 2 == 1) {
            Pass<O>(out, c, c + chunk, h, real, imag);
            h *= 2;
        }
        for (; 4 * h <= chunk; h *= 4)
            PassPair<O>(out, c, c + chunk, h, real, imag);
    }
    for (; 4 * h <= n; h *= 4)
        PassPair<O>(out, 0, n, h, real, imag);
}

} // namespace
} // namespace tonalux::detail
