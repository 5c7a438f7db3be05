#pragma once

#include <cstdint>

namespace tonalux {

// An opaque (red, green, blue) colour, each component 0..255.
struct Colour {
    std::int16_t red = 0;
    std::int16_t green = 0;
    std::int16_t blue = 0;

    friend bool operator==(const Colour&, const Colour&) = default;
};

namespace colours {
inline constexpr Colour Black{0, 0, 0};
inline constexpr Colour White{255, 255, 255};
inline constexpr Colour Grey{128, 128, 128};
inline constexpr Colour ReadoutGreen{0, 255, 0}; // trace dots and the note and frequency readouts
inline constexpr Colour DurationGreen{0, 192, 0};
} // namespace colours

} // namespace tonalux
