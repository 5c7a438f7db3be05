#include "window/ScopeBox.h"

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>

#include "common/Colour.h"
#include "common/Twips.h"
#include "notes/QtColour.h"

namespace tonalux {
namespace {

constexpr QRgb kInk = qRgb(colours::ReadoutGreen.red, colours::ReadoutGreen.green, colours::ReadoutGreen.blue);
constexpr QRgb kBackground = qRgb(0, 0, 0);

} // namespace

ScopeBox::ScopeBox(QWidget* parent) : QWidget(parent)
{
    setObjectName("scopeBox");
    // paintEvent fills every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScopeBox::ClearTrace()
{
    EraseDots();
    count_ = 0;
    pendingBand_ = QRect();
    // The dots on the screen go with the next paint, which covers all the
    // area asked for since the last one.
    if (!shownBand_.isEmpty())
        update(shownBand_);
    shownBand_ = QRect();
}

void ScopeBox::Pending(const QRect& band)
{
    // A pixel more on each side: where the paint is scaled, a dot may spill
    // over its pixel's edge.
    const QRect wider = band.adjusted(-1, -1, 1, 1) & rect();
    if (pendingBand_.contains(wider))
        return;
    pendingBand_ |= wider;
    update(pendingBand_);
}

QPoint ScopeBox::Place(int i, int n, std::uint8_t s) const
{
    // The area's own twips, (0, 0) at its top left.
    const double w = width() * kTwipsPerPixel;
    const double h = height() * kTwipsPerPixel;
    const double x = i * w / n;
    const double y = h - s * h / 255.0;
    // y = H is the bottom edge: it lands on the last row.
    const int column = std::min(static_cast<int>(std::floor(x / kTwipsPerPixel)), width() - 1);
    const int row = std::min(static_cast<int>(std::floor(y / kTwipsPerPixel)), height() - 1);
    return {column, row};
}

void ScopeBox::MakePlaces(int n)
{
    placesN_ = n;
    placesSize_ = size();
    for (int i = 0; i < n; ++i)
        columns_[i] = Place(i, n, 0).x();
    for (int s = 0; s < 256; ++s)
        rows_[s] = Place(0, n, static_cast<std::uint8_t>(s)).y();
}

void ScopeBox::PlotPoint(int i, int n, std::uint8_t s)
{
    if (count_ >= kMaxWindow || n <= 0)
        return;
    // W and H are the area's size now, so the trace always spans the area.
    if (i < 0 || i >= n || n > kMaxWindow) {
        Keep(Place(i, n, s));
        return;
    }
    if (n != placesN_ || size() != placesSize_)
        MakePlaces(n);
    Keep(QPoint(columns_[i], rows_[s]));
}

void ScopeBox::PlotTrace(const std::uint8_t* samples, int n)
{
    if (n <= 0 || n > kMaxWindow || count_ > 0) {
        Trace::PlotTrace(samples, n);
        return;
    }
    if (n != placesN_ || size() != placesSize_)
        MakePlaces(n);
    std::uint8_t lowest = 255;
    std::uint8_t highest = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t s = samples[i];
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
        const QPoint dot(columns_[i], rows_[s]);
        dots_[i] = dot;
        SetPixel(dot, kInk);
    }
    count_ = n;
    // Columns grow with i, rows fall as the value rises.
    Pending(QRect(QPoint(columns_[0], rows_[highest]), QPoint(columns_[n - 1], rows_[lowest])));
}

void ScopeBox::Keep(QPoint dot)
{
    dots_[count_++] = dot;
    SetPixel(dot, kInk);
    Pending(QRect(dot, QSize(1, 1)));
}

void ScopeBox::SetPixel(QPoint dot, QRgb colour)
{
    if (static_cast<unsigned>(dot.x()) < static_cast<unsigned>(pictureSize_.width()) &&
        static_cast<unsigned>(dot.y()) < static_cast<unsigned>(pictureSize_.height()))
        pixels_[dot.y() * stride_ + dot.x()] = colour;
}

void ScopeBox::EraseDots()
{
    for (int k = 0; k < count_; ++k)
        SetPixel(dots_[k], kBackground);
}

void ScopeBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Where the area's pixels are the device's (no scaling), the image is
    // the paint; elsewhere the dots are drawn at the scale.
    if (painter.deviceTransform().type() <= QTransform::TxTranslate && pictureSize_ == size()) {
        const QRect area = event->rect() & rect();
        painter.drawImage(area.topLeft(), picture_, area);
    } else {
        painter.fillRect(rect(), Qt::black);
        painter.setPen(ToQColor(colours::ReadoutGreen));
        painter.drawPoints(dots_.data(), count_);
    }
    // The waiting dots may be on the screen now, where this paint reached
    // (it may also be a grab into a picture of the area).
    shownBand_ |= pendingBand_ & event->rect();
    pendingBand_ = QRect();
    EraseDots();
    count_ = 0;
}

void ScopeBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    picture_ = QImage(size(), QImage::Format_RGB32);
    picture_.fill(kBackground);
    // The image is the area's own and never shared, so its pixels stay where
    // they are until the next resize.
    pixels_ = reinterpret_cast<QRgb*>(picture_.bits());
    stride_ = static_cast<int>(picture_.bytesPerLine() / sizeof(QRgb));
    pictureSize_ = picture_.size();
    for (int k = 0; k < count_; ++k)
        SetPixel(dots_[k], kInk);
    // A resize repaints the whole area, the dots waiting too.
    shownBand_ = rect();
}

} // namespace tonalux
