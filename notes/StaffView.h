#pragma once

#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <array>
#include <string_view>

#include "common/Colour.h"

namespace tonalux {

// The filled oval note head, `Shape11`: solid fill, black border.
class NoteHead : public QWidget {
    Q_OBJECT
public:
    explicit NoteHead(QWidget* parent);

    void SetFillColour(Colour colour);
    Colour FillColour() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Colour fill_ = colours::Black;
};

// The grand staff panel `Frame11`: 24 lines `Line11(1)`..`Line11(24)`, the
// clefs `Image11(1)` (treble) and `Image11(0)` (bass), the note head
// `Shape11` and its accidental `Label11`, stacked top to bottom: accidental,
// head, lines, clefs.
class StaffView : public QFrame {
    Q_OBJECT
public:
    explicit StaffView(QWidget* parent = nullptr);

    void ShowNoteHead(int octave, int step, std::string_view accidental);
    void SetNoteHeadColour(Colour colour);
    void HideNoteHead();

    NoteHead* Head() const { return head_; }
    QLabel* Accidental() const { return accidental_; }

private:
    NoteHead* head_;
    QLabel* accidental_;
};

} // namespace tonalux
