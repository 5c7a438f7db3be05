#pragma once

#include <filesystem>
#include <memory>

#include <QPushButton>
#include <QWidget>

#include "control/AnalysisController.h"
#include "control/Capture.h"
#include "control/Messages.h"
#include "control/PanelSettings.h"
#include "control/ReadingSettings.h"
#include "files/SpectrumFile.h"
#include "notes/FullScreenWindow.h"
#include "notes/KeyboardView.h"
#include "notes/NotePresenter.h"
#include "notes/QtNoteViews.h"
#include "notes/StaffView.h"
#include "playback/TonePlayer.h"
#include "tuning/StringDetector.h"
#include "tuning/PianoMode.h"
#include "tuning/Tuning.h"
#include "window/Header.h"
#include "window/HelpView.h"
#include "window/TimerClock.h"

namespace tonalux {

// The settings line that keeps the chosen input's name; absent or empty for
// the default input.
inline constexpr const char* kSourceSetting = "entree";

class PitchHistoryWindow;
class InstrumentPage;
class PianoKeyLabel;
class PianoPage;
class PreferencesDialog;
class ReadingPage;
class ScopeBox;
class SettingsPanel;
class StringControls;
class TuningControls;

// The main window. It lays out the header readouts, the trace, the staff, the
// settings panel, the keyboard and the help view, and wires the panel's
// buttons to the analysis; the views draw themselves and the controller owns
// the analysis.
class Form1 : public QWidget {
    Q_OBJECT

public:
    // `filesDirectory` holds the settings file, read now and written on
    // close, and the spectrum export.
    Form1(Capture& capture, Messages& messages, std::filesystem::path filesDirectory, QWidget* parent = nullptr);
    ~Form1() override;

    AnalysisController& Controller() { return *controller_; }
    PanelSettings& Settings() { return settings_; }
    SettingsPanel& Panel() { return *panel_; }
    TuningControls& TuningPanel() { return *tuningControls_; }
    const Tuning& CurrentTuning() const { return tuning_; }
    ScopeBox& Scope() { return *scope_; }
    QtFrameTimer& Timer() { return timer_; }
    HelpView& Help() { return help_; }
    InstrumentPage& Instruments() { return *instrumentPage_; }
    StringControls& Strings() { return *stringControls_; }
    const StringDetector& StringReader() const { return strings_; }
    // The output "Écouter" plays on (main's, on the capture's path); none in
    // a window built without one.
    void SetTonePlayer(TonePlayer* player);
    // Where the additions' settings that are not changed while playing go.
    PreferencesDialog& Preferences() { return *preferences_; }
    // The gate, the hold and the in-tune tolerance, as the preferences set
    // them; every frame, the gauge and the pitch history read them here.
    const ReadingChoices& Reading() const { return reading_; }
    ReadingPage& ReadingPreferences() { return *readingPage_; }
    // "Courbe de hauteur" and its button on the panel.
    PitchHistoryWindow& History() { return *history_; }
    QPushButton* HistoryButton() const { return historyButton_; }
    PianoMode& Piano() { return *piano_; }
    PianoPage& PianoPreferences() { return *pianoPage_; }
    PianoKeyLabel* PianoReadout() const { return pianoReadout_; }

    QLabel* NoteReadout() const { return header_.NoteReadout(); }
    CentsGauge* Gauge() const { return header_.Gauge(); }
    StaffView* Staff() const { return staff_; }
    KeyboardView* Keyboard() const { return keyboard_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SaveSettingsFile();
    void ConnectSources();
    void BuildPreferences();
    void BuildHistory();
    void KeepHistorySettings();
    void BuildInstrument();

    Capture& capture_;
    Messages& messages_;
    const std::filesystem::path filesDirectory_;
    PanelSettings settings_;
    ReadingChoices reading_;
    SteadyClock clock_;

    // Children in stacking order, lowest first.
    Header header_;
    ScopeBox* scope_;
    StaffView* staff_;
    SettingsPanel* panel_;
    KeyboardView* keyboard_;
    HelpView help_;

    QtFrameTimer timer_;
    FullScreen* fullScreen_;
    // How notes are named; the tuning controls change it, every frame reads it.
    Tuning tuning_;
    TuningControls* tuningControls_ = nullptr;
    // Which string the readouts follow, with an instrument.
    StringDetector strings_;
    InstrumentPage* instrumentPage_ = nullptr;
    StringControls* stringControls_ = nullptr;
    PreferencesDialog* preferences_ = nullptr;
    ReadingPage* readingPage_ = nullptr;
    PitchHistoryWindow* history_ = nullptr;
    QPushButton* historyButton_ = nullptr;
    std::unique_ptr<QtNoteViews> noteViews_;
    std::unique_ptr<NotePresenter> notes_;
    // Between the frames and the notes: piano mode, off unless chosen.
    PianoKeyLabel* pianoReadout_ = nullptr;
    std::unique_ptr<PianoMode> piano_;
    PianoPage* pianoPage_ = nullptr;
    SpectrumFile spectrum_;
    std::unique_ptr<AnalysisController> controller_;
    bool centred_ = false;
    bool openHistory_ = false;
    bool openRead_ = false;
    bool historyShown_ = false;
};

} // namespace tonalux
