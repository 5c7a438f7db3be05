#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

#include "control/AnalysisController.h"
#include "control/Capture.h"
#include "control/PanelSettings.h"
#include "pitchtrack/DenseTrack.h"
#include "pitchtrack/LiveTrack.h"
#include "pitchtrack/PitchHistory.h"
#include "window/PitchCurve.h"
#include "tuning/Tuning.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace tonalux {

// The added settings of the curve: open at the next start, its size, and the
// seconds it shows.
inline constexpr const char* kCurveOpenSetting = "courbe";
inline constexpr const char* kCurveSizeSetting = "courbe_taille";
inline constexpr const char* kCurveSecondsSetting = "courbe_secondes";
inline constexpr int kDefaultCurveSeconds = 10;
inline constexpr int kMinCurveSeconds = 5;
inline constexpr int kMaxCurveSeconds = 60;
// How far back a paused curve can be scrolled.
inline constexpr double kCurveKeptSeconds = 360.0;

int CurveSecondsSetting(const PanelSettings& settings);

class CurveArea;

// "Courbe de hauteur": the last seconds of the dense track, live, with the
// held note's figures beside them. While it is open it reads the capture's
// continuous sound on a timer of its own during a run (or, from a source that
// keeps no stream, the frames' windows); the frame cycle goes on as before. Space pauses the drawing; a paused curve scrolls back
// over the kept minutes.
class PitchHistoryWindow : public QWidget {
    Q_OBJECT

public:
    PitchHistoryWindow(Capture& capture, const AnalysisController& controller, const PanelSettings& settings,
                       const Tuning& tuning, QWidget* parent = nullptr);
    ~PitchHistoryWindow() override;

    // Reads what the capture recorded since the last time and redraws; the
    // window's timer calls it while the window is shown.
    void Pull();

    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    void SetSpectrum(bool on);
    bool SpectrumShown() const { return spectrum_; }
    void SetSeconds(int seconds);
    // Seconds back from the newest point that the right edge shows.
    void ScrollBack(double seconds);
    // The in-tune tolerance the gauge uses: a held note within it shows its
    // deviation lit, as the gauge's centre is.
    void SetTolerance(double cents);

    const PitchHistory& History() const { return history_; }
    // The track shown: one row a point, the columns of --analyse.
    bool SaveTable(const QString& file) const;
    bool SavePicture(const QString& file) const;
    // The curve as SavePicture draws it.
    QImage Picture(QSize size) const;

    // Feeds sound as the capture would, for tests of what it draws.
    void FeedForTest(const float* samples, std::size_t count, bool gap);

signals:
    void Closed();


protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class CurveArea;
    void StartTrack();
    void ShowFigures();
    void ShowInTune(bool inTune);
    void UpdateNames();
    double EndTime() const;
    double EndTimeLive() const;
    void DrawScene(QPainter& painter, const QRectF& area) const;
    // The live curve: the part `dirty` of the curve area.
    void PaintLive(QPainter& painter, const QRect& dirty);
    void Advance();
    bool NewestChanged() const;
    CurveScene LiveScene() const;

    Capture& capture_;
    const AnalysisController& controller_;
    const PanelSettings& settings_;
    const Tuning& tuning_;
    Tuning named_;
    NoteAxis axis_;
    std::array<QString, NoteAxis::kNotes> names_;

    DenseTrack track_;
    // The track on the capture's recording thread, for a capture that takes
    // a stream listener (`listening_`): the window then reads its points,
    // told only when there is something to draw.
    LiveTrack live_;
    bool listening_ = false;
    std::array<std::uint8_t, DenseTrack::kSpectrumRows> liveColumn_{};
    PitchHistory history_;
    // Each run's points follow the last run's a second later, so a new run
    // keeps what came before it.
    struct Shifted : PointSink {
        PitchHistory* history = nullptr;
        double offset = 0.0;
        void Point(const PitchPoint& point) override
        {
            PitchPoint shifted = point;
            shifted.time += offset;
            history->Point(shifted);
        }
    } shifted_;
    std::vector<float> stream_;
    bool running_ = false;
    bool streamSeen_ = false;
    bool fedForTest_ = false;
    long lastFrame_ = 0;
    // When the held note's figures were last shown, and for which note.
    QElapsedTimer figuresShown_;
    int figuresNote_ = -1;
    double figuresStart_ = 0.0;
    bool following_ = false; // the capture's stream handler is ours
    void Listen();
    void StopListening();
    void KeepColumns(bool on);
    // When new points were last drawn, and the newest of them.
    QElapsedTimer drawn_;
    PitchPoint drawnNewest_;
    std::uint64_t drawnAdded_ = 0;
    bool paused_ = false;
    bool spectrum_ = false;
    int seconds_ = kDefaultCurveSeconds;
    double pausedEnd_ = 0.0;
    double back_ = 0.0;
    mutable QImage scratch_;
    mutable TickTexts ticks_;
    // What the live curve shows: its right edge's time, on whole pixels, and
    // its range; the held note whose name was drawn last.
    double shownEnd_ = 0.0;
    double shownUpTo_ = 0.0; // the newest point drawn
    double shownBottom_ = 0.0;
    double shownTop_ = 0.0;
    bool shownValid_ = false;
    bool shownColour_ = true;
    int namedNote_ = -1;
    double namedStart_ = 0.0;

    QTimer timer_;
    CurveArea* area_;
    QLabel* note_;
    QLabel* cents_;
    double tolerance_ = 3.0;
    QLabel* vibratoRate_;
    QLabel* vibratoExtent_;
    QLabel* duration_;
    QLabel* state_;
    QPushButton* spectrumButton_;
    QScrollBar* scroll_;
};

} // namespace tonalux
