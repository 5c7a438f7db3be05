/*
 * Draws the stretch of each key as a line over a grid of cents, with a dot on each measured key
 * and a title that sums up the measurements. Nothing is cached: a repaint reads the tuning and the
 * piano profile again, chooses the vertical scale from the values found, then paints grid, curve,
 * dots and title in that order, later layers covering earlier ones.
 */
#include "window/TuningCurve.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "notes/NoteTables.h"
#include "tuning/PianoMode.h"

namespace tonalux {
namespace {

constexpr int kLeft = 48;
constexpr int kRight = 14;
constexpr int kTop = 28;
constexpr int kBottom = 34;

} // namespace

// Keeps references only, so the tuning and the piano mode must outlive this window.
TuningCurve::TuningCurve(QWidget* parent, const Tuning& tuning, const PianoMode& piano)
    : QWidget(parent, Qt::Tool), tuning_(tuning), piano_(piano)
{
    setObjectName("TuningCurve");
    setWindowTitle(tr("Courbe d'accord"));
    setFixedSize(kWidth, kHeight);
}

void TuningCurve::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::Antialiasing);

    // The cents shown: the curve's own span, at least ±5 c, in steps of 5.
    double low = 0.0, high = 0.0;
    for (int key = kLowestKey; key <= kHighestKey; ++key) {
        low = std::min(low, tuning_.StretchAt(key));
        high = std::max(high, tuning_.StretchAt(key));
    }
    // One span serves both directions, which keeps 0 in the middle. A curve from -12.3 to 31 cents
    // gives max(5, 15, 35) = 35, so the step is 10 and the grid lines run from -30 to +30.
    const double span = std::max({5.0, std::ceil(-low / 5.0) * 5.0, std::ceil(high / 5.0) * 5.0});
    const double step = span <= 10.0 ? 2.0 : span <= 25.0 ? 5.0 : span <= 50.0 ? 10.0 : 20.0;
    const double w = width() - kLeft - kRight, h = height() - kTop - kBottom;
    const auto x = [&](int key) { return kLeft + w * (key - kLowestKey) / (kHighestKey - kLowestKey); };
    // Higher cents lie further up: +span falls on kTop, -span on kTop + h, and 0 halfway between.
    const auto y = [&](double cents) { return kTop + h * (span - cents) / (2.0 * span); };

    QFont font = painter.font();
    font.setPointSizeF(8.0);
    painter.setFont(font);
    const QColor grid(70, 70, 70), ink(200, 200, 200);

    // Cents across, the LAs up.
    for (double c = -std::floor(span / step) * step; c <= span + 1e-9; c += step) {
        // The exact comparison holds because span and step are whole numbers, so the sum reaches 0
        // without rounding error.
        painter.setPen(QPen(c == 0.0 ? QColor(140, 140, 140) : grid, 1.0));
        painter.drawLine(QPointF(kLeft, y(c)), QPointF(width() - kRight, y(c)));
        painter.setPen(ink);
        const QString label = (c > 0 ? "+" : "") + QLocale().toString(c) + " c";
        painter.drawText(QRectF(0, y(c) - 8, kLeft - 6, 16), Qt::AlignRight | Qt::AlignVCenter, label);
    }
    for (int key = kLowestKey; key <= kHighestKey; key += 12) {
        painter.setPen(QPen(grid, 1.0));
        painter.drawLine(QPointF(x(key), kTop), QPointF(x(key), kTop + h));
        painter.setPen(ink);
        // The floor of a real division rounds downwards for negative keys too: -15 gives -2, where
        // integer division would give -1.
        const int octave = static_cast<int>(std::floor(key / 12.0));
        painter.drawText(QRectF(x(key) - 30, kTop + h + 4, 60, 14), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("LA %1").arg(octave));
    }

    QPainterPath curve;
    for (int key = kLowestKey; key <= kHighestKey; ++key) {
        const QPointF p(x(key), y(tuning_.StretchAt(key)));
        // The first key only places the pen; a lineTo there would draw a stroke from the origin.
        key == kLowestKey ? curve.moveTo(p) : curve.lineTo(p);
    }
    painter.setPen(QPen(QColor(NoteColour[9].red, NoteColour[9].green, NoteColour[9].blue), 2.0));
    painter.drawPath(curve);
    painter.setPen(Qt::NoPen);
    // Set after the curve is drawn, since drawPath would fill the path with a brush.
    painter.setBrush(QColor(0, 255, 0));
    for (int key = kLowestKey; key <= kHighestKey; ++key)
        if (piano_.Profile().Measured(key) > 0.0)
            painter.drawEllipse(QPointF(x(key), y(tuning_.StretchAt(key))), 3.5, 3.5);

    // Text is drawn with the pen, which was switched off for the dots.
    painter.setPen(ink);
    const int measured = piano_.Profile().MeasuredCount();
    // The octave setting is shown as a ratio to its half, so 6 reads "6:3".
    const QString title = measured == 0 ? tr("Aucune touche mesurée : tempérament égal")
                                        : tr("%n touche(s) mesurée(s), octaves %1", nullptr, measured)
                                              .arg(QStringLiteral("%1:%2").arg(piano_.Octaves()).arg(piano_.Octaves() / 2));
    painter.drawText(QRectF(kLeft, 4, w, 18), Qt::AlignLeft | Qt::AlignVCenter, title);
}

} // namespace tonalux
