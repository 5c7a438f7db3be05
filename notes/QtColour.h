#pragma once

#include <QColor>

#include "common/Colour.h"

namespace tonalux {

// The program's colours as Qt draws them.
inline QColor ToQColor(Colour c) { return QColor(c.red, c.green, c.blue); }

} // namespace tonalux
