#include "window/PitchCurve.h"

#include <QFont>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>

#include "notes/NoteTables.h"
#include "notes/QtColour.h"
#include "window/PlotColours.h"

namespace tonalux {
namespace {

using namespace plot_colours;

const double kPlaceBase = 440.0 * std::exp2(-45.0 / 12.0);

// Semitones shown at least, and the room left above and below the curve.
constexpr double kLeastSpan = 12.0;
constexpr double kRoom = 1.5;
// Semitones between two points beyond which they are not joined.
constexpr double kJump = 1.5;

bool IsNatural(int note) { return Accidentals[static_cast<std::size_t>(PitchClass(note))].empty(); }

} // namespace

double CurvePlace(double hz) { return 12.0 * std::log2(hz / kPlaceBase); }

namespace {

// The labels' font, made once: the live curve is drawn many times a second.
// Never destroyed, as nothing of the application's fonts is left at exit.
const QFont& CurveFont()
{
    static const QFont* const font = [] {
        auto* made = new QFont(QStringLiteral("Liberation Sans"));
        made->setPixelSize(11);
        return made;
    }();
    return *font;
}

} // namespace

const QStaticText& TickTexts::For(long long seconds, const QFont& font)
{
    for (int i = 0; i < kKept; ++i)
        if (!texts_[static_cast<std::size_t>(i)].text().isEmpty() && seconds_[static_cast<std::size_t>(i)] == seconds)
            return texts_[static_cast<std::size_t>(i)];
    const auto slot = static_cast<std::size_t>(next_);
    next_ = (next_ + 1) % kKept;
    seconds_[slot] = seconds;
    texts_[slot].setText(QStringLiteral("%1 s").arg(seconds));
    texts_[slot].setTextFormat(Qt::PlainText);
    texts_[slot].prepare(QTransform(), font);
    return texts_[slot];
}

QRectF CurvePlot(const QRectF& area)
{
    return QRectF(area.left() + kCurveLabels, area.top(), std::max(1.0, area.width() - kCurveLabels), area.height());
}

void CurveRange(const CurveScene& scene, double& bottom, double& top)
{
    // Semitones with a few points at least: a slip of the estimate to
    // another octave, a point or two, does not stretch the range.
    const PitchHistory& history = scene.history;
    const std::size_t first = history.FirstAtOrAfter(scene.end - scene.seconds);
    const std::size_t last = history.FirstAtOrAfter(scene.end + 1e-9);
    constexpr int kBins = 120;
    std::array<int, kBins> count{};
    std::array<double, kBins> lowest{}, highest{};
    int voiced = 0;
    for (std::size_t i = first; i < last; ++i) {
        const PitchPoint& p = history.At(i);
        if (!p.Voiced())
            continue;
        const double place = CurvePlace(p.frequency);
        const int bin = std::clamp(static_cast<int>(std::floor(place)) + 12, 0, kBins - 1);
        if (count[bin]++ == 0)
            lowest[bin] = highest[bin] = place;
        lowest[bin] = std::min(lowest[bin], place);
        highest[bin] = std::max(highest[bin], place);
        ++voiced;
    }
    const int enough = std::max(3, voiced / 200);
    double low = 1e9, high = -1e9;
    for (int bin = 0; bin < kBins; ++bin)
        if (count[bin] >= enough) {
            low = std::min(low, lowest[bin]);
            high = std::max(high, highest[bin]);
        }
    if (low > high)
        low = high = 45.0;
    bottom = std::floor(low - kRoom);
    top = std::ceil(high + kRoom);
    if (top - bottom < kLeastSpan) {
        const double middle = std::round((top + bottom) / 2.0);
        bottom = middle - kLeastSpan / 2.0;
        top = middle + kLeastSpan / 2.0;
    }
}

void DrawHeldNoteNames(QPainter& painter, const QRectF& area, const CurveScene& scene)
{
    const PitchHistory& history = scene.history;
    double bottom = scene.bottom, top = scene.top;
    if (!std::isfinite(bottom) || !std::isfinite(top))
        CurveRange(scene, bottom, top);
    const QRectF plot = CurvePlot(area);
    const double start = scene.end - scene.seconds;
    const auto yOf = [&](double place) { return plot.top() + (top - place) / (top - bottom) * plot.height(); };
    const auto xOf = [&](double t) { return plot.left() + (t - start) / scene.seconds * plot.width(); };
    painter.save();
    painter.setClipRect(plot, Qt::IntersectClip);
    painter.setFont(CurveFont());
    painter.setPen(kText);
    const QRectF clip = painter.hasClipping() ? painter.clipBoundingRect() : area;
    const auto name = [&](int note, double from, double to) {
        if (to < start || from > scene.end || note < 0)
            return;
        const double y = yOf(CurvePlace(scene.axis.Pitch(note)));
        const QRectF place(xOf(from), y - 26, 120, 16);
        if (!place.intersects(clip))
            return;
        painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter,
                         scene.names[static_cast<std::size_t>(note)]);
    };
    // The last notes only: older ones have scrolled away.
    for (std::size_t i = history.NoteCount(); i-- > 0;) {
        const HeldNote& n = history.NoteAt(i);
        if (n.start + n.duration < start)
            break;
        name(n.note, n.start, n.start + n.duration);
    }
    int held = -1;
    double heldFrom = 0.0;
    if (history.Segmenter().CurrentStart(held, heldFrom))
        name(held, heldFrom, heldFrom);
    painter.restore();
}

