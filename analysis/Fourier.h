#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>

#include "common/Complex.h"

namespace tonalux {

// Largest window the program analyses; every store is this long.
inline constexpr int kMaxWindow = 4096;

// Whole part of log2(a), for a > 0.
std::uint8_t Log2Floor(std::int16_t a);

// The low `bits` bits of `a` in reverse order.
std::int16_t BitReverse(std::int16_t a, std::uint8_t bits);

// Radix-2 decimation-in-time transform of signal[0..n-1] into
// spectrum[0..n-1], n a power of two from 1 to kMaxWindow. Rotation factors
// come from a trigonometric recurrence restarted at 1 in every group (two sine
// calls per pass); the exponent sign is positive and nothing is scaled.
// Entries of `spectrum` from n up are left alone. The recurrence runs once per
// pass for the program's lifetime (see PrepareTransform); frames read its
// values.
void Transform(const Complex* signal, Complex* spectrum, int n);

// Makes the rotation factors a transform of n points uses, if they are not
// made yet. An analysis run calls it when it fixes its window size, so no
// frame makes them; Transform calls it too, for callers that did not.
void PrepareTransform(int n);

// Writes magnitude[lo..hi] from spectrum and returns the index of the
// strongest bin; the lowest index wins a tie. Returns lo when lo > hi.
int FindPeak(const Complex* spectrum, double* magnitude, int lo, int hi);

namespace detail {

// The rotation factors of every pass for sizes up to kMaxWindow, made by the
// recurrence in the order a group walks them: the j-th factor of a pass is
// the recurrence advanced j times from 1, the same in every group and in
// every size, so one table serves all sizes. Prepare(n) makes the passes n
// needs that are not made yet, under a lock; made factors never change.
//
// The pass of half-length h (h = 1, 2, 4, ...) keeps its h factors from
// factor h on; factor j is stored as (wr, wr) in Real and (-wi, wi) in Imag,
// the pair a butterfly on an interleaved value multiplies with.
class TransformFactors {
public:
    void Prepare(int n);
    // The largest size whose factors are all made.
    int Prepared() const { return prepared_.load(std::memory_order_acquire); }
    const double* Real() const { return factors_; }
    const double* Imag() const { return factors_ + kImagAt; }
    // Imag() - Real(): one array holds both, a constant apart.
    static constexpr int kImagAt = 2 * kMaxWindow;

private:
    alignas(64) double factors_[2 * kImagAt]{};
    std::atomic<int> prepared_{1};
    std::mutex making_;
};

// The program's table, made pass by pass as sizes are first used and kept
// until the program ends.
TransformFactors& ProgramFactors();

// One build of the passes. It reads the factors of `factors`, which must be
// prepared for n.
struct TransformBuild {
    const char* name;
    void (*run)(const Complex* signal, Complex* spectrum, int n, const TransformFactors& factors);
};

// The builds this processor runs, the portable one first and the widest
// last; Transform uses the last.
std::span<const TransformBuild> AvailableBuilds();

// The portable build, for the benchmarks (prepares the program's table).
void TransformPortable(const Complex* signal, Complex* spectrum, int n);

} // namespace detail

} // namespace tonalux
