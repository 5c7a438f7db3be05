/*
 * Keeps a string list and a toggle button in step with a string detector and a tone player that
 * answers from another thread. A press starts a patience timer and asks for a tone; the player's
 * events are queued to this thread, where Started ends the wait and Ended or Failed releases the
 * button. If the wait runs out, the timer's handler stops the player and releases the button
 * itself. Presses have an effect only after SetPlayer has been given a player.
 */
#include "window/StringControls.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "tuning/Instruments.h"
#include "tuning/NoteReading.h"
#include "window/InstrumentPage.h"
#include "window/PanelPlaces.h"

namespace tonalux {

StringControls::StringControls(StringDetector& strings, const Tuning& tuning, const NotePresenter& notes,
                               const InstrumentPage& page, Messages& messages, QWidget* panel)
    : QObject(panel), strings_(strings), tuning_(tuning), notes_(notes), page_(page), messages_(messages)
{
    auto* caption = new QLabel(tr("Corde"), panel);
    caption->setObjectName("StringCaption");
    caption->setGeometry(panel_places::kStringCaption);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    list_ = new QComboBox(panel);
    list_->setObjectName("StringList");
    list_->setGeometry(panel_places::kStringList);
    list_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    listen_ = new QPushButton(tr("Écouter"), panel);
    listen_->setObjectName("ListenButton");
    listen_->setGeometry(panel_places::kListenButton);
    listen_->setCheckable(true);
    listen_->setAutoDefault(false);
    patience_ = new QTimer(this);
    patience_->setSingleShot(true);
    patience_->setInterval(kStartPatienceMs);
    ShowInstrument();

    // `activated` comes only from the user's choice, so refilling the list in ShowInstrument
    // doesn't change the lock. Row 0 is "auto" and row k is string k.
    connect(list_, &QComboBox::activated, this, [this](int index) { strings_.Lock(index); });
    connect(listen_, &QPushButton::toggled, this, &StringControls::OnListen);
    // The flag is cleared first, so a Started that arrives late isn't measured as a start delay.
    connect(patience_, &QTimer::timeout, this, [this] {
        waitingStart_ = false;
        if (player_)
            player_->Stop();
        Unpress();
        messages_.ShowText({kToneContext,
                            kToneNoAnswerText,
                            {}});
    });
}

StringControls::~StringControls() { SetPlayer(nullptr); }

void StringControls::SetPlayer(TonePlayer* player)
{
    // The old player is stopped before it is let go, since the button could no longer stop its
    // tone.
    if (player_) {
        player_->Stop();
        player_->SetHandler({});
    }
    player_ = player;
    if (!player_)
        return;
    // Events come from the player's thread and are handled on this one. The
    // destructor takes the handler away before anything of this object goes,
    // and Qt drops the calls still queued for it.
    player_->SetHandler([this](ToneEvent event, const UserText& text) {
        // The text is captured by value: the queued call runs after the handler's own argument may
        // be gone.
        QMetaObject::invokeMethod(this, [this, event, text] { OnEvent(event, text); }, Qt::QueuedConnection);
    });
}

void StringControls::ShowInstrument()
{
    const Instrument& instrument = strings_.Current();
    list_->clear();
    list_->addItem(tr("auto"));
    for (int k = 0; k < instrument.Count; ++k)
        list_->addItem(QString::number(k + 1) + "  " +
                       QString::fromStdString(AnyNoteText(instrument.Strings[k].Note + tuning_.Transposition)));
    list_->setCurrentIndex(strings_.Locked());
    list_->setEnabled(instrument.Count > 0);
}

double StringControls::ListenFrequency() const
{
    if (strings_.Active()) {
        // Strings are numbered from 1 and 0 means none, in which case the last of the array is
        // taken: with six strings, number 6 reads Strings[5]. This relies on an active detector
        // having at least one string.
        const Instrument& instrument = strings_.Current();
        int number = strings_.Locked() > 0 ? strings_.Locked() : strings_.LastRead();
        if (number == 0)
            number = instrument.Count;
        return StringPitch(instrument.Strings[number - 1], tuning_);
    }
    const int written = notes_.LastShown();
    return written < 0 ? tuning_.Reference : WrittenNotePitch(written, tuning_);
}

void StringControls::OnListen(bool on)
{
    if (!player_) {
        Unpress();
        return;
    }
    if (!on) {
        waitingStart_ = false;
        patience_->stop();
        player_->Stop();
        return;
    }
    // The clock starts before Play so that the measured delay includes the call itself, and the
    // flag is set by then because Started counts only while it is true.
    clicked_.start();
    waitingStart_ = true;
    patience_->start();
    player_->Play(ListenFrequency(), page_.Kind());
}

void StringControls::OnEvent(ToneEvent event, const UserText& text)
{
    switch (event) {
    case ToneEvent::Started:
        // A Started that nobody waits for any more, after a second click or a timeout, leaves the
        // last measured delay as it was.
        if (waitingStart_) {
            waitingStart_ = false;
            patience_->stop();
            startDelayMs_ = static_cast<double>(clicked_.nsecsElapsed()) / 1e6;
        }
        break;
    case ToneEvent::Ended:
        waitingStart_ = false;
        patience_->stop();
        Unpress();
        break;
    case ToneEvent::Failed:
        waitingStart_ = false;
        patience_->stop();
        Unpress();
        messages_.ShowText(text);
        break;
    }
}

void StringControls::Unpress()
{
    // Unchecking would emit `toggled` and so run OnListen(false), which stops the player again.
    // The blocker limits this to the button's look.
    const QSignalBlocker quiet(listen_);
    listen_->setChecked(false);
}

} // namespace tonalux
