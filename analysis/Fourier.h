#pragma once

#include <cstdint>

#include "common/Complex.h"

namespace tonalux {

// Largest window the program analyses; every store is this long.
inline constexpr int kMaxWindow = 4096;

// Whole part of log2(a), for a > 0.
std::uint8_t Log2Floor(std::int16_t a);

// The low `bits` bits of `a` in reverse order.
std::int16_t BitReverse(std::int16_t a, std::uint8_t bits);

// Radix-2 decimation-in-time transform of signal[0..n-1] into
// spectrum[0..n-1], n a power of two from 2 to kMaxWindow. Rotation factors
// come from a trigonometric recurrence restarted at 1 in every group (two sine
// calls per pass); the exponent sign is positive and nothing is scaled.
// Entries of `spectrum` from n up are left alone.
void Transform(const Complex* signal, Complex* spectrum, int n);

// Writes magnitude[lo..hi] from spectrum and returns the index of the
// strongest bin; the lowest index wins a tie. Returns lo when lo > hi.
int FindPeak(const Complex* spectrum, double* magnitude, int lo, int hi);

namespace detail {
// The two builds of the butterfly passes, for tests and benchmarks; Transform
// picks the fastest the processor runs.
void TransformPortable(const Complex* signal, Complex* spectrum, int n);
void TransformAvx(const Complex* signal, Complex* spectrum, int n);
bool HasAvx();
} // namespace detail

} // namespace tonalux
