#pragma once

#include <QWidget>

#include "control/PanelSettings.h"

class QComboBox;
class QLabel;

namespace tonalux {

// The preferences' "Langue" page: the interface's language (langue=) and
// the notes' names (notation=), each "automatic" by default. Both are read
// at start, so a choice is written to the settings at once and takes effect
// at the next start, as the page says. A setting the user does not touch is
// left as it was read, an unusable value included.
class LanguagePage : public QWidget {
    Q_OBJECT

public:
    LanguagePage(PanelSettings& settings, QWidget* parent = nullptr);

    QComboBox* LanguageList() const { return languages_; }
    QComboBox* NotationList() const { return notations_; }

private:
    PanelSettings& settings_;
    QComboBox* languages_;
    QComboBox* notations_;
};

} // namespace tonalux
