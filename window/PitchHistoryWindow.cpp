#include "window/PitchHistoryWindow.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>

#include "common/Colour.h"
#include "files/FileAnalysis.h"
#include "pitchtrack/FileNotes.h"
#include "notes/QtColour.h"
#include "tuning/NoteReading.h"
#include "window/PitchCurve.h"

namespace tonalux {
namespace {

// How often the window reads the capture's sound and redraws, in ms, when
// the capture does not say as the sound comes (SetStreamHandler); and when
// its track listens on the recording thread, which tells of every point to
// draw, so the timer only looks for the run's end.
constexpr int kPullPeriod = 50;
constexpr int kListenedPullPeriod = 250;
// The held note's figures change slowly: shown anew this often (2.5 times a
// second), and at once when another note settles.
constexpr int kFiguresPeriod = 400;
// New points of a steady sound are drawn this often at most, in ms; a change
// of the sound at once. A steady curve drawn 10 times a second moves as the
// design's readouts do, and each drawing costs more than reading the sound.
constexpr int kDrawPeriod = 100;
// The live curve is scrolled when its newest point passes the right edge, by
// this much more, in seconds; the points that come meanwhile are drawn into
// that room. Scrolling moves the whole picture, drawing a point only its
// strip, so the picture moves about 10 times a second whatever the points.
constexpr double kScrollRoom = 0.1;
// The most sound read at once: a second at the highest rate.
constexpr std::size_t kStreamPiece = 32768;

QString Decimal(double value, int decimals) { return QLocale().toString(value, 'f', decimals); }

// A label is laid out and repainted only when its text changes.
void Show(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

int CurveSecondsSetting(const PanelSettings& settings)
{
    const auto text = settings.Added.Get(kCurveSecondsSetting);
    if (!text)
        return kDefaultCurveSeconds;
    int value = 0;
    const auto result = std::from_chars(text->data(), text->data() + text->size(), value);
    if (result.ec != std::errc{} || result.ptr != text->data() + text->size() || value < kMinCurveSeconds
        || value > kMaxCurveSeconds)
        return kDefaultCurveSeconds;
    return value;
}

class CurveArea : public QWidget {
public:
    explicit CurveArea(PitchHistoryWindow* window) : QWidget(window), window_(window)
    {
        setObjectName("HistoryCurve");
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(120, 80);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        window_->PaintLive(painter, event->rect());
    }

private:
    PitchHistoryWindow* window_;
};

PitchHistoryWindow::PitchHistoryWindow(Capture& capture, const AnalysisController& controller,
                                       const PanelSettings& settings, const Tuning& tuning, QWidget* parent)
    : QWidget(parent, Qt::Window),
      capture_(capture),
      controller_(controller),
      settings_(settings),
      tuning_(tuning),
      stream_(kStreamPiece),
      area_(new CurveArea(this))
{
    setObjectName("HistoryWindow");
    setWindowTitle(tr("Courbe de hauteur"));
    resize(900, 420);
    seconds_ = CurveSecondsSetting(settings_);

    const auto label = [this](const char* name, int size, bool bold) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        QFont font = l->font();
        font.setPixelSize(size);
        font.setBold(bold);
        l->setFont(font);
        l->setMinimumWidth(120);
        return l;
    };
    note_ = label("HistoryNote", 26, true);
    cents_ = label("HistoryCents", 16, false);
    vibratoRate_ = label("HistoryVibratoRate", 14, false);
    vibratoExtent_ = label("HistoryVibratoExtent", 14, false);
    duration_ = label("HistoryDuration", 14, false);
    state_ = label("HistoryState", 12, false);

    spectrumButton_ = new QPushButton(tr("Spectrogramme"), this);
    spectrumButton_->setObjectName("HistorySpectrum");
    spectrumButton_->setCheckable(true);
    auto* saveTable = new QPushButton(tr("Tableau..."), this);
    saveTable->setObjectName("HistorySaveTable");
    auto* savePicture = new QPushButton(tr("Image..."), this);
    savePicture->setObjectName("HistorySavePicture");
    // Space is the pause key: no button takes it.
    for (QPushButton* b : {spectrumButton_, saveTable, savePicture}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName("HistoryScroll");
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setEnabled(false);

    auto* side = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{note_, cents_, vibratoRate_, vibratoExtent_, duration_})
        side->addWidget(w);
    side->addStretch(1);
    side->addWidget(state_);
    side->addWidget(spectrumButton_);
    side->addWidget(saveTable);
    side->addWidget(savePicture);
    auto* curve = new QVBoxLayout;
    curve->addWidget(area_, 1);
    curve->addWidget(scroll_);
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->addLayout(curve, 1);
    top->addLayout(side);
    setFocusPolicy(Qt::StrongFocus);

    connect(spectrumButton_, &QPushButton::toggled, this, [this](bool on) { SetSpectrum(on); });
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
        back_ = (scroll_->maximum() - value) / 10.0;
        area_->update();
    });
    connect(saveTable, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(this, tr("Enregistrer le tableau"),
                                                          QStringLiteral("courbe.tsv"), tr("Tableau (*.tsv *.txt)"));
        if (!file.isEmpty() && !SaveTable(file))
            QMessageBox::warning(this, tr("Courbe de hauteur"), tr("Écriture du tableau impossible."));
    });
    connect(savePicture, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(this, tr("Enregistrer l'image"),
                                                          QStringLiteral("courbe.png"), tr("Image PNG (*.png)"));
        if (!file.isEmpty() && !SavePicture(file))
            QMessageBox::warning(this, tr("Courbe de hauteur"), tr("Écriture de l'image impossible."));
    });
    connect(&timer_, &QTimer::timeout, this, [this] { Pull(); });

    history_.Reserve(kCurveKeptSeconds, 1.0 / DenseTrack::kLongestHop * 1.03);
    UpdateNames();
    history_.Segmenter().Start(100.0, tuning_);
    ShowFigures();
}

