#pragma once

#include <QDialog>

class QTabWidget;

namespace tonalux {

// "Préférences...": the added settings that are not changed while playing,
// one page a concern (sound, display, instrument, language...). Each
// addition builds its own page and adds it once, when the main window is
// made; a page applies its changes as the user makes them, as the panel
// does, so the dialog has only a close button.
class PreferencesDialog : public QDialog {
    Q_OBJECT

public:
    explicit PreferencesDialog(QWidget* parent);

    // Adds `page` (the dialog takes it) under the tab `title`.
    void AddPage(QWidget* page, const QString& title);
    QTabWidget* Pages() const { return pages_; }

private:
    QTabWidget* pages_;
};

} // namespace tonalux
