#include "window/Form1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include "common/Twips.h"
#include "control/SettingsPanel.h"
#include "files/SafeWrite.h"
#include "files/SettingsFile.h"
#include "window/CurvePreferences.h"
#include "window/PanelPlaces.h"
#include "window/PitchHistoryWindow.h"
#include "tuning/TuningSettings.h"
#include "window/LanguagePage.h"
#include "window/PanelPlaces.h"
#include "window/PianoPage.h"
#include "window/PreferencesDialog.h"
#include "window/ReadingPage.h"
#include "window/InstrumentPage.h"
#include "window/ScopeBox.h"
#include "window/StringControls.h"
#include "window/TuningControls.h"

namespace tonalux {
namespace {

constexpr Qt::WindowFlags kFixedWindow = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                         Qt::MSWindowsFixedSizeDialogHint;

QRect TwipRect(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

// The locale's decimal separator for shown values; '.' where it is not one
// plain character.
char DecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}

} // namespace

Form1::Form1(Capture& capture, Messages& messages, std::filesystem::path filesDirectory, QWidget* parent)
    : QWidget(parent, kFixedWindow),
      capture_(capture),
      messages_(messages),
      filesDirectory_(std::move(filesDirectory)),
      settings_(LoadSettings(filesDirectory_ / kSettingsFileName)),
      reading_(ReadReadingChoices(settings_.Added)),
      header_(this, clock_),
      scope_(new ScopeBox(this)),
      staff_(new StaffView(this)),
      panel_(new SettingsPanel(settings_, DecimalSeparator(), this)),
      keyboard_(new KeyboardView(this)),
      help_(this),
      timer_(this, [this] { controller_->OnTick(); }),
      fullScreen_(new FullScreen(this)),
      spectrum_(filesDirectory_ / kSpectrumFileName, messages)
{
    setObjectName("Form1");
    setWindowTitle("Tonalux");
    QIcon icon;
    icon.addFile(":/icon16.png", QSize(16, 16));
    icon.addFile(":/icon32.png", QSize(32, 32));
    setWindowIcon(icon);
    setFixedSize(Px(15000), Px(7095));

    scope_->setGeometry(TwipRect(0, 360, 15000, 1812));
    panel_->setGeometry(TwipRect(2760, 2220, 12135, 2415));
    staff_->move(Px(120), Px(2340));
    keyboard_->move(Px(2760), Px(4740));

    noteViews_ = std::make_unique<QtNoteViews>(header_.NoteReadout(), header_.DeviationLabel(), *header_.Gauge(),
                                               *staff_, *keyboard_, *fullScreen_, header_.StringLabel());
    tuningControls_ = new TuningControls(settings_, tuning_, messages_, panel_, filesDirectory_);
    notes_ = std::make_unique<NotePresenter>(settings_, *noteViews_, tuning_);
    pianoReadout_ = new PianoKeyLabel(panel_);
    pianoReadout_->setGeometry(panel_places::kPianoReadout);
    piano_ = std::make_unique<PianoMode>(*notes_, tuning_, messages_, pianoReadout_);
    // A profile that cannot be read is said once the window is up.
    if (const UserText problem = piano_->Configure(ReadTuningChoices(settings_.Added), filesDirectory_); *problem.source)
        QTimer::singleShot(0, this, [this, problem] { messages_.ShowText(problem); });
    controller_ = std::make_unique<AnalysisController>(
        AnalysisParts{settings_, capture_, timer_, *panel_, *scope_, header_, spectrum_, *piano_, messages, clock_,
                      reading_});
    piano_->SetFrames(controller_.get());
    capture_.SetBufferDoneHandler([this] { controller_->OnBufferDone(); });
    ConnectSources();

    connect(panel_, &SettingsPanel::DurationChanged, this, [this](const QString& text) { header_.ShowDuration(text); });
    connect(panel_->AnalyseButton(), &QPushButton::clicked, this, [this] { controller_->Analyse(); });
    connect(panel_->StopButton(), &QPushButton::clicked, this, [this] {
        controller_->Stop();
        piano_->EndHeldNote();
    });
    connect(panel_->SaveButton(), &QPushButton::clicked, this, [this] { controller_->Save(); });
    connect(panel_->HelpButton(), &QPushButton::clicked, this, [this] { help_.Show(); });
    connect(panel_->FullScreenButton(), &QPushButton::clicked, fullScreen_, &FullScreen::Open);
    BuildPreferences();
    BuildHistory();
    BuildInstrument();
    header_.Gauge()->SetTolerance(reading_.ToleranceCents);
    readingPage_ = new ReadingPage(settings_, reading_, *controller_);
    connect(readingPage_, &ReadingPage::ChoicesChanged, this, [this] {
        header_.Gauge()->SetTolerance(reading_.ToleranceCents);
        if (history_)
            history_->SetTolerance(reading_.ToleranceCents);
    });
    preferences_->AddPage(readingPage_, tr("Lecture"));

    panel_->ShowSettings();
}

Form1::~Form1()
{
    // The panel's fields outlive the settings and the tuning by a moment;
    // a field losing focus then must change neither.
    delete tuningControls_;
    delete stringControls_;
    controller_->Stop();
    capture_.SetBufferDoneHandler({});
    capture_.SetSourcesHandler({});
}

// The input list follows the capture's inputs; a choice is kept in the
// settings (until the user chooses another, even while the input is absent)
// and moves a running analysis to it.
void Form1::ConnectSources()
{
    const auto chosen = [this] { return settings_.Added.Get(kSourceSetting).value_or(std::string()); };
    capture_.ChooseSource(chosen());
    capture_.SetSourcesHandler([this, chosen] { panel_->ShowSources(capture_.Sources(), chosen()); });
    panel_->ShowSources(capture_.Sources(), chosen());
    capture_.FindSources();
    connect(panel_, &SettingsPanel::SourceChosen, this, [this](const QString& name) {
        if (name.isEmpty())
            settings_.Added.Erase(kSourceSetting);
        else
            settings_.Added.Set(kSourceSetting, name.toStdString());
        capture_.ChooseSource(name.toStdString());
    });
}

// "Préférences...", on the panel and under the desktop's usual keys.
void Form1::BuildPreferences()
{
    preferences_ = new PreferencesDialog(this);
    preferences_->AddPage(new LanguagePage(settings_), tr("Langue"));
    auto* button = new QPushButton(tr("Préférences..."), panel_);
    button->setObjectName("PreferencesButton");
    button->setGeometry(panel_places::kPreferencesButton);
    button->setAutoDefault(false);
    const auto open = [this] {
        preferences_->show();
        preferences_->raise();
        preferences_->activateWindow();
    };
    connect(button, &QPushButton::clicked, this, open);
    // Where the desktop names no key for preferences, the one most programs
    // use.
    const QKeySequence keys = QKeySequence(QKeySequence::Preferences).isEmpty()
                                  ? QKeySequence(Qt::CTRL | Qt::Key_Comma)
                                  : QKeySequence(QKeySequence::Preferences);
    connect(new QShortcut(keys, this), &QShortcut::activated, this, open);

    pianoPage_ = new PianoPage(settings_, *piano_, tuning_, *tuningControls_, messages_, filesDirectory_);
    preferences_->AddPage(pianoPage_, tr("Piano et gammes"));
    pianoReadout_->Changed = [this] { pianoPage_->ShowChanges(); };
}

// "Courbe de hauteur": a toggle on the panel opens and closes the window, as
// "Plein écran" opens its own; open at close, it opens again at the next
// start, at its size.
void Form1::BuildHistory()
{
    history_ = new PitchHistoryWindow(capture_, *controller_, settings_, tuning_, this);
    history_->SetTolerance(reading_.ToleranceCents);
    historyButton_ = new QPushButton(tr("Courbe de hauteur"), panel_);
    historyButton_->setObjectName("HistoryButton");
    historyButton_->setGeometry(panel_places::kHistoryButton);
    historyButton_->setCheckable(true);
    historyButton_->setAutoDefault(false);
    if (const auto size = settings_.Added.Get(kCurveSizeSetting)) {
        const auto cross = size->find('x');
        if (cross != std::string::npos) {
            const int w = std::atoi(size->substr(0, cross).c_str());
            const int h = std::atoi(size->substr(cross + 1).c_str());
            if (w >= 200 && h >= 120 && w <= 10000 && h <= 10000)
                history_->resize(w, h);
        }
    }
    connect(historyButton_, &QPushButton::toggled, this, [this](bool on) {
        if (on) {
            historyShown_ = true;
            history_->show();
            history_->raise();
        } else {
            history_->hide();
        }
    });
    connect(history_, &PitchHistoryWindow::Closed, this, [this] { historyButton_->setChecked(false); });
    preferences_->AddPage(new CurvePreferences(settings_, *history_), tr("Courbe de hauteur"));
    openHistory_ = openRead_ = settings_.Added.Get(kCurveOpenSetting) == std::optional<std::string>("1");
}

void Form1::KeepHistorySettings()
{
    // Lines are written only when they change: a file the user never opened
    // the curve with stays as it was, and so does a value that could not be
    // read (it counted as the default).
    const bool open = history_->isVisible();
    if (open != openRead_)
        settings_.Added.Set(kCurveOpenSetting, open ? "1" : "0");
    if (historyShown_)
        settings_.Added.Set(kCurveSizeSetting,
                            std::to_string(history_->width()) + "x" + std::to_string(history_->height()));
}
// The instrument's page in the preferences, the string list and "Écouter"
// on the panel; the note presenter reads the strings.
void Form1::BuildInstrument()
{
    instrumentPage_ = new InstrumentPage(settings_, strings_, messages_);
    preferences_->AddPage(instrumentPage_, tr("Instrument"));
    stringControls_ = new StringControls(strings_, tuning_, *notes_, *instrumentPage_, messages_, panel_);
    notes_->SetStrings(&strings_);
    connect(instrumentPage_, &InstrumentPage::InstrumentChanged, stringControls_, &StringControls::ShowInstrument);
    // One instrument line for both pages: the piano page's box and this
    // page's choice follow each other.
    QCheckBox* pianoBox = pianoPage_->PianoBox();
    instrumentPage_->SetPiano = [pianoBox](bool on) {
        if (pianoBox->isChecked() != on)
            pianoBox->setChecked(on);
    };
    connect(pianoBox, &QCheckBox::toggled, instrumentPage_, &InstrumentPage::ShowPiano);
    // The list names the strings as the readouts do, transposed.
    connect(tuningControls_->TranspositionList(), &QComboBox::activated, stringControls_,
            &StringControls::ShowInstrument);
}

void Form1::SetTonePlayer(TonePlayer* player) { stringControls_->SetPlayer(player); }

void Form1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (openHistory_) {
        openHistory_ = false;
        historyButton_->setChecked(true);
    }
    if (centred_)
        return;
    // Once shown the window knows its frame, so the whole of it is centred.
    centred_ = true;
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
}

// Closing writes the settings, whatever the analysis state, and ends the
// program: the analysis and the full-screen window go with it. The analysis
// stops first, so that a box saying the settings cannot be written is not
// shown over a run still going (and ending) under it.
void Form1::closeEvent(QCloseEvent* event)
{
    // Stopped first: a box saying the settings could not be written must not
    // have the analysis running under it.
    tuningControls_->TakeReference();
    KeepHistorySettings();
    history_->close();
    controller_->Stop();
    piano_->EndHeldNote();
    SaveSettingsFile();
    if (FullScreenWindow* window = fullScreen_->Window())
        window->close();
    event->accept();
}

void Form1::SaveSettingsFile()
{
    const auto file = filesDirectory_ / kSettingsFileName;
    std::error_code error;
    if (SaveSettings(file, settings_, error))
        return;
    if (const auto name = TooLongSetting(settings_); name && error == std::errc::value_too_large)
        messages_.ShowText(TooLongSettingText(file, *name));
    else
        messages_.ShowText(WriteFailure(file, error));
}

} // namespace tonalux
