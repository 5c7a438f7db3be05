#pragma once

#include <QWidget>

#include "control/PanelSettings.h"

namespace tonalux {

class PitchHistoryWindow;

// The preferences page of "Courbe de hauteur": the seconds the curve shows.
class CurvePreferences : public QWidget {
    Q_OBJECT

public:
    CurvePreferences(PanelSettings& settings, PitchHistoryWindow& window, QWidget* parent = nullptr);
};

} // namespace tonalux
