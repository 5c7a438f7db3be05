#include "window/Form1.h"

#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

#include "common/Twips.h"
#include "control/SettingsPanel.h"
#include "window/ScopeBox.h"

namespace tonalux {
namespace {

constexpr Qt::WindowFlags kFixedWindow = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                         Qt::MSWindowsFixedSizeDialogHint;

QRect TwipRect(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

QFrame* WhitePanel(QWidget* window, const char* name, const QRect& place)
{
    auto* frame = new QFrame(window);
    frame->setObjectName(name);
    frame->setGeometry(place);
    frame->setFrameStyle(QFrame::NoFrame);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, Qt::white);
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
    return frame;
}

// The locale's decimal separator for shown values; '.' where it is not one
// plain character.
char DecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}

} // namespace

Form1::Form1(Capture& capture, Messages& messages, QWidget* parent)
    : QWidget(parent, kFixedWindow),
      capture_(capture),
      header_(this),
      scope_(new ScopeBox(this)),
      staff_(WhitePanel(this, "Frame11", TwipRect(120, 2340, 2475, 4635))),
      panel_(new SettingsPanel(settings_, DecimalSeparator(), this)),
      keyboard_(WhitePanel(this, "Frame1", TwipRect(2760, 4740, 12135, 2235))),
      help_(this),
      timer_(this, [this] { controller_->OnTick(); })
{
    setObjectName("Form1");
    setWindowTitle("Tonalux");
    QIcon icon;
    icon.addFile(":/icon16.png", QSize(16, 16));
    icon.addFile(":/icon32.png", QSize(32, 32));
    setWindowIcon(icon);
    setFixedSize(Px(15000), Px(7095));

    scope_->setGeometry(TwipRect(0, 360, 15000, 1812));
    panel_->setGeometry(TwipRect(2760, 2220, 12135, 2415));

    controller_ = std::make_unique<AnalysisController>(
        AnalysisParts{settings_, capture_, timer_, *panel_, *scope_, header_, writer_, notes_, messages, clock_});
    capture_.SetBufferDoneHandler([this] { controller_->OnBufferDone(); });

    connect(panel_, &SettingsPanel::DurationChanged, this, [this](const QString& text) { header_.ShowDuration(text); });
    connect(panel_->AnalyseButton(), &QPushButton::clicked, this, [this] { controller_->Analyse(); });
    connect(panel_->StopButton(), &QPushButton::clicked, this, [this] { controller_->Stop(); });
    connect(panel_->SaveButton(), &QPushButton::clicked, this, [this] { controller_->Save(); });
    connect(panel_->HelpButton(), &QPushButton::clicked, this, [this] { help_.Show(); });
    // "Plein écran" opens the full-screen colour window once it exists.

    panel_->ShowSettings();
}

Form1::~Form1()
{
    controller_->Stop();
    capture_.SetBufferDoneHandler({});
}

void Form1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (centred_)
        return;
    // Once shown the window knows its frame, so the whole of it is centred.
    centred_ = true;
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
}

void Form1::closeEvent(QCloseEvent* event)
{
    controller_->Stop();
    event->accept();
}

} // namespace tonalux
