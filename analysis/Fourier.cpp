/*
 * Transforms complex samples with a power-of-two FFT and turns the spectrum into magnitudes while
 * finding the strongest bin. Transform first has the shared factor table extended to the size it
 * needs, then hands the table to a pass build picked once for the processor; the builds only read
 * it, so preparing must come first. The table is filled under a lock and published through an
 * atomic size, so threads can share it. Apart from that table and the list of builds, calls work
 * on the caller's arrays.
 */
#include "analysis/Fourier.h"

#include <array>
#include <cmath>

#include "analysis/FourierPasses.h"

namespace tonalux {

std::uint8_t Log2Floor(std::int16_t a)
{
    // The quotient of natural logarithms is the base-2 logarithm, and the cut drops its fraction:
    // 1000 gives about 9.97, so 9.
    return static_cast<std::uint8_t>(std::trunc(std::log(static_cast<double>(a)) / std::log(2.0)));
}

std::int16_t BitReverse(std::int16_t a, std::uint8_t bits)
{
    int value = a;
    int r = 0;
    for (int k = 0; k < bits; ++k) {
        // The lowest bit leaves `value` and enters `r` from the right, so the first bit taken ends
        // up highest: 6 (110) with 3 bits takes r through 0, 1 and 3 (011).
        r = 2 * r | (value & 1);
        value /= 2;
    }
    return static_cast<std::int16_t>(r);
}

namespace detail {

#ifdef TONALUX_VECTOR_PASSES
// In their own sources, compiled for their instruction sets.
void RunPassesAvx(const double* in, double* out, int n, const double* factors);
void RunPassesAvx512(const double* in, double* out, int n, const double* factors);
#endif

namespace {

// The passes reach the imaginary parts by adding their own constant to the real pointer, so a
// mismatch would make them read wrong factors without any other error.
static_assert(TransformFactors::kImagAt == kImagAt, "the passes find the imaginary parts where the table keeps them");

// kLanes values in plain doubles, for the portable build: what the compiler
// makes of the lane loops is its own choice.
template <int kLanes>
struct PlainOps {
    static constexpr int kComplex = kLanes;
    struct T {
        double v[2 * kLanes];
    };
    static T Load(const double* p)
    {
        T x;
        for (int l = 0; l < 2 * kLanes; ++l)
            x.v[l] = p[l];
        return x;
    }
    static void Store(double* p, const T& x)
    {
        for (int l = 0; l < 2 * kLanes; ++l)
            p[l] = x.v[l];
    }
    static T Add(const T& a, const T& b)
    {
        T x;
        for (int l = 0; l < 2 * kLanes; ++l)
            x.v[l] = a.v[l] + b.v[l];
        return x;
    }
    static T Sub(const T& a, const T& b)
    {
        T x;
        for (int l = 0; l < 2 * kLanes; ++l)
            x.v[l] = a.v[l] - b.v[l];
        return x;
    }
    static T Mul(const T& a, const T& b)
    {
        T x;
        for (int l = 0; l < 2 * kLanes; ++l)
            x.v[l] = a.v[l] * b.v[l];
        return x;
    }
    static T Swap(const T& a)
    {
        T x;
        for (int l = 0; l < 2 * kLanes; l += 2) {
            x.v[l] = a.v[l + 1];
            x.v[l + 1] = a.v[l];
        }
        return x;
    }
    static T Broadcast(const double* p)
    {
        T x;
        for (int l = 0; l < 2 * kLanes; l += 2) {
            x.v[l] = p[0];
            x.v[l + 1] = p[1];
        }
        return x;
    }
    // Lane q of x[0..7] is the group at out + rev(q)·part.
    static void StoreGroups(double* out, int part, const T* x)
    {
        for (int q = 0; q < kLanes; ++q) {
            int reversed = 0;
            // Reverses the bits of q: with four lanes, lane 1 goes to part 2 and lane 2 to part 1.
            // With one lane the loop does not run and `part` has no effect.
            for (int bit = 1, r = kLanes / 2; bit < kLanes; bit *= 2, r /= 2)
                reversed |= q & bit ? r : 0;
            double* group = out + 2 * reversed * part;
            for (int m = 0; m < 8; ++m) {
                group[2 * m] = x[m].v[2 * q];
                group[2 * m + 1] = x[m].v[2 * q + 1];
            }
        }
    }
};

// The recurrence that advances the rotation factor by the pass angle.
struct Rotation {
    double alpha;
    double beta;
    double wr = 1.0;
    double wi = 0.0;