PitchHistoryWindow::~PitchHistoryWindow()
{
    StopListening();
    if (following_)
        capture_.SetStreamHandler({});
}

// The live track starts afresh on the recording thread, at this run's
// settings, while the window follows the capture.
void PitchHistoryWindow::Listen()
{
    StopListening();
    if (!following_)
        return;
    live_.Start(settings_, tuning_, spectrum_);
    listening_ = capture_.SetStreamListener(&live_);
}

// The history keeps the columns of whichever track the points come from.
void PitchHistoryWindow::KeepColumns(bool on)
{
    history_.SetSpectrum(!on ? nullptr : listening_ ? &liveColumn_ : &track_.SpectrumColumn());
}

void PitchHistoryWindow::StopListening()
{
    if (listening_)
        capture_.SetStreamListener(nullptr);
    listening_ = false;
}

void PitchHistoryWindow::UpdateNames()
{
    named_ = tuning_;
    axis_.SetTuning(tuning_);
    for (int n = 0; n < NoteAxis::kNotes; ++n)
        names_[static_cast<std::size_t>(n)] = QString::fromStdString(ReadNote(axis_.Pitch(n), tuning_).text);
}

void PitchHistoryWindow::StartTrack()
{
    StartPitchTrack(settings_, tuning_, track_, history_.Segmenter());
    track_.SetSpectrum(spectrum_);
    Listen();
    KeepColumns(spectrum_);
    shifted_.history = &history_;
    shifted_.offset = history_.Size() ? history_.At(history_.Size() - 1).time + 1.0 : 0.0;
    running_ = true;
}

void PitchHistoryWindow::FeedForTest(const float* samples, std::size_t count, bool gap)
{
    if (!running_) {
        StartTrack();
        fedForTest_ = true;
    }
    track_.Feed(samples, count, gap, shifted_);
    if (!paused_) {
        ShowFigures();
        Advance();
    }
}

