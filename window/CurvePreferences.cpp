/*
 * Offers the curve's duration as a number of seconds. Each change goes both to the settings and to
 * the open window, so it shows at once.
 */
#include "window/CurvePreferences.h"

#include <QFormLayout>
#include <QSpinBox>

#include <string>

#include "window/PitchHistoryWindow.h"

namespace tonalux {

CurvePreferences::CurvePreferences(PanelSettings& settings, PitchHistoryWindow& window, QWidget* parent)
    : QWidget(parent)
{
    setObjectName("CurvePreferences");
    auto* seconds = new QSpinBox(this);
    seconds->setObjectName("CurveSeconds");
    seconds->setRange(kMinCurveSeconds, kMaxCurveSeconds);
    seconds->setSuffix(tr(" s"));
    seconds->setValue(CurveSecondsSetting(settings));
    auto* form = new QFormLayout(this);
    form->addRow(tr("Durée affichée :"), seconds);
    // Connected after setValue, so filling the box writes nothing. The lambda holds references:
    // settings and window must outlive this page.
    connect(seconds, &QSpinBox::valueChanged, this, [&settings, &window](int value) {
        settings.Added.Set(kCurveSecondsSetting, std::to_string(value));
        window.SetSeconds(value);
    });
}

} // namespace tonalux
