#pragma once

// The transform's reordering and butterfly passes, written once for any
// register width. Each build (portable, AVX, AVX-512) includes this file in
// its own source, compiled for its own instruction set, and instantiates
// RunPasses with its register operations. Everything here has internal
// linkage and works on plain doubles, so no build's code can stand in for
// another's at link time.
//
// Values are interleaved (re, im). A register T holds O::kComplex of them and
// O supplies Load, Store, Add, Sub, Mul (lane by lane), Swap (re and im of
// every value exchanged), Broadcast (one value into every lane) and
// StoreGroups (see ReorderFirstThreePasses).
//
// Rotation factors come from a table (see TransformFactors in Fourier.h):
// the pass of half-length h keeps its h factors from factor h on, factor j as
// (wr, wr) in `real` and (-wi, wi) in `imag` (= real + kImagAt), at doubles
// 2(h + j) and 2(h + j) + 1. With those, one multiplication of each and one addition give
// (wr·re − wi·im, wr·im + wi·re) to the bit: (−wi)·im is −(wi·im) exactly
// and adding it is subtracting wi·im.

namespace tonalux::detail {
namespace {

// Where the imaginary parts start, counted from the real parts, in the
// table's one array: a constant, so one pointer walks both.
constexpr int kImagAt = 8192;

template <class O>
inline void Butterfly(typename O::T& lo, typename O::T& hi, typename O::T wr, typename O::T wi)
{
    const typename O::T t = O::Add(O::Mul(wr, hi), O::Mul(wi, O::Swap(hi)));
    hi = O::Sub(lo, t);
    lo = O::Add(lo, t);
}

// One pass of half-length h over the groups in [begin, end) (whole groups).
template <class O>
void Pass(double* s, int begin, int end, int h, const double* real)
{
    const double* imag = real + kImagAt;
    const double* wr = real + 2 * h;
    const double* wi = imag + 2 * h;
    for (int k = begin; k < end; k += 2 * h) {
        double* p = s + 2 * k;
        #pragma GCC unroll 2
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
void PassPair(double* s, int begin, int end, int h, const double* real)
{
    const double* imag = real + kImagAt;
    const double* ar = real + 2 * h;
    const double* ai = imag + 2 * h;
    const double* br = real + 4 * h;
    const double* bi = imag + 4 * h;
    for (int k = begin; k < end; k += 4 * h) {
        double* p = s + 2 * k;
        #pragma GCC unroll 2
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

// The passes of half-lengths h, 2h and 4h together, for a group of 8h.
template <class O>
void PassTriple(double* s, int begin, int end, int h, const double* real)
{
    const double* imag = real + kImagAt;
    using T = typename O::T;
    const double* ar = real + 2 * h;
    const double* ai = imag + 2 * h;
    const double* br = real + 4 * h;
    const double* bi = imag + 4 * h;
    const double* cr = real + 8 * h;
    const double* ci = imag + 8 * h;
    for (int k = begin; k < end; k += 8 * h) {
        double* p = s + 2 * k;
        #pragma GCC unroll 2
        for (int j = 0; j < h; j += O::kComplex) {
            T x[8];
            #pragma GCC unroll 8
            for (int m = 0; m < 8; ++m)
                x[m] = O::Load(p + 2 * (j + m * h));
            const T wr = O::Load(ar + 2 * j);
            const T wi = O::Load(ai + 2 * j);
            #pragma GCC unroll 8
            for (int m = 0; m < 8; m += 2)
                Butterfly<O>(x[m], x[m + 1], wr, wi);
            #pragma GCC unroll 8
            for (int m = 0; m < 2; ++m) {
                const T vr = O::Load(br + 2 * (j + m * h));
                const T vi = O::Load(bi + 2 * (j + m * h));
                Butterfly<O>(x[m], x[m + 2], vr, vi);
                Butterfly<O>(x[m + 4], x[m + 6], vr, vi);
            }
            #pragma GCC unroll 8
            for (int m = 0; m < 4; ++m)
                Butterfly<O>(x[m], x[m + 4], O::Load(cr + 2 * (j + m * h)), O::Load(ci + 2 * (j + m * h)));
            #pragma GCC unroll 8
            for (int m = 0; m < 8; ++m)
                O::Store(p + 2 * (j + m * h), x[m]);
        }
    }
}

// Copies the signal into the spectrum in bit-reversed order of the indices
// and runs the first three passes on the way. Output r + m (r a multiple of
// 8, m below 8) is input i + rev(m)·n/8, where i is r reversed and rev
// reverses three bits.
//
// The window is seen as L = O::kComplex parts of n/L values. One round makes
// the groups of 8 at r, r + 8, ... from `begin` to `end` (multiples of 8
// below n/L) in every part at once: lane q of a register holds the group at
// r + rev(q)·n/L, whose inputs are i + q + rev(m)·n/8, so each load takes L
// neighbouring inputs. O::StoreGroups turns the lanes into the groups.
//
// The first pass's only rotation factor is 1 and the second pass's first one
// too: those butterflies are a sum and a difference. For finite values that
// is the product by (1, 0) to the bit, but for the sign of a zero made from
// a negative zero (samples never hold one). `reversed` carries i from one
// round to the next and starts at 0.
template <class O, int kParts>
inline void ReorderFirstThreePasses(const double* in, double* out, int n, int begin, int end, int& reversed,
                                    const double* real)
{
    const double* imag = real + kImagAt;
    static_assert(kParts == O::kComplex || O::kComplex == 1);
    using T = typename O::T;
    const int eighth = n / 8;
    const int part = n / kParts;
    const int offsets[8] = {0, 4 * eighth, 2 * eighth, 6 * eighth, eighth, 5 * eighth, 3 * eighth, 7 * eighth};
    const T w1r = O::Broadcast(real + 6);
    const T w1i = O::Broadcast(imag + 6);
    T w2r[4];
    T w2i[4];
    #pragma GCC unroll 8
    for (int m = 0; m < 4; ++m) {
        w2r[m] = O::Broadcast(real + 8 + 2 * m);
        w2i[m] = O::Broadcast(imag + 8 + 2 * m);
    }
    for (int r = begin; r < end; r += 8) {
        // With one value to a register, the parts' groups are made one by one.
        for (int q = 0; q < kParts / O::kComplex; ++q) {
            T x[8];
            #pragma GCC unroll 8
            for (int m = 0; m < 8; ++m)
                x[m] = O::Load(in + 2 * (reversed + q + offsets[m]));
            T y[8];
            #pragma GCC unroll 8
            for (int m = 0; m < 8; m += 2) {
                y[m] = O::Add(x[m], x[m + 1]);
                y[m + 1] = O::Sub(x[m], x[m + 1]);
            }
            #pragma GCC unroll 8
            for (int m = 0; m < 8; m += 4) {
                const T t = O::Add(O::Mul(w1r, y[m + 3]), O::Mul(w1i, O::Swap(y[m + 3])));
                x[m] = O::Add(y[m], y[m + 2]);
                x[m + 2] = O::Sub(y[m], y[m + 2]);
                x[m + 1] = O::Add(y[m + 1], t);
                x[m + 3] = O::Sub(y[m + 1], t);
            }
            #pragma GCC unroll 8
            for (int m = 0; m < 4; ++m)
                Butterfly<O>(x[m], x[m + 4], w2r[m], w2i[m]);
            int at = r; // the group of part rev(q)
            for (int bit = 1, to = kParts / 2; bit < kParts / O::kComplex; bit *= 2, to /= 2)
                at += q & bit ? to * part : 0;
            O::StoreGroups(out + 2 * at, part, x);
        }
        int bit = eighth >> 1;
        while (reversed & bit) {
            reversed ^= bit;
            bit >>= 1;
        }
        reversed |= bit;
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

// How the passes after the first three go together: `widths` receives, in
// order, 2 for two passes in one sweep, 3 for three when their count is odd
// (first), 1 for a single pass alone. Returns the count.
inline int PassWidths(int passes, int* widths)
{
    int count = 0;
    int left = passes;
    if (left % 2 == 1) {
        widths[count] = left >= 3 ? 3 : 1;
        left -= widths[count++];
    }
    for (; left >= 2; left -= 2)
        widths[count++] = 2;
    return count;
}

// Runs widths[from..] over [begin, begin + size) as long as their groups fit
// in it; returns the index of the first that does not. h is the half-length
// of the next pass, updated.
template <class O>
inline int RunWidths(double* s, int begin, int size, const int* widths, int count, int from, int& h,
                     const double* real)
{
    for (; from < count && (h << widths[from]) <= size; h <<= widths[from], ++from) {
        if (widths[from] == 3)
            PassTriple<O>(s, begin, begin + size, h, real);
        else if (widths[from] == 2)
            PassPair<O>(s, begin, begin + size, h, real);
        else
            Pass<O>(s, begin, begin + size, h, real);
    }
    return from;
}

// The whole transform of n points (a power of two, 1 to the table's size).
// The window is seen as kParts parts (at least O's lanes). Each round of the
// reordering is followed by the passes whose groups fit in what it made
// (kChunk values in all), while that sits in the first-level cache; the
// larger passes then sweep the whole window. O1 holds one value to a
// register: it serves windows too small to split in kParts.
template <class O, class O1, int kChunk, int kParts>
void RunPasses(const double* in, double* out, int n, const double* real)
{
    const double* imag = real + kImagAt;
    if (n < 8) {
        out[0] = in[0];
        out[1] = in[1];
        if (n == 2) {
            out[2] = in[0] - in[2];
            out[3] = in[1] - in[3];
            out[0] = in[0] + in[2];
            out[1] = in[1] + in[3];
        }
        else if (n == 4) {
            int reversed = 0;
            ReorderFirstPasses(in, out, n, 0, 4, reversed, real[6], imag[7]);
        }
        return;
    }
    if constexpr (kParts > 1) {
        if (n < 8 * kParts)
            return RunPasses<O1, O1, kChunk, 1>(in, out, n, real);
    }
    int passes = 0; // after the first three
    for (int step = 16; step <= n; step *= 2)
        ++passes;
    int widths[16]{};
    const int count = PassWidths(passes, widths);
    const int part = n / kParts;
    const int chunk = part < kChunk / kParts ? part : kChunk / kParts;

    int reversed = 0;
    int next = 0;
    int h = 8;
    for (int c = 0; c < part; c += chunk) {
        ReorderFirstThreePasses<O, kParts>(in, out, n, c, c + chunk, reversed, real);
        for (int q = 0; q < kParts; ++q) {
            h = 8;
            next = RunWidths<O>(out, q * part + c, chunk, widths, count, 0, h, real);
        }
    }
    RunWidths<O>(out, 0, n, widths, count, next, h, real);
}

} // namespace
} // namespace tonalux::detail