void DrawPitchCurve(QPainter& painter, const QRectF& area, const CurveScene& scene)
{
    const PitchHistory& history = scene.history;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, kGround);
    const QRectF plot = CurvePlot(area);
    painter.fillRect(plot, kPanel);

    const double start = scene.end - scene.seconds;
    // One point before the first drawn, so the curve joins it.
    const std::size_t from = history.FirstAtOrAfter(std::max(start, scene.drawFrom));
    const std::size_t first = from > 0 && std::isfinite(scene.drawFrom) ? from - 1 : from;
    const std::size_t last = history.FirstAtOrAfter(scene.end + 1e-9);
    double bottom = scene.bottom, top = scene.top;
    if (!std::isfinite(bottom) || !std::isfinite(top))
        CurveRange(scene, bottom, top);
    const auto yOf = [&](double place) { return plot.top() + (top - place) / (top - bottom) * plot.height(); };
    const auto xOf = [&](double t) { return plot.left() + (t - start) / scene.seconds * plot.width(); };

    // The spectrum: one column a kept column, rows on the same axis.
    if (scene.spectrum && scene.scratch && last > first) {
        const int columns = static_cast<int>((last - first) / PitchHistory::kColumnEvery + 1);
        const int rows = DenseTrack::kSpectrumRows;
        if (scene.scratch->width() < columns || scene.scratch->height() != rows
            || scene.scratch->format() != QImage::Format_RGB32)
            *scene.scratch = QImage(std::max(columns, 1024), rows, QImage::Format_RGB32);
        QImage& picture = *scene.scratch;
        int column = 0;
        double firstTime = -1.0, lastTime = 0.0;
        for (std::size_t i = first; i < last && column < columns; ++i) {
            const std::uint8_t* values = history.ColumnAt(i);
            if (!values)
                continue;
            if (firstTime < 0.0)
                firstTime = history.At(i).time;
            lastTime = history.At(i).time;
            for (int r = 0; r < rows; ++r) {
                const int v = values[r];
                // Dark blue through violet to warm white, brighter where louder.
                reinterpret_cast<QRgb*>(picture.scanLine(rows - 1 - r))[column] =
                    qRgb(v, v * v / 320, std::min(255, 24 + v * 2 / 3));
            }
            ++column;
        }
        if (column > 1) {
            const double rowPlace0 = CurvePlace(DenseTrack::kSpectrumBottom);
            const double perRow = 1.0 / DenseTrack::kRowsPerNote;
            // Rows from the top of the picture: row r (from the bottom) is at
            // place rowPlace0 + r·perRow.
            const double yTop = yOf(rowPlace0 + (rows - 0.5) * perRow);
            const double yBottom = yOf(rowPlace0 - 0.5 * perRow);
            // Each column covers the time to the next one.
            const double span = (lastTime - firstTime) / (column - 1);
            const QRectF target(xOf(firstTime), yTop, std::max(1.0, xOf(lastTime + span) - xOf(firstTime)), yBottom - yTop);
            painter.save();
            painter.setClipRect(plot, Qt::IntersectClip);
            painter.drawImage(target, picture, QRectF(0, 0, column, rows));
            painter.restore();
        }
    }

    // A line per note of the tuning; labels on every note while they fit,
    // else on the natural notes, else on the DOs.
    painter.setFont(CurveFont());
    const double semitone = plot.height() / (top - bottom);
    // A redraw of a strip leaves the texts outside it alone: laying out a
    // text costs more than the strip's own drawing.
    const QRectF clip = painter.hasClipping() ? painter.clipBoundingRect() : area;
    const bool labels = clip.left() < plot.left();
    // Lines are drawn across the strip only, a pixel beyond it: what lies
    // outside the clip is not painted anyway, and stroking it costs.
    const double lineFrom = std::max(plot.left(), clip.left() - 1.0);
    const double lineTo = std::min(plot.right(), clip.right() + 1.0);
    const int labelled = semitone >= 13.0 ? 0 : semitone >= 7.0 ? 1 : 2;
    for (int note = 0; note < NoteAxis::kNotes; ++note) {
        const double place = CurvePlace(scene.axis.Pitch(note));
        if (place < bottom || place > top)
            continue;
        const double y = yOf(place);
        const bool isDo = PitchClass(note) == 0;
        painter.setPen(QPen(isDo ? kDoLine : IsNatural(note) ? kNaturalLine : kSemitoneLine, 1.0));
        if (lineTo > lineFrom)
            painter.drawLine(QPointF(lineFrom, y), QPointF(lineTo, y));
        if (!labels || (labelled == 1 && !IsNatural(note)) || (labelled == 2 && !isDo))
            continue;
        painter.setPen(IsNatural(note) ? kText : kDimText);
        painter.drawText(QRectF(area.left(), y - 8, kCurveLabels - 6, 16), Qt::AlignVCenter | Qt::AlignRight,
                         scene.names[static_cast<std::size_t>(note)]);
    }

    // A tick a second (or every ten, over a minute), counted back from the end.
    const double step = scene.seconds > 60.0 ? 10.0 : scene.seconds > 20.0 ? 5.0 : 1.0;
    for (double t = std::ceil(start / step) * step; t <= scene.end; t += step) {
        const double x = xOf(t);
        if (x >= clip.left() - 2.0 && x <= clip.right() + 2.0) {
            painter.setPen(QPen(kSemitoneLine, 1.0, Qt::DotLine));
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
        // Its time right of it, at the foot: a strip drawn anew draws its part.
        const QRectF label(x + 3, plot.bottom() - 16, 60, 14);
        if (!label.intersects(clip))
            continue;
        painter.setPen(kDimText);
        const long long seconds = std::llround(t);
        if (scene.ticks) {
            const QStaticText& text = scene.ticks->For(seconds, painter.font());
            painter.drawStaticText(QPointF(label.left(), label.center().y() - text.size().height() / 2.0), text);
        } else {
            painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("%1 s").arg(seconds));
        }
    }

    // The curve, broken at gaps: a point joins the one before it when both
    // are voiced, no more than a few hops apart and within kJump semitones
    // (a jump of an octave for one point, a slip of the estimate, stays a
    // dot).
    painter.save();
    painter.setClipRect(plot, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double join = 0.05;
    // Each stretch of one colour is one stroke: it looks as its segments
    // drawn apart would, for a fraction of the work. Bevelled joins: at this
    // width they look as round ones do, and cost a third less to stroke.
    QPen pen(Qt::white, 2.75, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    constexpr int kRun = 256;
    std::array<QPointF, kRun> run;
    int runLength = 0;
    const auto flush = [&] {
        if (runLength == 1)
            painter.drawPoint(run[0]);
        else if (runLength > 1)
            painter.drawPolyline(run.data(), runLength);
        runLength = 0;
    };
    int lastClass = -1;
    for (std::size_t i = first; i < last; ++i) {
        const PitchPoint& p = history.At(i);
        if (!p.Voiced())
            continue;
        double cents = 0.0;
        const int note = scene.axis.Nearest(p.frequency, cents);
        const int pitchClass = note >= 0 ? PitchClass(note) : -1;
        const QPointF here(xOf(p.time), yOf(CurvePlace(p.frequency)));
        bool joined = false;
        if (i > first) {
            const PitchPoint& q = history.At(i - 1);
            joined = q.Voiced() && p.time - q.time < join
                     && std::abs(CurvePlace(p.frequency) - CurvePlace(q.frequency)) < kJump;
        }
        if (!joined || pitchClass != lastClass || runLength == kRun) {
            // A joined point's stroke begins at the point before it (the
            // last of the stretch so far), in this point's colour.
            const QPointF before = runLength > 0 ? run[static_cast<std::size_t>(runLength - 1)] : here;
            flush();
            if (pitchClass != lastClass) {
                pen.setColor(scene.colour && pitchClass >= 0
                                 ? ToQColor(NoteColour[static_cast<std::size_t>(pitchClass)])
                                 : ToQColor(colours::Grey));
                painter.setPen(pen);
                lastClass = pitchClass;
            }
            if (joined)
                run[static_cast<std::size_t>(runLength++)] = before;
        }
        run[static_cast<std::size_t>(runLength++)] = here;
    }
    flush();
    painter.restore();
    painter.restore();
    if (scene.noteNames)
        DrawHeldNoteNames(painter, area, scene);
}

} // namespace tonalux
