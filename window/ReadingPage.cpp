/*
 * Turns bar positions into stored settings and back. A bar move writes or erases one named value
 * in the added settings, the choices are read back from them, and bars and fields are redrawn
 * before ChoicesChanged goes out. The fields take their text from the choices and not from the
 * bars, so a value between two steps shows exactly while its bar stands at the nearest step. Apart
 * from this, a timer refreshes the level field while the page is shown.
 */
#include "window/ReadingPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "common/NumberText.h"
#include "control/AnalysisController.h"
#include "control/UpwardBarStyle.h"

namespace tonalux {
namespace {

// The bar position nearest to a value.
int GatePosition(const ReadingChoices& c)
{
    // Position 1 is kMinGateDb and each step adds 1 dB: with the minimum at -100, a gate of -42.4
    // rounds to 58 steps up, position 59. The clamp starts at 1 because 0 means no gate.
    return c.Gated ? std::clamp(static_cast<int>(std::lround(c.GateDb - kMinGateDb)) + 1, 1, ReadingPage::kGateSteps - 1)
                   : 0;
}

int HoldPosition(const ReadingChoices& c)
{
    if (!c.Held)
        return 0;
    // The search starts at 1 so that a hold that is on can't show as "no hold". A tie keeps the
    // shorter step: 1.5 s is as far from 1 s as from 2 s and gives position 2, which is 1 s.
    int best = 1;
    for (int k = 1; k < static_cast<int>(ReadingPage::kHoldSteps.size()); ++k)
        if (std::abs(ReadingPage::kHoldSteps[k] - c.HoldSeconds) < std::abs(ReadingPage::kHoldSteps[best] - c.HoldSeconds))
            best = k;
    return best;
}

int TolerancePosition(const ReadingChoices& c) { return static_cast<int>(std::lround(c.ToleranceCents)); }

} // namespace

ReadingPage::ReadingPage(PanelSettings& settings, ReadingChoices& choices, const AnalysisController& controller,
                         QWidget* parent)
    : QWidget(parent), settings_(settings), choices_(choices), controller_(controller), levelTimer_(new QTimer(this))
{
    setObjectName("ReadingPage");
    // QWidget::setStyle takes no ownership, so the one style the three bars share is made a child
    // of the page.
    auto* barStyle = new UpwardBarStyle;
    barStyle->setParent(this);
    auto* grid = new QGridLayout(this);

    const struct {
        const char* bar;
        const char* field;
        QString caption;
        QString unit;
        int max;
    } rows[] = {
        {"GateBar", "GateField", tr("Seuil"), tr("dBFS"), kGateSteps - 1},
        {"HoldBar", "HoldField", tr("Maintien"), tr("s"), static_cast<int>(kHoldSteps.size()) - 1},
        {"ToleranceBar", "ToleranceField", tr("Tolérance"), tr("cents"), static_cast<int>(kMaxToleranceCents)},
    };
    const auto makeField = [this](const char* name) {
        auto* field = new QLineEdit(this);
        field->setObjectName(name);
        field->setReadOnly(true);
        field->setAlignment(Qt::AlignRight);
        field->setFixedWidth(64);
        return field;
    };
    // The order of `rows` must match the Row enum: k is the grid row, the index into bars_ and
    // fields_, and the Row handed to OnMoved.
    for (int k = 0; k < 3; ++k) {
        grid->addWidget(new QLabel(rows[k].caption, this), k, 0);
        fields_[k] = makeField(rows[k].field);
        grid->addWidget(fields_[k], k, 1);
        auto* bar = new QScrollBar(Qt::Vertical, this);
        bar->setObjectName(rows[k].bar);
        bar->setStyle(barStyle);
        bar->setFixedSize(13, 21);
        // Qt puts a vertical scroll bar's minimum at the top; inverting the appearance puts the
        // maximum there, and leaving the controls uninverted makes the up key raise the value too.
        bar->setInvertedAppearance(true);
        bar->setInvertedControls(false);
        bar->setRange(k == Tolerance ? static_cast<int>(kMinToleranceCents) : 0, rows[k].max);
        bar->setSingleStep(1);
        bar->setPageStep(k == Gate ? 10 : 1);
        connect(bar, &QScrollBar::valueChanged, this, [this, k](int v) { OnMoved(static_cast<Row>(k), v); });
        bars_[k] = bar;
        grid->addWidget(bar, k, 2);
        grid->addWidget(new QLabel(rows[k].unit, this), k, 3);
    }
    // The sound's level beside the gate.
    grid->setColumnMinimumWidth(4, 16);
    grid->addWidget(new QLabel(tr("Niveau actuel"), this), Gate, 5);
    level_ = makeField("LevelField");
    grid->addWidget(level_, Gate, 6);
    grid->addWidget(new QLabel(tr("dBFS"), this), Gate, 7);
    grid->setColumnStretch(8, 1);
    grid->setRowStretch(3, 1);

    connect(levelTimer_, &QTimer::timeout, this, &ReadingPage::ShowLevel);
    ShowChoices();
    ShowLevel();
}

void ReadingPage::ShowChoices()
{
    // Without the blockers, setValue could run OnMoved and overwrite a value between two steps: a
    // hold of 7 s would be stored as 5 s just by being shown.
    const QSignalBlocker gate(bars_[Gate]), hold(bars_[Hold]), tolerance(bars_[Tolerance]);
    bars_[Gate]->setValue(GatePosition(choices_));
    bars_[Hold]->setValue(HoldPosition(choices_));
    bars_[Tolerance]->setValue(TolerancePosition(choices_));
    fields_[Gate]->setText(choices_.Gated ? Number(choices_.GateDb) : tr("non"));
    fields_[Hold]->setText(choices_.Held ? Number(choices_.HoldSeconds) : tr("non"));
    fields_[Tolerance]->setText(Number(choices_.ToleranceCents));
}

void ReadingPage::OnMoved(Row row, int position)
{
    AddedSettings& added = settings_.Added;
    switch (row) {
    case Gate:
        // "Off" is kept as the absence of the name. The other positions undo GatePosition: with
        // the minimum at -100, position 41 is stored as -60.
        if (position == 0)
            added.Erase(kGateName);
        else
            added.Set(kGateName, WholeText(kMinGateDb + position - 1));
        break;
    case Hold:
        // Position 0 erases the name, so the 0.0 that opens kHoldSteps is not written; it only
        // keeps positions and indexes equal.
        if (position == 0)
            added.Erase(kHoldName);
        else
            added.Set(kHoldName, NumberText(kHoldSteps[static_cast<std::size_t>(position)]));
        break;
    case Tolerance:
        added.Set(kToleranceName, WholeText(position));
        break;
    }
    // The choices are assigned in place, through the reference given to the constructor, so its
    // owner has the new values before the signal is sent.
    choices_ = ReadReadingChoices(added);
    ShowChoices();
    emit ChoicesChanged();
}

void ReadingPage::ShowLevel()
{
    const double level = controller_.Level();
    // Dashes stand for "no level yet": the analysis isn't running or has run no frame. A level
    // that isn't finite is shown as below -120.
    const bool known = controller_.State() == AnalysisState::Running && controller_.FramesRun() > 0;
    if (!known)
        level_->setText("---");
    else if (!std::isfinite(level) || level < -120.0)
        level_->setText(tr("< -120"));
    else
        level_->setText(Number(std::round(level) + 0.0)); // never "-0"
}

void ReadingPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first timeout comes only after 200 ms, so the field is brought up to date at once.
    ShowLevel();
    levelTimer_->start(200);
}

void ReadingPage::hideEvent(QHideEvent* event)
{
    levelTimer_->stop();
    QWidget::hideEvent(event);
}

// Fifteen significant digits show a decimal such as 0.1 without binary noise, and 'g' drops
// trailing zeros, so 2.0 reads 2.
QString ReadingPage::Number(double value) const { return QLocale().toString(value, 'g', 15); }

} // namespace tonalux
