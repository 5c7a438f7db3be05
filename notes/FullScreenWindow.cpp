#include "notes/FullScreenWindow.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "notes/Pictures.h"
#include "notes/QtColour.h"

namespace tonalux {

FullScreenWindow::FullScreenWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) // a tool window stays out of the task bar
{
    LoadNotePictures();
    setObjectName("Form2");
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QIcon icon;
    icon.addFile(":/icon16.png");
    icon.addFile(":/icon32.png");
    setWindowIcon(icon);
}

void FullScreenWindow::SetColour(Colour colour)
{
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
}

void FullScreenWindow::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), ToQColor(colour_));
}

void FullScreenWindow::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit ClosedByClick();
    close();
}

FullScreen::FullScreen(QWidget* owner) : QObject(owner), owner_(owner) {}

FullScreen::~FullScreen()
{
    // A window owned by the main window goes with it; one without an owner
    // must not outlive this manager.
    if (window_ && !owner_)
        delete window_;
}

void FullScreen::Open()
{
    if (window_)
        window_->close(); // deleted on close: the new one starts black
    active_ = true;
    auto* window = new FullScreenWindow(owner_);
    window_ = window;
    connect(window, &FullScreenWindow::ClosedByClick, this, [this] { active_ = false; });
    // Closed some other way (the program ending, the window manager): no
    // longer active either; a window already replaced by a newer one is not.
    current_ = window;
    connect(window, &QObject::destroyed, this, [this](QObject* gone) {
        if (gone == current_) {
            current_ = nullptr;
            active_ = false;
        }
    });
    // Cover the screen at once, also where the window manager or the platform
    // applies the full-screen state later.
    QScreen* screen = owner_ ? owner_->screen() : QGuiApplication::primaryScreen();
    if (screen)
        window->setGeometry(screen->geometry());
    window->showFullScreen();
}

void FullScreen::SetColour(Colour colour)
{
    if (window_)
        window_->SetColour(colour);
}

} // namespace tonalux