void PitchHistoryWindow::Pull()
{
    if (!(named_ == tuning_))
        UpdateNames();
    if (controller_.State() == AnalysisState::Running) {
        fedForTest_ = false;
        if (!running_) {
            StartTrack();
            streamSeen_ = false;
            lastFrame_ = controller_.FramesRun();
            bool gap = false;
            // What was recorded before the window looked is not drawn.
            while (!listening_ && capture_.ReadStream(stream_.data(), stream_.size(), gap) == stream_.size()) {
            }
        }
        if (listening_) {
            PitchPoint point;
            bool lost = false;
            while (live_.Take(point, &liveColumn_, lost)) {
                if (lost) {
                    // The window fell behind the queue: a gap where points were dropped.
                    PitchPoint gap = point;
                    gap.frequency = 0.0f;
                    shifted_.Point(gap);
                }
                shifted_.Point(point);
            }
        }
        std::size_t total = 0;
        while (!listening_) {
            bool gap = false;
            const std::size_t count = capture_.ReadStream(stream_.data(), stream_.size(), gap);
            track_.Feed(stream_.data(), count, gap, shifted_);
            total += count;
            if (count < stream_.size())
                break;
        }
        streamSeen_ = streamSeen_ || total > 0;
        // A source that keeps no stream: the frames' windows, which follow
        // each other when the frames are quick (a gap where one was missed).
        const long frames = controller_.FramesRun();
        if (!listening_ && !streamSeen_ && frames != lastFrame_) {
            track_.Feed(controller_.FullSamples().data(), static_cast<std::size_t>(controller_.WindowSize()),
                        frames != lastFrame_ + 1, shifted_);
        }
        lastFrame_ = frames;
    } else if (running_ && !fedForTest_) {
        history_.EndNotes();
        running_ = false;
        figuresShown_.invalidate();
    }
    if (paused_)
        return;
    int note = -1;
    double start = 0.0;
    if (running_)
        history_.Segmenter().CurrentStart(note, start);
    if (!figuresShown_.isValid() || figuresShown_.hasExpired(kFiguresPeriod) || note != figuresNote_
        || start != figuresStart_) {
        figuresShown_.start();
        figuresNote_ = note;
        figuresStart_ = start;
        ShowFigures();
    }
    // Moved only when there is something new to show: at once when the
    // sound changed, otherwise at most every kDrawPeriod.
    if (history_.Added() != drawnAdded_ && history_.Size() > 0
        && (!drawn_.isValid() || drawn_.hasExpired(kDrawPeriod) || NewestChanged())) {
        drawnAdded_ = history_.Added();
        drawn_.start();
        drawnNewest_ = history_.At(history_.Size() - 1);
        Advance();
    }
}

bool PitchHistoryWindow::NewestChanged() const { return FarApart(history_.At(history_.Size() - 1), drawnNewest_); }

double PitchHistoryWindow::EndTime() const
{
    if (paused_)
        return pausedEnd_ - back_;
    return EndTimeLive();
}

double PitchHistoryWindow::EndTimeLive() const
{
    const double newest = history_.Size() ? history_.At(history_.Size() - 1).time : 0.0;
    return std::max(newest, static_cast<double>(seconds_));
}

void PitchHistoryWindow::DrawScene(QPainter& painter, const QRectF& area) const
{
    const CurveScene scene{history_, axis_, names_, EndTime(), static_cast<double>(seconds_),
                           settings_.ColourMode, spectrum_, &scratch_};
    DrawPitchCurve(painter, area, scene);
}

CurveScene PitchHistoryWindow::LiveScene() const
{
    CurveScene scene{history_, axis_, names_, paused_ ? EndTime() : shownEnd_, static_cast<double>(seconds_),
                     settings_.ColourMode, spectrum_, &scratch_};
    scene.ticks = &ticks_;
    if (!paused_) {
        scene.bottom = shownBottom_;
        scene.top = shownTop_;
    }
    return scene;
}

