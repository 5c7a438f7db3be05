#pragma once

#include <cmath>

namespace tonalux {

// Layout is given in twips (1/1440 inch); the window works in Qt's
// device-independent pixels at 96 per inch, 15 twips each. Qt scales the
// whole window on high-density screens.
inline constexpr double kTwipsPerPixel = 15.0;

constexpr int Px(int twips)
{
    const double px = twips / kTwipsPerPixel;
    return static_cast<int>(px < 0 ? px - 0.5 : px + 0.5);
}

} // namespace tonalux
