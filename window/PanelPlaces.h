#pragma once

#include <QRect>

#include "common/Twips.h"

namespace tonalux {

// Where the additions sit on the settings panel, in twips inside the panel:
// in the rows and columns of the design's own buttons and lists, on places
// the design leaves empty. One list, so that no two additions claim a place.
namespace panel_places {

inline QRect TwipRect(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

// The row under the command buttons, right of the reading toggle.
inline const QRect kHistoryButton = TwipRect(6780, 600, 2595, 375);   // "Courbe de hauteur"
inline const QRect kListenButton = TwipRect(9420, 600, 1275, 375);    // "Écouter"
inline const QRect kPreferencesButton = TwipRect(10740, 600, 1275, 375); // "Préférences..."

// Right of the input list, between the preferences and the help: piano
// mode's key readout, its B over its stretch.
inline const QRect kPianoReadout = TwipRect(10740, 1035, 1275, 825);

// Under the tonic, in its column: the string an instrument's reading keeps.
inline const QRect kStringCaption = TwipRect(3180, 2100, 795, 255); // "Corde"
inline const QRect kStringList = TwipRect(4020, 2040, 735, 315);

} // namespace panel_places
} // namespace tonalux
