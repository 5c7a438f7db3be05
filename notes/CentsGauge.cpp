#include "notes/CentsGauge.h"

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include "notes/QtColour.h"

namespace tonalux {
namespace {

constexpr int kFirstColumn = 3;  // -50 cents
constexpr int kLastColumn = 203; // +50 cents
constexpr int kBarTop = 6;
constexpr int kBarBottom = 9; // exclusive

// At the fastest drift one step moves the stripes by under half a period.
static_assert(CentsGauge::kFastestCents * CentsGauge::kPeriodsPerSecondPerCent * CentsGauge::kShortestStepMs / 1000.0 <
              0.5);

} // namespace

CentsGauge::CentsGauge(QWidget* parent, const Clock& clock)
    : QWidget(parent), clock_(clock), timer_(new QTimer(this)), glideTimer_(new QTimer(this))
{
    // The glide's steps are few and short: a precise timer keeps them even.
    glideTimer_->setTimerType(Qt::PreciseTimer);
    glideTimer_->setObjectName("GlideTimer");
    timer_->setObjectName("StrobeTimer");
    QObject::connect(glideTimer_, &QTimer::timeout, this, [this] { OnGlideTick(); });
    // paintEvent fills every pixel, so a strobe step repaints this band alone.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A coarse timer may fire a little early or late to share a wakeup with
    // others; the stripes are placed by the clock at each paint, so that only
    // shifts when they are shown, never where.
    timer_->setTimerType(Qt::CoarseTimer);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { OnStrobeTick(); });
}

bool CentsGauge::StrobeRunning() const { return timer_->isActive(); }

void CentsGauge::ShowGauge(double cents, Colour colour)
{
    const double now = clock_.NowMs();
    // The stripes have drifted at the previous speed until now.
    AdvanceStrobe(now);
    lastGaugeMs_ = now;

    const bool wasShown = shown_;
    const Colour wasColour = colour_;
    const int wasMarker = paintedMarkerStep_;
    const bool wasLit = InTune();
    // The glide goes on from where the marker stands, at its speed, toward
    // the new deviation; a first frame puts the marker there at once.
    const double from = wasShown ? MarkerAt(now) : cents;
    const double speed = wasShown ? MarkerSpeedAt(now) : 0.0;
    glideMs_ = wasShown ? std::min(kGlideMs, 0.5 * (now - glideAtMs_)) : 0.0;
    glideFrom_ = from;
    glideSpeed_ = speed;
    glideAtMs_ = now;
    shown_ = true;
    cents_ = cents;
    colour_ = colour;
    ratio_ = devicePixelRatioF();
    stepMs_ = StepMs();
    // The frame's repaint also shows the stripes where they stand now, if
    // they have moved a device pixel since they were painted: a step that
    // shares the frame's wakeup instead of waking the program on its own.
    const bool whole = !wasShown || colour != wasColour;
    const bool stepped = whole || StripeStep() != paintedStripeStep_;
    const bool relit = InTune() != wasLit;
    if (whole)
        update();
    else if (MarkerStep() != wasMarker || relit)
        update(ScaleRect());
    if (!whole && (stepped || relit))
        update(StrobeRect());
    // Glide steps only while the marker has pixels to go.
    if (MarkerStepAt(cents_) != MarkerStep() && glideMs_ > 0.0)
        glideTimer_->start(kGlideStepMs);
    else
        glideTimer_->stop();

    // The next step comes a step after the one this frame shows; a faster
    // drift than before must not wait for the slower one's step. A running
    // timer with no tick pending (none is registered) is left alone.
    if (StripeSpeed() == 0.0) {
        timer_->stop();
    } else if (!timer_->isActive()) {
        timer_->start(stepMs_);
    } else {
        const int left = timer_->remainingTime();
        if (left >= 0 && (stepped || stepMs_ < left))
            timer_->start(stepMs_);
    }
}

void CentsGauge::SetTolerance(double cents)
{
    if (cents == tolerance_)
        return;
    tolerance_ = cents;
    if (shown_)
        update();
}

bool CentsGauge::Gliding() const { return shown_ && clock_.NowMs() - glideAtMs_ < glideMs_; }

// Critically damped: x(t) = c + (e + (v + w e) t) exp(-w t), e and v the
// offset from c and the speed at the glide's start, w = 7.2 / the glide's
// time, which leaves less than a hundredth of the way at its end; the
// marker is then put on c exactly.
double CentsGauge::MarkerAt(double nowMs) const
{
    const double t = nowMs - glideAtMs_;
    if (!(t < glideMs_))
        return cents_;
    const double w = 7.2 / glideMs_;
    const double e = glideFrom_ - cents_;
    return cents_ + (e + (glideSpeed_ + w * e) * t) * std::exp(-w * t);
}

double CentsGauge::MarkerSpeedAt(double nowMs) const
{
    const double t = nowMs - glideAtMs_;
    if (!(t < glideMs_))
        return 0.0;
    const double w = 7.2 / glideMs_;
    const double e = glideFrom_ - cents_;
    return (glideSpeed_ - w * (glideSpeed_ + w * e) * t) * std::exp(-w * t);
}

void CentsGauge::OnGlideTick()
{
    if (!Gliding())
        glideTimer_->stop();
    if (MarkerStep() != paintedMarkerStep_)
        repaint(ScaleRect());
}

