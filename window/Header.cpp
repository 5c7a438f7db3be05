#include "window/Header.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

#include "common/Colour.h"
#include "common/Twips.h"
#include "notes/CentsGauge.h"
#include "notes/QtColour.h"

namespace tonalux {
namespace {

const QStringList kGillSans{"Gill Sans MT", "Gillius ADF No2", "Gillius ADF"};
const QStringList kArial{"Arial", "Liberation Sans"};

// The deviation readout's place on the filler strip, in twips: "-50 c" and
// "+50 c" fit with room to spare.
constexpr int kDeviationLeft = 8700;
constexpr int kDeviationWidth = 1500;

// The string readout's place, in twips: two short lines ("corde 12",
// "SOL#  -1") in the filler's gap between the widest cents text a string
// gives ("-1200 c", four digits) and the gauge.
constexpr int kStringLeft = 9765;
constexpr int kStringWidth = 735;

// The gauge's place, in twips: a gap right of the deviation readout, its
// right end short of the duration readout at 13740, from under the thin
// strip's visible row down to the trace. Its size is its own, in pixels.
constexpr int kGaugeLeft = 10530;
constexpr int kGaugeTop = 15;

QLabel* MakeLabel(QWidget* window, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* label = new QLabel(text, window);
    label->setObjectName(name);
    label->setGeometry(Px(left), Px(top), Px(width), Px(height));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
    return label;
}

// Black background, text in `ink`, the first installed face of `families`.
void Paint(QLabel* label, Colour ink, const QStringList& families, double points, Qt::Alignment horizontal)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, ToQColor(ink));
    label->setPalette(palette);
    QFont font = label->font();
    font.setFamilies(families);
    font.setPointSizeF(points);
    label->setFont(font);
    label->setAlignment(horizontal | Qt::AlignTop);
}

// Gill Sans MT rises to 0.92 em above its baseline; the free stand-in sits
// lower in its line box, which puts the top of the note text above the window.
// Lower the text by the difference so it stands where the intended face puts it.
void MatchGillSansAscent(QLabel* label)
{
    const QFontMetricsF metrics(label->font());
    const double intended = 0.92 * label->font().pointSizeF() * 96.0 / 72.0;
    const int lower = static_cast<int>(std::lround(intended - metrics.ascent()));
    if (QFontInfo(label->font()).family() != "Gill Sans MT" && lower > 0)
        label->setContentsMargins(0, lower, 0, 0);
}

} // namespace

Header::Header(QWidget* window, const Clock& clock)
{
    note_ = MakeLabel(window, "Label10", "---", 0, -60, 4215, 435);
    Paint(note_, colours::ReadoutGreen, kGillSans, 18.0, Qt::AlignLeft);
    MatchGillSansAscent(note_);

    frequency_ = MakeLabel(window, "Label8", " Hz", 4200, 0, 4275, 375);
    Paint(frequency_, colours::ReadoutGreen, kArial, 15.75, Qt::AlignRight);

    auto* filler = MakeLabel(window, "Label8D", "", 8460, 0, 6555, 375);
    Paint(filler, colours::ReadoutGreen, kArial, 15.75, Qt::AlignLeft);

    // On the filler, a gap after the frequency's " Hz": how far the frequency
    // lies from the note, in cents. Its text stands on the frequency's
    // baseline, and it stops above the trace and well short of the duration.
    deviation_ = MakeLabel(window, "CentsReadout", "", kDeviationLeft, 0, kDeviationWidth, 360);
    Paint(deviation_, colours::ReadoutGreen, kArial, 15.75, Qt::AlignLeft);

    // Over the deviation readout's box, where its text never reaches; shown
    // only with an instrument.
    string_ = MakeLabel(window, "StringReadout", "", kStringLeft, 0, kStringWidth, 360);
    Paint(string_, colours::ReadoutGreen, kArial, 7.5, Qt::AlignRight);
    string_->setContentsMargins(0, Px(15), 0, 0);
    string_->hide();

    gauge_ = new CentsGauge(window, clock);
    gauge_->setObjectName("CentsGauge");
    gauge_->setGeometry(Px(kGaugeLeft), Px(kGaugeTop), CentsGauge::kWidth, CentsGauge::kHeight);

    // On top of the filler at its right end.
    duration_ = MakeLabel(window, "Label7", " ms ", 13740, 120, 1275, 255);
    Paint(duration_, colours::DurationGreen, kArial, 9.75, Qt::AlignRight);

    // Over the upper edge of the whole band, in the window's own colour: its
    // one visible row gives the band a border at the top.
    MakeLabel(window, "Label10H", "", 0, -60, 15015, 75);
}

void Header::ShowFrequency(const std::string& text) { frequency_->setText(QString::fromStdString(text)); }

void Header::ShowDuration(const QString& text) { duration_->setText(text); }

} // namespace tonalux
