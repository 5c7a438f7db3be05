/*
 * Builds a small window holding the note views and connects them to a presenter, so tests can
 * drive the presenter and check the pixels or widgets that result. The presenter writes through
 * the view adapter to the labels, gauge, staff, keyboard and full-screen view, while the gauge
 * takes its time from a clock the test sets. A QApplication must exist before the fixture is
 * constructed, since it creates widgets.
 */
#pragma once

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "common/Twips.h"
#include "control/PanelSettings.h"
#include "notes/CentsGauge.h"
#include "notes/FullScreenWindow.h"
#include "notes/KeyboardView.h"
#include "notes/QtColour.h"
#include "notes/NoteLayout.h"
#include "notes/NotePresenter.h"
#include "notes/QtNoteViews.h"
#include "notes/StaffView.h"

namespace tonalux {

// Note 45 is 440 Hz and twelve notes double the frequency, so 57 gives 880 Hz and 33 gives 220 Hz.
inline double FrequencyOf(int note) { return 440.0 * std::pow(2.0, (note - 45) / 12.0); }
// All three channels must be below 80, so the readout's pure green text, with green at 255, does
// not count as dark.
inline bool Dark(QRgb p) { return qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80; }

// Time that moves only when a test moves it.
struct ManualClock : Clock {
    double now = 0.0;
    double NowMs() const override { return now; }
};

// The note views where the main window places them, on a window of the main
// window's size, with a note readout like its own and a deviation readout,
// driven by a real presenter.
class NotesWindowTest : public ::testing::Test {
protected:
    NotesWindowTest()
    {
        window = std::make_unique<QWidget>();
        window->resize(1000, 473);
        readout = new QLabel("---", window.get());
        readout->setObjectName("Label10");
        readout->setGeometry(Px(0), Px(-60), Px(4215), Px(435));
        // Without this the label would let its parent's background show through instead of filling
        // with the palette's black.
        readout->setAutoFillBackground(true);
        QPalette palette = readout->palette();
        palette.setColor(QPalette::Window, Qt::black);
        palette.setColor(QPalette::WindowText, QColor(0, 255, 0));
        readout->setPalette(palette);
        QFont font;
        font.setFamilies({"Gill Sans MT", "Gillius ADF No2", "Gillius ADF"});
        font.setPointSizeF(18);
        readout->setFont(font);
        deviation = new QLabel(window.get());
        deviation->setObjectName("CentsReadout");
        deviation->setGeometry(Px(8700), Px(0), Px(1500), Px(360));
        gauge = new CentsGauge(window.get(), clock);
        gauge->setGeometry(702, 1, CentsGauge::kWidth, CentsGauge::kHeight);
        staff = new StaffView(window.get());
        staff->move(Px(layout::kStaffPanel.left), Px(layout::kStaffPanel.top));
        keyboard = new KeyboardView(window.get());
        keyboard->move(Px(layout::kKeyboardPanel.left), Px(layout::kKeyboardPanel.top));
        fullScreen = new FullScreen(window.get());
        views = std::make_unique<QtNoteViews>(readout, deviation, *gauge, *staff, *keyboard, *fullScreen);
        presenter = std::make_unique<NotePresenter>(panel, *views);
        // Shown last, so the child widgets made above appear with it; a child added later needs
        // its own show().
        window->show();
    }

    // Looks only at immediate children, so a match nested deeper is not found. A miss records a
    // failure but does not stop the test, and the caller then receives null.
    template <typename T> T* Child(QWidget* parent, const QString& name) const
    {
        T* child = parent->findChild<T*>(name, Qt::FindDirectChildrenOnly);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }

    // What the panel shows now, one pixel per device-independent pixel.
    static QImage Shot(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Members are destroyed in reverse order: the presenter goes before the views it uses, then
    // the window deletes its child widgets, and the clock and settings outlive them all.
    PanelSettings panel;
    ManualClock clock;
    std::unique_ptr<QWidget> window;
    // Owned by the window as its Qt parent, so a test must not delete it.
    QLabel* readout;
    QLabel* deviation;
    CentsGauge* gauge;
    StaffView* staff;
    KeyboardView* keyboard;
    FullScreen* fullScreen;
    std::unique_ptr<QtNoteViews> views;
    std::unique_ptr<NotePresenter> presenter;
};

} // namespace tonalux