void CentsGauge::HideGauge()
{
    timer_->stop();
    glideTimer_->stop();
    if (!shown_)
        return;
    shown_ = false;
    update();
}

int CentsGauge::StepMs() const
{
    const double pixelsPerSecond = std::abs(StripeSpeed()) * ratio_;
    const double ms = pixelsPerSecond > 0.0 ? std::ceil(1000.0 / pixelsPerSecond) : kLongestStepMs;
    return static_cast<int>(std::clamp(ms, static_cast<double>(kShortestStepMs), static_cast<double>(kLongestStepMs)));
}

double CentsGauge::StripeSpeed() const
{
    const double cents = std::clamp(cents_, -kFastestCents, kFastestCents);
    return cents * kPeriodsPerSecondPerCent * kStripePeriod;
}

void CentsGauge::AdvanceStrobe(double nowMs)
{
    const double until = std::min(nowMs, lastGaugeMs_ + kRestMs);
    if (shown_ && until > phaseAtMs_) {
        phase_ = std::fmod(phase_ + StripeSpeed() * (until - phaseAtMs_) / 1000.0, kStripePeriod);
        if (phase_ < 0.0)
            phase_ += kStripePeriod;
    }
    phaseAtMs_ = std::max(phaseAtMs_, nowMs);
}

void CentsGauge::OnStrobeTick()
{
    const double now = clock_.NowMs();
    AdvanceStrobe(now);
    if (now - lastGaugeMs_ > kRestMs)
        timer_->stop();
    else if (timer_->interval() != stepMs_)
        timer_->setInterval(stepMs_);
    // Ticks at a slow drift may move the stripes by less than a pixel. A
    // step is painted at once: this tick is when it is due.
    if (StripeStep() != paintedStripeStep_)
        repaint(StrobeRect());
}

int CentsGauge::StripeStep() const { return static_cast<int>(std::floor(phase_ * ratio_)); }

int CentsGauge::MarkerStepAt(double cents) const
{
    return static_cast<int>(std::lround((kCentreX + kPixelsPerCent * cents - kMarkerWidth / 2) * ratio_));
}

void CentsGauge::paintEvent(QPaintEvent* event)
{
    const double now = clock_.NowMs();
    AdvanceStrobe(now);
    paintedStripeStep_ = StripeStep();
    const double marker = MarkerAt(now);
    paintedMarkerStep_ = MarkerStepAt(marker);

    // A strobe step asks for the band alone: only that is drawn.
    const QRect area = event->rect();
    QPainter painter(this);
    painter.fillRect(area, Qt::black);
    if (!shown_)
        return;
    const QColor colour = ToQColor(colour_);
    if (area.intersects(ScaleRect()))
        PaintScale(painter, colour, marker);
    if (area.intersects(StrobeRect()))
        PaintStrobe(painter, InTune() ? ToQColor(kLitCentre) : colour);
}

void CentsGauge::PaintScale(QPainter& painter, const QColor& colour, double marker) const
{
    // A line along the bottom, a tick every 10 cents, taller at the ends.
    const QColor ink = ToQColor(kScaleInk);
    painter.fillRect(QRect(kFirstColumn, kScaleBottom - 1, kLastColumn - kFirstColumn + 1, 1), ink);
    for (int column = kFirstColumn; column <= kLastColumn; column += 20) {
        const bool end = column == kFirstColumn || column == kLastColumn;
        const int top = end ? kScaleTop + 4 : kScaleBottom - 4;
        painter.fillRect(QRect(column, top, 1, kScaleBottom - top), ink);
    }
    // The centre: lit, and wider, while in tune; it stands above and below
    // the marker, so it shows even with the marker over it.
    const int centre = static_cast<int>(kCentreX);
    if (InTune())
        painter.fillRect(QRect(centre - 1, kScaleTop, 3, kScaleBottom - kScaleTop), ToQColor(kLitCentre));
    else
        painter.fillRect(QRect(centre, kScaleTop, 1, kScaleBottom - kScaleTop), ink);

    // The bar from the centre to the marker, then the marker. Fractional
    // places are drawn unsmoothed, so every edge falls on a device pixel.
    const double x = kCentreX + kPixelsPerCent * std::clamp(marker, -50.0, 50.0);
    painter.fillRect(QRectF(QPointF(std::min(x, kCentreX), kBarTop), QPointF(std::max(x, kCentreX), kBarBottom)),
                     colour);
    painter.fillRect(QRectF(x - kMarkerWidth / 2, kMarkerTop, kMarkerWidth, kMarkerBottom - kMarkerTop), colour);
}

void CentsGauge::PaintStrobe(QPainter& painter, const QColor& colour) const
{
    // Half of each period lit, shifted by the phase. The stripes are cut at
    // the band's ends, which lie on whole pixels: the same pixels as a clip
    // to the band, without the cost of one.
    const QRectF band(kFirstColumn, kStrobeTop, kLastColumn - kFirstColumn + 1, kStrobeBottom - kStrobeTop);
    for (double left = band.left() + phase_ - kStripePeriod; left < band.right(); left += kStripePeriod) {
        const double from = std::max(left, band.left());
        const double to = std::min(left + kStripePeriod / 2.0, band.right());
        if (from < to)
            painter.fillRect(QRectF(from, band.top(), to - from, band.height()), colour);
    }
}

} // namespace tonalux
