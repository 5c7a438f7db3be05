/*
 * Paints a track of timed notes into one image of fixed size: a pitch panel above and a panel of
 * deviations in cents below, over a shared time axis. DrawTrack first finds the range of places
 * the notes cover, then derives the mappings from place to y and from time to x that position the
 * grid, labels and bars. The bars come after the grid so that they lie on top of it. Points whose
 * note isn't a shown note affect neither the range nor the drawing.
 */
#include "window/TrackPlot.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

#include "notes/NoteTables.h"
#include "notes/QtColour.h"
#include "window/PlotColours.h"

namespace tonalux {
namespace {

using namespace plot_colours;

// Pixels around and inside the panels. The left margin holds note names and cents labels, the
// right one frequencies, the top one the title; kPlotHeight must leave room below the panels for
// the tick labels and the axis caption.
constexpr int kLeft = 100;
constexpr int kRight = 90;
constexpr int kTop = 56;
constexpr int kPitchHeight = 560;
constexpr int kGap = 36;
constexpr int kCentsHeight = 180;

QString Text(const char* source) { return QCoreApplication::translate("TrackPlot", source); }

// The picture's decimal separator, the language's.
QString DecimalSeparator() { return QCoreApplication::translate("TrackPlot", ",", "decimal separator"); }

QColor PointColour(int note, bool colour)
{
    return ToQColor(colour ? NoteColour[PitchClass(note)] : colours::Grey);
}

// Continuous place on the note scale, one per note: where a window sits.
double ScalePlace(const TrackPoint& p) { return p.note + p.cents / 100.0; }

bool IsNatural(int note) { return Accidentals[PitchClass(note)].empty(); }

// Seconds between time ticks: at most a dozen across.
double TimeStep(double duration)
{
    // The first step that fits wins, so the list must stay in ascending order. A 60 s track gets 5
    // s steps, exactly twelve; 61 s moves on to 10 s.
    constexpr std::array<double, 17> steps = {0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200};
    for (const double step : steps)
        if (duration / step <= 12.0)
            return step;
    // Beyond 24 hours the step is a whole number of hours: 30 h / 12 is 2.5 h, rounded up to 3 h.
    return std::ceil(duration / 12.0 / 3600.0) * 3600.0;
}

QString TimeText(double seconds, double step)
{
    if (step >= 60.0) {
        // Rounding removes what the running sum of ticks may have drifted. Minutes are not split
        // into hours: 7200 s reads 120:00.
        const int whole = static_cast<int>(std::lround(seconds));
        return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
    }
    QString text = QString::number(seconds, 'f', step < 1.0 ? 1 : 0);
    text.replace(QLatin1Char('.'), DecimalSeparator());
    return text + QStringLiteral(" s");
}

} // namespace

QImage DrawTrack(const std::vector<TrackPoint>& points, double duration, double window, bool colour,
                 const QString& title, const NotePitch& pitch, Notation names)
{
    QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    image.fill(kGround);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Liberation Sans"));
    // Sizes in pixels, not points, keep the text in proportion to the fixed layout whatever the
    // screen's resolution.
    font.setPixelSize(14);
    painter.setFont(font);

    const int width = kPlotWidth - kLeft - kRight;
    const QRect pitchArea(kLeft, kTop, width, kPitchHeight);
    const QRect centsArea(kLeft, kTop + kPitchHeight + kGap, width, kCentsHeight);
    painter.fillRect(pitchArea, kPanel);
    painter.fillRect(centsArea, kPanel);

    QFont titleFont = font;
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(kText);
    painter.drawText(QRect(kLeft, 0, width, kTop), Qt::AlignVCenter | Qt::AlignLeft, title);
    painter.setFont(font);

    // The notes the track covers, with a semitone's room above and below.
    double low = 1e9;
    // The bounds start crossed, so low <= high holds after the loop only if a shown note was
    // found.
    double high = -1e9;
    for (const TrackPoint& p : points)
        if (IsShownNote(p.note)) {
            low = std::min(low, ScalePlace(p));
            high = std::max(high, ScalePlace(p));
        }
    const bool anyNote = low <= high;
    // Without notes a made-up range still gives an empty grid: 44 to 46 becomes 43 to 47 here,
    // then 41 to 49 below.
    if (!anyNote) {
        low = 44.0;
        high = 46.0;
    }
    double bottom = std::floor(low) - 1.0;
    double top = std::ceil(high) + 1.0;
    // At least eight semitones are shown, so a steady note isn't magnified. Places from 45.0 to
    // 45.3 give 44 to 47, whose middle 45.5 rounds to 46, so the panel runs from 42 to 50. The old
    // range stays inside, as its span is at most 7.
    if (top - bottom < 8.0) {
        const double middle = std::round((top + bottom) / 2.0);
        bottom = middle - 4.0;
        top = middle + 4.0;
    }
    const auto yOf = [&](double place) { return pitchArea.top() + (top - place) / (top - bottom) * pitchArea.height(); };
    // A duration of zero puts every time at the left edge instead of dividing by it.
    const auto xOf = [&](double t) { return pitchArea.left() + (duration > 0.0 ? t / duration : 0.0) * width; };

    // A line per note; labels on every note while they fit, else on the
    // natural notes, else on the DOs.
    const double semitone = pitchArea.height() / (top - bottom);
    // The panel is 560 pixels high, so up to 35 semitones leave 16 pixels each and every note is
    // labelled; up to 62 leave at least 9 and the naturals are; beyond that only the DOs. The
    // lines themselves are drawn in all three cases.
    const int labelled = semitone >= 16.0 ? 0 : semitone >= 9.0 ? 1 : 2;
    for (int note = static_cast<int>(std::ceil(bottom)); note <= static_cast<int>(std::floor(top)); ++note) {
        if (!IsShownNote(note))
            continue;
        const double y = yOf(note);
        const bool isDo = PitchClass(note) == 0;
        painter.setPen(QPen(isDo ? kDoLine : IsNatural(note) ? kNaturalLine : kSemitoneLine, 1.0));
        painter.drawLine(QPointF(pitchArea.left(), y), QPointF(pitchArea.right(), y));
        if (labelled == 1 && !IsNatural(note))
            continue;
        if (labelled == 2 && !isDo)
            continue;
        painter.setPen(IsNatural(note) ? kText : kDimText);
        painter.drawText(QRectF(0, y - 10, kLeft - 10, 20), Qt::AlignVCenter | Qt::AlignRight,
                         QString::fromStdString(NoteName(note, names)));
        painter.setPen(kDimText);
        // The frequency is asked for only where a label is drawn. Below 100 Hz it keeps one
        // decimal, as neighbouring low notes lie only a few hertz apart.
        const double hz = pitch(note);
        painter.drawText(QRectF(pitchArea.right() + 8, y - 10, kRight - 8, 20), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::number(hz, 'f', hz < 100.0 ? 1 : 0).replace(QLatin1Char('.'), DecimalSeparator())
                             + QStringLiteral(" Hz"));
    }

    // The deviation panel: -50 to +50 cents.
    const auto centsY = [&](double cents) {
        // Deviations beyond 50 cents are held at the panel's edge. At +25 cents the place is a
        // quarter of the height down, 45 of 180 pixels.
        return centsArea.top() + (50.0 - std::clamp(cents, -50.0, 50.0)) / 100.0 * centsArea.height();
    };
    for (const int cents : {-50, -25, 0, 25, 50}) {
        painter.setPen(QPen(cents == 0 ? kDoLine : kSemitoneLine, 1.0, cents == 0 ? Qt::SolidLine : Qt::DashLine));
        painter.drawLine(QPointF(centsArea.left(), centsY(cents)), QPointF(centsArea.right(), centsY(cents)));
        painter.setPen(kText);
        painter.drawText(QRectF(0, centsY(cents) - 10, kLeft - 10, 20), Qt::AlignVCenter | Qt::AlignRight,
                         cents > 0 ? QStringLiteral("+%1 c").arg(cents) : QStringLiteral("%1 c").arg(cents));
    }
    painter.setPen(kDimText);
    painter.drawText(QRectF(centsArea.right() + 8, centsArea.top(), kRight - 8, centsArea.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
                     Text(QT_TRANSLATE_NOOP("TrackPlot", "écart\nen cents")));

    // Time ticks under both panels.
    const double step = TimeStep(duration);
    // t is a running sum, so steps of 0.1 can end a hair above the duration; the small margin
    // keeps that last tick.
    for (double t = 0.0; t <= duration + 1e-9; t += step) {
        const double x = xOf(t);
        painter.setPen(QPen(kSemitoneLine, 1.0));
        painter.drawLine(QPointF(x, pitchArea.top()), QPointF(x, pitchArea.bottom()));
        painter.drawLine(QPointF(x, centsArea.top()), QPointF(x, centsArea.bottom()));
        painter.setPen(kText);
        // The first label starts at the axis, clear of the cents labels.
        const QRectF place = t == 0.0 ? QRectF(x, centsArea.bottom() + 8, 100, 20) : QRectF(x - 50, centsArea.bottom() + 8, 100, 20);
        painter.drawText(place, (t == 0.0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop, TimeText(t, step));
    }
    painter.setPen(kDimText);
    painter.drawText(QRectF(kLeft, kPlotHeight - 28, width, 24), Qt::AlignHCenter | Qt::AlignVCenter,
                     Text(QT_TRANSLATE_NOOP("TrackPlot", "temps")));

    // The windows, drawn over the grid, clipped to their panels: a bar as
    // long as the window (at least a few pixels) and a little thick.
    painter.setPen(Qt::NoPen);
    // The pixel taken off leaves a gap between windows that follow each other directly. A window
    // spanning 2 pixels would come to 1 and is drawn 3 long.
    const double length = std::max(3.0, xOf(window) - xOf(0.0) - 1.0);
    const double thickness = 5.0;
    for (const TrackPoint& p : points) {
        if (!IsShownNote(p.note))
            continue;
        painter.setBrush(PointColour(p.note, colour));
        const double x = xOf(p.start);
        // Each setClipRect replaces the one before, so it is set anew for both bars of a point. A
        // bar at 50 cents is centred on the panel's edge, and without the clip half its thickness
        // would stick out.
        painter.setClipRect(pitchArea);
        painter.drawRect(QRectF(x, yOf(ScalePlace(p)) - thickness / 2, length, thickness));
        painter.setClipRect(centsArea);
        painter.drawRect(QRectF(x, centsY(p.cents) - thickness / 2, length, thickness));
    }
    painter.setClipping(false);
    if (!anyNote) {
        painter.setPen(kText);
        painter.drawText(pitchArea, Qt::AlignCenter, Text(QT_TRANSLATE_NOOP("TrackPlot", "Aucune note")));
    }
    return image;
}

} // namespace tonalux
