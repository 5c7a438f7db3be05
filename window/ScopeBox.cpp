#include "window/ScopeBox.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "common/Colour.h"
#include "common/Twips.h"
#include "notes/QtColour.h"

namespace tonalux {

ScopeBox::ScopeBox(QWidget* parent) : QWidget(parent)
{
    setObjectName("scopeBox");
    // paintEvent fills every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScopeBox::ClearTrace()
{
    count_ = 0;
    update();
}

void ScopeBox::PlotPoint(int i, int n, std::uint8_t s)
{
    if (count_ >= kMaxWindow || n <= 0)
        return;
    // The area's own twips, (0, 0) at its top left; W and H are read now so
    // the trace always spans the area.
    const double w = width() * kTwipsPerPixel;
    const double h = height() * kTwipsPerPixel;
    const double x = i * w / n;
    const double y = h - s * h / 255.0;
    // y = H is the bottom edge: it lands on the last row.
    const int column = std::min(static_cast<int>(std::floor(x / kTwipsPerPixel)), width() - 1);
    const int row = std::min(static_cast<int>(std::floor(y / kTwipsPerPixel)), height() - 1);
    dots_[count_++] = QPoint(column, row);
}

void ScopeBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(ToQColor(colours::ReadoutGreen));
    painter.drawPoints(dots_.data(), count_);
    count_ = 0;
}

} // namespace tonalux
