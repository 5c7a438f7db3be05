#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "common/Colour.h"
#include "notes/KeyColours.h"
#include "notes/NoteTables.h"

namespace tonalux {

// One key, `Clavier(k)`: a push button whose face shows the colour the
// program sets, inside a raised edge that sinks while it is pressed.
class KeyButton : public QPushButton {
    Q_OBJECT
public:
    KeyButton(int k, QWidget* parent);

    void SetFaceColour(Colour colour);
    Colour FaceColour() const { return face_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Colour face_;
};

// The keyboard panel `Frame1`: 84 keys `Clavier(0)`..`Clavier(83)` over the
// wood backdrop `Image4`, black keys on top of the white ones.
class KeyboardView : public QFrame {
    Q_OBJECT
public:
    explicit KeyboardView(QWidget* parent = nullptr);

    // Gives key k its saved colour at once; its face shows it at
    // ShowHeldKey(), or not at all when the key is painted before then.
    void RestoreKey(int k);
    void ShowHeldKey();
    void RememberKey(int k);
    void PaintKey(int k, Colour colour);

    KeyButton* Key(int k) const { return keys_.at(k); }
    QLabel* Wood() const { return wood_; }
    const KeyColours& Colours() const { return colours_; }

private:
    void ShowKey(int k);

    QLabel* wood_;
    std::array<KeyButton*, kNoteCount> keys_{};
    KeyColours colours_;
    int held_ = -1; // restored, its face not yet shown; -1 for none
};

} // namespace tonalux