    explicit Rotation(int step)
    {
        const double theta = 8.0 * std::atan(1.0) / step;
        const double s = std::sin(theta * 0.5);
        // This is 1 - cos(theta), written with the half angle so that small angles lose no digits
        // to a subtraction from 1.
        alpha = 2.0 * (s * s);
        beta = std::sin(theta);
    }

    void Advance()
    {
        // Both updates need the old pair, so t is taken before wi changes, and wr changes last.
        const double t = wr * alpha + wi * beta;
        wi = wi - (wi * alpha - wr * beta);
        wr = wr - t;
    }
};

// Constant-initialised, so it is usable even from other static initialisers.
constinit TransformFactors programFactors;

void RunPortable(const Complex* signal, Complex* spectrum, int n, const TransformFactors& factors)
{
    RunPasses<PlainOps<1>, PlainOps<1>, 2048, 4>(&signal[0].re, &spectrum[0].re, n, factors.Real());
}

#ifdef TONALUX_VECTOR_PASSES
void RunAvx(const Complex* signal, Complex* spectrum, int n, const TransformFactors& factors)
{
    RunPassesAvx(&signal[0].re, &spectrum[0].re, n, factors.Real());
}

void RunAvx512(const Complex* signal, Complex* spectrum, int n, const TransformFactors& factors)
{
    RunPassesAvx512(&signal[0].re, &spectrum[0].re, n, factors.Real());
}
#endif

struct Builds {
    std::array<TransformBuild, 3> list{};
    int count = 0;

    Builds()
    {
        // Added from narrowest to widest, because Transform takes the last entry; the portable
        // build is unconditional, so the list is never empty.
        list[count++] = {"portable", RunPortable};
#ifdef TONALUX_VECTOR_PASSES
        if (__builtin_cpu_supports("avx"))
            list[count++] = {"avx", RunAvx};
        if (__builtin_cpu_supports("avx512f"))
            list[count++] = {"avx512", RunAvx512};
#endif
    }
};

const Builds& ProcessorBuilds()
{
    static const Builds builds;
    return builds;
}

} // namespace

void TransformFactors::Prepare(int n)
{
    // Lock-free path for sizes already made: the acquire load pairs with the release store below,
    // so whoever sees a size also sees its factors.
    if (n <= Prepared())
        return;
    const std::lock_guard<std::mutex> lock(making_);
    // Read again because another thread may have made the factors while this one waited; the lock
    // already gives the ordering.
    const int made = prepared_.load(std::memory_order_relaxed);
    if (n <= made)
        return;
    // The pass of half-length h belongs to every size from 2h up; the
    // factors of size `made` (a power of two) are there already.
    int h = made;
    // From made = 1 to n = 8, h runs through 1, 2 and 4, fills factors 1 to 7 and ends at 8. With
    // n at most kMaxWindow the last index stays inside each half of the table.
    for (; 2 * h <= n; h *= 2) {
        Rotation w(2 * h);
        for (int j = 0; j < h; ++j) {
            const int at = 2 * (h + j);
            factors_[at] = w.wr;
            factors_[at + 1] = w.wr;
            factors_[kImagAt + at] = -w.wi;
            factors_[kImagAt + at + 1] = w.wi;
            w.Advance();
        }
    }
    prepared_.store(h, std::memory_order_release); // the largest power of two up to n
}

TransformFactors& ProgramFactors() { return programFactors; }

std::span<const TransformBuild> AvailableBuilds()
{
    const Builds& builds = ProcessorBuilds();
    // The span views a static object, so it stays valid after the return, and `count` hides
    // unfilled entries.
    return {builds.list.data(), static_cast<std::size_t>(builds.count)};
}

void TransformPortable(const Complex* signal, Complex* spectrum, int n)
{
    programFactors.Prepare(n);
    RunPortable(signal, spectrum, n, programFactors);
}

} // namespace detail

void PrepareTransform(int n) { detail::programFactors.Prepare(n); }

void Transform(const Complex* signal, Complex* spectrum, int n)
{
    static const auto run = detail::AvailableBuilds().back().run;
    detail::programFactors.Prepare(n);
    run(signal, spectrum, n, detail::programFactors);
}

int FindPeak(const Complex* spectrum, double* magnitude, int lo, int hi)
{
    int best = lo;
    for (int i = lo; i <= hi; ++i) {
        magnitude[i] = std::sqrt(spectrum[i].re * spectrum[i].re + spectrum[i].im * spectrum[i].im);
        // `best` is an index already written in this call, so old contents of `magnitude` are not
        // compared. Magnitudes 3, 5, 5 from lo = 10 return 11.
        if (magnitude[best] < magnitude[i])
            best = i;
    }
    return best;
}

} // namespace tonalux