// The live curve moves by whole pixels: the picture already shown is scrolled
// and only the strip that comes in is drawn, unless the range follows the
// notes somewhere else, which redraws it all.
void PitchHistoryWindow::Advance()
{
    CurveScene scene = LiveScene();
    scene.end = EndTimeLive();
    double bottom = 0.0, top = 0.0;
    CurveRange(scene, bottom, top);
    const QRectF plot = CurvePlot(QRectF(area_->rect()));
    const double perPixel = scene.seconds / plot.width();
    const double ahead = scene.end - shownEnd_;
    if (!shownValid_ || bottom != shownBottom_ || top != shownTop_ || ahead < -2.0 * kScrollRoom
        || ahead >= 0.5 * scene.seconds
        || shownColour_ != settings_.ColourMode) {
        shownValid_ = true;
        shownColour_ = settings_.ColourMode;
        shownBottom_ = bottom;
        shownTop_ = top;
        shownEnd_ = scene.end;
        shownUpTo_ = history_.Size() ? history_.At(history_.Size() - 1).time : 0.0;
        area_->update();
        return;
    }
    const int dx = ahead > 0.0 ? static_cast<int>(std::ceil((ahead + kScrollRoom) / perPixel)) : 0;
    if (dx > 0) {
        shownEnd_ += dx * perPixel;
        const QRect moving = plot.toAlignedRect() & area_->rect();
        area_->scroll(-dx, 0, moving);
    }
    // The points that came since the last time, wherever they fall (before
    // the curve has filled the window they fall inside it).
    const double newest = history_.Size() ? history_.At(history_.Size() - 1).time : 0.0;
    const auto xOf = [&](double t) { return plot.left() + (t - (shownEnd_ - scene.seconds)) / perPixel; };
    const int from = static_cast<int>(std::floor(xOf(std::min(shownUpTo_, newest)))) - 2;
    const int to = static_cast<int>(std::ceil(xOf(newest))) + 2;
    if (to > from)
        area_->update(QRect(from, 0, to - from, area_->height()) & plot.toAlignedRect());
    shownUpTo_ = newest;
    // The name of a note that has just settled, over the part already shown.
    int note = -1;
    double start = 0.0;
    if (history_.Segmenter().CurrentStart(note, start) && (note != namedNote_ || start != namedStart_)) {
        namedNote_ = note;
        namedStart_ = start;
        const double x = plot.left() + (start - (shownEnd_ - scene.seconds)) / perPixel;
        area_->update(QRect(static_cast<int>(x) - 2, 0, 130, area_->height()));
    }
}

void PitchHistoryWindow::PaintLive(QPainter& painter, const QRect& dirty)
{
    CurveScene scene = LiveScene();
    const QRectF area(area_->rect());
    const QRectF plot = CurvePlot(area);
    // Only what the dirty part shows, and a little before it where the
    // curve comes in from.
    if (dirty.left() > plot.left())
        scene.drawFrom = scene.end - scene.seconds + (dirty.left() - plot.left()) * scene.seconds / plot.width() - 0.05;
    painter.setClipRect(dirty);
    DrawPitchCurve(painter, area, scene);
}

void PitchHistoryWindow::ShowFigures()
{
    // The note held now, or else the last one held.
    HeldNote held;
    if (!(running_ && history_.Segmenter().Current(held)) && history_.NoteCount() > 0)
        held = history_.NoteAt(history_.NoteCount() - 1);
    if (held.note < 0) {
        Show(note_, QStringLiteral("---"));
        Show(cents_, QString());
        ShowInTune(false);
        Show(vibratoRate_, QString());
        Show(vibratoExtent_, QString());
        Show(duration_, QString());
        return;
    }
    Show(note_, names_[static_cast<std::size_t>(held.note)]);
    const double cents = std::round(held.cents * 10.0) / 10.0;
    Show(cents_, tr("%1 c").arg((cents > 0.0 ? QStringLiteral("+") : QString()) + Decimal(cents, 1)));
    ShowInTune(std::fabs(held.cents) <= tolerance_);
    if (held.vibrato) {
        Show(vibratoRate_, tr("vibrato %1 Hz").arg(Decimal(held.vibratoRate, 1)));
        Show(vibratoExtent_, tr("± %1 c").arg(Decimal(held.vibratoExtent, 1)));
    } else {
        Show(vibratoRate_, tr("sans vibrato"));
        Show(vibratoExtent_, QString());
    }
    Show(duration_, tr("%1 s").arg(Decimal(held.duration, 1)));
}

