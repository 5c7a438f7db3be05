#pragma once

#include <QColor>

namespace tonalux::plot_colours {

// The colours of the pitch pictures, live and from files: a dark ground on
// which every pitch class colour, the yellow of LA as much as the blue of
// MIb, stands out.
inline const QColor kGround(18, 18, 22);
inline const QColor kPanel(30, 30, 36);
inline const QColor kText(225, 225, 230);
inline const QColor kDimText(150, 150, 160);
inline const QColor kSemitoneLine(48, 48, 58);
inline const QColor kNaturalLine(70, 70, 84);
inline const QColor kDoLine(110, 110, 128);

} // namespace tonalux::plot_colours
