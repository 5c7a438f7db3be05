#pragma once

#include <cmath>
#include <cstdint>

namespace tonalux {

// The 8-bit unsigned sample the design's arithmetic reads for a sample in
// -1..1, by the rule the sound server applies when a recording asks it for
// 8-bit sound: 127 steps a side around 128, to the nearest step, a half step
// to the even one, clipped at 0 and 255. The product is formed in double and
// rounded to float before the step is chosen, as the server does, so every
// float gives the byte the server would have given. NaN, from a damaged file
// of floating-point samples, is silence.
//
// Every 8-bit sample of the program is made here, from the full-precision
// sound: live windows and files alike.
inline std::uint8_t EightBitSample(float value)
{
    if (!(value == value))
        return 128;
    float level = static_cast<float>(static_cast<double>(value) * 127.0 + 128.0);
    if (level > 255.0f)
        level = 255.0f;
    else if (level < 0.0f)
        level = 0.0f;
    return static_cast<std::uint8_t>(std::nearbyint(level));
}

} // namespace tonalux