void PitchHistoryWindow::SetTolerance(double cents)
{
    tolerance_ = cents;
    ShowFigures();
}

// The deviation in the duration readout's green when in tune, in the
// window's own text colour otherwise.
void PitchHistoryWindow::ShowInTune(bool inTune)
{
    QPalette palette = cents_->palette();
    const QColor ink = inTune ? ToQColor(colours::DurationGreen) : this->palette().color(QPalette::WindowText);
    if (palette.color(QPalette::WindowText) == ink)
        return;
    palette.setColor(QPalette::WindowText, ink);
    cents_->setPalette(palette);
}

void PitchHistoryWindow::SetPaused(bool paused)
{
    if (paused == paused_)
        return;
    paused_ = paused;
    if (paused_) {
        pausedEnd_ = EndTimeLive();
        back_ = 0.0;
        const double oldest = history_.Size() ? history_.At(0).time : pausedEnd_;
        const int room = std::max(0, static_cast<int>(std::floor((pausedEnd_ - oldest - seconds_) * 10.0)));
        scroll_->setRange(0, room);
        scroll_->setPageStep(seconds_ * 10);
        scroll_->setValue(room);
    } else {
        scroll_->setRange(0, 0);
    }
    scroll_->setEnabled(paused_);
    state_->setText(paused_ ? tr("Pause (Espace pour reprendre)") : QString());
    area_->update();
}

void PitchHistoryWindow::ScrollBack(double seconds)
{
    if (paused_)
        scroll_->setValue(scroll_->maximum() - static_cast<int>(std::lround(seconds * 10.0)));
}

void PitchHistoryWindow::SetSpectrum(bool on)
{
    spectrum_ = on;
    track_.SetSpectrum(on);
    // The recording thread's track keeps its columns from now on.
    if (listening_)
        Listen();
    KeepColumns(on && running_);
    if (spectrumButton_->isChecked() != on)
        spectrumButton_->setChecked(on);
    area_->update();
}

void PitchHistoryWindow::SetSeconds(int seconds)
{
    seconds_ = std::clamp(seconds, kMinCurveSeconds, kMaxCurveSeconds);
    area_->update();
}

bool PitchHistoryWindow::SaveTable(const QString& file) const
{
    const double end = EndTime();
    std::string text = TableHeader();
    for (std::size_t i = history_.FirstAtOrAfter(end - seconds_); i < history_.Size(); ++i) {
        const PitchPoint& p = history_.At(i);
        if (p.time > end)
            break;
        TrackRow row;
        row.start = p.time;
        row.frequency = p.frequency;
        row.reading = ReadNote(p.frequency, tuning_);
        AppendTableRow(text, "courbe", row);
    }
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(text.data(), static_cast<qint64>(text.size())) ==
                                                  static_cast<qint64>(text.size()) && out.commit();
}

QImage PitchHistoryWindow::Picture(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawScene(painter, QRectF(image.rect()));
    return image;
}

bool PitchHistoryWindow::SavePicture(const QString& file) const
{
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && Picture(QSize(1600, 600)).save(&out, "PNG") && out.commit();
}

void PitchHistoryWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        SetPaused(!paused_);
        return;
    }
    QWidget::keyPressEvent(event);
}

void PitchHistoryWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    timer_.start(kPullPeriod);
    // Read as the sound comes, so a change of tone is drawn without waiting;
    // the timer then stands by for a capture that says nothing.
    following_ = true;
    capture_.SetStreamHandler([this] {
        timer_.start(listening_ ? kListenedPullPeriod : kPullPeriod);
        Pull();
    });
}

void PitchHistoryWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timer_.stop();
    StopListening();
    if (following_) {
        following_ = false;
        capture_.SetStreamHandler({});
    }
    if (running_) {
        history_.EndNotes();
        running_ = false;
    }
}

void PitchHistoryWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit Closed();
}

} // namespace tonalux
