#pragma once

#include <QElapsedTimer>
#include <QObject>

#include "control/Messages.h"
#include "notes/NotePresenter.h"
#include "playback/TonePlayer.h"
#include "tuning/StringDetector.h"
#include "tuning/Tuning.h"

class QComboBox;
class QPushButton;
class QTimer;
class QWidget;

namespace tonalux {

class InstrumentPage;

// What is changed while playing, on the settings panel: the string the
// readouts keep ("auto" follows the string being tuned), and "Écouter",
// which plays the reference tone: the string's note (the one kept, else the
// last one read, else the lowest string), or in the chromatic reading the
// note last shown (LA 3 before any), at its pitch in the user's tuning. The
// tone plays until a second click or for its longest time; no call here
// waits on the sound output.
class StringControls : public QObject {
    Q_OBJECT

public:
    // A tone the output has not begun within this long is given up, with a
    // message: a frozen sound server never answers.
    static constexpr int kStartPatienceMs = 3000;

    StringControls(StringDetector& strings, const Tuning& tuning, const NotePresenter& notes,
                   const InstrumentPage& page, Messages& messages, QWidget* panel);
    ~StringControls() override;

    // The output the tone plays on; null for none (the button then does
    // nothing).
    void SetPlayer(TonePlayer* player);

    // Fills the string list from the detector's instrument, "auto" chosen.
    void ShowInstrument();

    // The frequency "Écouter" plays now.
    double ListenFrequency() const;

    // Milliseconds from the last click that asked for a tone to the output's
    // start of it; negative before any.
    double LastStartDelayMs() const { return startDelayMs_; }

    QComboBox* StringList() const { return list_; }
    QPushButton* ListenButton() const { return listen_; }

private:
    void OnListen(bool on);
    void OnEvent(ToneEvent event, const UserText& text);
    void Unpress();

    StringDetector& strings_;
    const Tuning& tuning_;
    const NotePresenter& notes_;
    const InstrumentPage& page_;
    Messages& messages_;
    TonePlayer* player_ = nullptr;
    QComboBox* list_ = nullptr;
    QPushButton* listen_ = nullptr;
    QTimer* patience_ = nullptr;
    QElapsedTimer clicked_;
    double startDelayMs_ = -1.0;
    bool waitingStart_ = false;
};

} // namespace tonalux
