#pragma once

class QComboBox;

namespace tonalux {

// Gives a narrow list on the panel a slimmer drop-down arrow, so its text
// has the room the desktop's wide arrow would take: the tonic's "SOL#", a
// temperament's name. Looks and acts as any list otherwise.
void MakeCompact(QComboBox* list);

} // namespace tonalux
