#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "common/Colour.h"

namespace tonalux {

// `Form2`: a borderless window over the whole screen showing one colour.
// Kept out of the task bar; a click anywhere on it closes it.
class FullScreenWindow : public QWidget {
    Q_OBJECT
public:
    explicit FullScreenWindow(QWidget* owner = nullptr);

    void SetColour(Colour colour);
    Colour CurrentColour() const { return colour_; }

signals:
    void ClosedByClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Colour colour_ = colours::Black;
};

// Opens and tracks the full-screen window: the "Plein écran" button calls
// Open; the window is made anew each time, so it always opens black. The
// window is not modal: the main window and the analysis go on behind it.
class FullScreen : public QObject {
    Q_OBJECT
public:
    // `owner`: the main window, which the full-screen window stays above.
    explicit FullScreen(QWidget* owner = nullptr);
    ~FullScreen() override;

    bool IsActive() const { return active_; }
    void SetColour(Colour colour); // ignored when not open

    // The open window, or nullptr.
    FullScreenWindow* Window() const { return window_; }

public slots:
    void Open();

private:
    QWidget* owner_;
    QPointer<FullScreenWindow> window_;
    const QObject* current_ = nullptr; // the open window, compared only: it may be half destroyed
    bool active_ = false;
};

} // namespace tonalux
