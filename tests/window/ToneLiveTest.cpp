// Strings and the reference tone against the private PulseAudio server: a
// tone under the guitar's low string read by the whole window, and
// "Écouter" recorded from the server's own output.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "capture/MakeCapture.h"
#include "files/SettingsFile.h"
#include "playback/PortAudioPlayback.h"
#include "playback/PulsePlayback.h"
#include "tests/capture/PulseServer.h"
#include "window/Form1.h"
#include "window/InstrumentPage.h"
#include "window/StringControls.h"

namespace tonalux {
namespace {

constexpr int kRecordRate = 48000;

struct MessageLog : Messages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

// Everything the server's default output plays, as floats at kRecordRate,
// into a file, until destroyed.
class Recording {
public:
    explicit Recording(std::string path) : path_(std::move(path))
    {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        recorder_ = std::make_unique<Child>(
            std::vector<std::string>{"parec", "--device=tonalux_out.monitor", "--raw", "--format=float32le",
                                     "--rate=" + std::to_string(kRecordRate), "--channels=1", "--latency-msec=20"},
            fd);
        ::close(fd);
    }
    bool Started() const { return recorder_->Started(); }
    // Whether sound (above `level`) has reached the file since the last
    // call; reads only what is new.
    bool SoundSince(float level)
    {
        std::ifstream in(path_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(read_));
        float sample = 0.0f;
        bool heard = false;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
            read_ += sizeof sample;
            heard = heard || std::fabs(sample) > level;
        }
        return heard;
    }
    std::vector<float> Stop()
    {
        recorder_.reset();
        std::ifstream in(path_, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::copy_n(bytes.data(), samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
        return samples;
    }

private:
    std::string path_;
    std::unique_ptr<Child> recorder_;
    std::size_t read_ = 0;
};

// The frequency of the tone in `x`, near `nominal`: the phase of each tenth
// of a second against `nominal` (Hann-weighted), and how far it turns from one tenth to the
// next, over the middle of the stretch that holds sound (0.2 s kept off
// either end). The median of those turns: a hole that a busy machine leaves
// in the sound moves the phase of one tenth, not the tone's frequency. 0
// when there is too little sound.
double MeasuredHertz(const std::vector<float>& x, double nominal)
{
    std::size_t first = 0, last = x.size();
    while (first < x.size() && std::fabs(x[first]) < 0.01f)
        ++first;
    while (last > first && std::fabs(x[last - 1]) < 0.01f)
        --last;
    const std::size_t margin = kRecordRate / 5, block = kRecordRate / 10;
    if (last < first + 2 * margin + 5 * block)
        return 0.0;
    std::vector<double> phases;
    for (std::size_t start = first + margin; start + block <= last - margin; start += block) {
        std::complex<double> z = 0.0;
        // Hann-weighted, so the tone's mirror image at -nominal leaks
        // nothing into the phase.
        for (std::size_t n = start; n < start + block; ++n) {
            const double weight = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (n - start) / block);
            z += weight * x[n] * std::polar(1.0, -2.0 * std::numbers::pi * nominal * n / kRecordRate);
        }
        phases.push_back(std::arg(z));
    }
    std::vector<double> offsets;
    for (std::size_t k = 1; k < phases.size(); ++k) {
        double step = phases[k] - phases[k - 1];
        step -= 2.0 * std::numbers::pi * std::round(step / (2.0 * std::numbers::pi));
        offsets.push_back(step / (2.0 * std::numbers::pi) * kRecordRate / static_cast<double>(block));
    }
    std::nth_element(offsets.begin(), offsets.begin() + offsets.size() / 2, offsets.end());
    return nominal + offsets[offsets.size() / 2];
}

class ToneLiveTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UsePulseServer()) << "no test sound server"; }

    // `rate`: the first line, the sampling rate's position.
    void Open(const std::string& added, const char* rate = "15")
    {
        std::ofstream(files.path().toStdString() + "/" + kSettingsFileName, std::ios::binary)
            << rate << "\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n0\r\n" << added;
        capture = MakeCapture(messages, CapturePath::SoundServer);
        form = std::make_unique<Form1>(*capture, messages, files.path().toStdString());
        form->SetTonePlayer(player.get());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QString Text(const char* name) const { return form->findChild<QLabel*>(name)->text(); }
    QPushButton* Listen() const { return form->findChild<QPushButton*>("ListenButton"); }

    template <typename Done>
    bool WaitFor(Done done, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return done();
    }
    void Pause(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }

    // Plays "Écouter" for about 2.5 s, recording the output; the tone's
    // measured frequency and the start delay.
    struct Heard {
        double hertz = 0.0;
        double startMs = -1.0; // to the output's report that it started
        double heardMs = -1.0; // to the tone's first samples in the recording
        std::string inputs;
    };
    Heard ListenAndRecord()
    {
        Heard heard;
        Recording recording(files.path().toStdString() + "/out.raw");
        EXPECT_TRUE(recording.Started());
        Pause(300);
        recording.SoundSince(0.01f);
        const double before = form->Strings().LastStartDelayMs();
        QElapsedTimer clicked;
        clicked.start();
        Listen()->click();
        EXPECT_TRUE(Listen()->isChecked());
        // The recorder writes every 10 ms or so: the first write that holds
        // the tone bounds the delay from above.
        bool sounded = false;
        EXPECT_TRUE(WaitFor(
            [&] {
                sounded = sounded || recording.SoundSince(0.01f);
                return sounded;
            },
            5000));
        heard.heardMs = static_cast<double>(clicked.nsecsElapsed()) / 1e6;
        EXPECT_TRUE(WaitFor([&] { return form->Strings().LastStartDelayMs() != before; }, 5000)) << "no start";
        heard.startMs = form->Strings().LastStartDelayMs();
        heard.inputs = CommandOutput({"pactl", "list", "sink-inputs"});
        Pause(2500);
        Listen()->click();
        EXPECT_TRUE(WaitFor([&] { return !Listen()->isChecked(); }, 5000));
        Pause(200);
        heard.hertz = MeasuredHertz(recording.Stop(), form->Strings().ListenFrequency());
        return heard;
    }

    // "Écouter" with the settings `added` and string `lock` kept (or none),
    // recorded and measured against `hertz`.
    struct Case {
        const char* added;
        int lock;
        double hertz;
    };
    void ListenTo(const std::string& added, int lock, double hertz);

    MessageLog messages;
    QTemporaryDir files;
    std::unique_ptr<TonePlayer> player = std::make_unique<PulsePlayback>();
    std::unique_ptr<Capture> capture;
    std::unique_ptr<Form1> form;
};

// A tone 140 c under the guitar's low MI (82.41 Hz): string 6, MI 1, and
// "-140 c" on the cents readout, while the note readout shows what sounds.
// At 8192 Hz a window's bins are 2 Hz apart, fine enough for the cent at
// 76 Hz.
TEST_F(ToneLiveTest, AToneUnderTheLowStringShowsString6AndMinus140Cents)
{
    Tone tone(82.4069 * std::exp2(-140.0 / 1200.0));
    ASSERT_TRUE(tone.Playing());
    Open("instrument=guitare\r\n", "13");
    QTest::mouseClick(form->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    std::vector<QString> strings, cents, notes;
    long seen = 3;
    QElapsedTimer clock;
    clock.start();
    while (cents.size() < 9 && clock.elapsed() < 15000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (form->Controller().FramesRun() <= seen)
            continue;
        seen = form->Controller().FramesRun();
        strings.push_back(Text("StringReadout"));
        cents.push_back(Text("CentsReadout"));
        notes.push_back(Text("Label10"));
    }
    form->Controller().Stop();
    ASSERT_EQ(cents.size(), 9u) << "frames did not come";
    // Judged by the middle reading, as the chromatic live case is: the
    // peak estimate may be a cent off.
    std::vector<int> values;
    for (std::size_t k = 0; k < cents.size(); ++k) {
        std::printf("reading %zu: \"%s\" \"%s\" \"%s\"\n", k + 1, notes[k].toUtf8().constData(),
                    QString(strings[k]).replace('\n', " / ").toUtf8().constData(), cents[k].toUtf8().constData());
        EXPECT_TRUE(cents[k].startsWith('-') && cents[k].endsWith(" c")) << cents[k].toStdString();
        values.push_back(cents[k].chopped(2).toInt());
    }
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const int middle = sorted[sorted.size() / 2];
    EXPECT_NEAR(middle, -140, 1);
    const auto at = std::find(values.begin(), values.end(), middle) - values.begin();
    EXPECT_EQ(strings[at], "corde 6\nMI  1");
    EXPECT_EQ(notes[at], "MIb  1") << "the sounding note";
    EXPECT_TRUE(messages.shown.empty());
}

// "Écouter" on the guitar's string 6, on its string 1 at LA = 442, on LA 3 in
// the chromatic reading at 442, and a plucked SOL 2 of the violin: each
// recorded from the server's output within 0.05 c of the pitch asked, on a
// stream the server lists as Tonalux's.
TEST_F(ToneLiveTest, ReferenceToneRecordedWithinFiveHundredthsOfACent)
{
    const Case cases[] = {
        {"instrument=guitare\r\n", 6, 82.4069},
        {"instrument=guitare\r\ndiapason=442.0\r\n", 1, 442.0 * std::exp2(-5.0 / 12.0)},
        {"diapason=442.0\r\n", 0, 442.0},
        {"instrument=violon\r\nson_reference=pince\r\n", 4, 195.9977},
        {"instrument=violon\r\ntemperament=mesotonique\r\n", 2, 440.0},
    };
    for (const Case& c : cases)
        ListenTo(c.added, c.lock, c.hertz);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();
}

// The PortAudio output, for the program that records through PortAudio: here
// ALSA's default device, which the test server plays.
TEST_F(ToneLiveTest, PortAudioReferenceToneRecordedWithinFiveHundredthsOfACent)
{
    player = std::make_unique<PortAudioPlayback>();
    ListenTo("instrument=guitare\r\n", 6, 82.4069);
    ListenTo("diapason=442.0\r\n", 0, 442.0);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();
}

void ToneLiveTest::ListenTo(const std::string& added, int lock, double hertz)
{
    {
        const Case c{added.c_str(), lock, hertz};
        SCOPED_TRACE(c.added);
        Open(c.added);
        if (c.lock > 0) {
            auto* list = form->findChild<QComboBox*>("StringList");
            list->setCurrentIndex(c.lock);
            emit list->activated(c.lock);
        }
        EXPECT_NEAR(form->Strings().ListenFrequency(), c.hertz, 1e-3);
        const Heard heard = ListenAndRecord();
        const double error = 1200.0 * std::log2(heard.hertz / form->Strings().ListenFrequency());
        std::printf("tone %.4f Hz: measured %.5f Hz, error %+.4f c, started %.1f ms and heard %.1f ms after the "
                    "click\n",
                    form->Strings().ListenFrequency(), heard.hertz, error, heard.startMs, heard.heardMs);
        EXPECT_NEAR(error, 0.0, 0.05);
        EXPECT_GE(heard.startMs, 0.0);
        // The sound server's own stream is named for the program; PortAudio's
        // goes through ALSA, which names it as it does any.
        if (dynamic_cast<PulsePlayback*>(player.get())) {
            EXPECT_NE(heard.inputs.find("media.name = \"Tonalux\""), std::string::npos) << heard.inputs;
            EXPECT_NE(heard.inputs.find("application.icon_name = \"arpa.home.tonalux.Tonalux\""), std::string::npos);
        }
        form.reset();
        capture.reset();
    }
}

// The tone ends by itself after its longest time.
TEST_F(ToneLiveTest, TheToneStopsAfterTenSeconds)
{
    Open("");
    QElapsedTimer clock;
    clock.start();
    Listen()->click();
    // Its ten seconds are samples played, so never shorter; a busy machine
    // may tell the end late.
    ASSERT_TRUE(WaitFor([&] { return !Listen()->isChecked(); }, 25000));
    EXPECT_GE(clock.elapsed(), 9900);
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_TRUE(messages.shown.empty());
}

// A frozen server never answers: the click returns at once, the window goes
// on, and after the patience one message lets the button go; once the server
// is back the next click plays.
TEST_F(ToneLiveTest, AFrozenServerHoldsNothingAndGivesOneMessage)
{
    Open("instrument=guitare\r\n");
    {
        FrozenServer frozen;
        ASSERT_TRUE(frozen.Frozen());
        QElapsedTimer clock;
        clock.start();
        Listen()->click();
        // Far under the patience: a click that waited on the server would
        // hold it all.
        EXPECT_LT(clock.elapsed(), StringControls::kStartPatienceMs / 2) << "the click waited on the server";
        EXPECT_TRUE(Listen()->isChecked());
        int turns = 0;
        ASSERT_TRUE(WaitFor(
            [&] {
                ++turns;
                return !Listen()->isChecked();
            },
            StringControls::kStartPatienceMs + 3000));
        EXPECT_GE(clock.elapsed(), StringControls::kStartPatienceMs / 2) << "given up before its patience";
        EXPECT_GT(turns, 50) << "the window's events went on";
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0], "La sortie du son ne répond pas : la note de référence ne peut pas être jouée.");
    }
    Pause(500);
    EXPECT_EQ(messages.shown.size(), 1u) << "nothing more once the server is back";
    const Heard heard = ListenAndRecord();
    EXPECT_NEAR(1200.0 * std::log2(heard.hertz / 82.4069), 0.0, 0.05);
    EXPECT_EQ(messages.shown.size(), 1u);
}

// A server that is gone: one message, the button let go, the window goes on;
// and a second click says it once more, nothing else.
TEST_F(ToneLiveTest, AServerThatIsGoneGivesOneMessage)
{
    Open("instrument=guitare\r\n");
    KillServer();
    Listen()->click();
    ASSERT_TRUE(WaitFor([&] { return !Listen()->isChecked(); }, 5000));
    Pause(500);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].rfind("Le serveur de son ne répond pas : la note de référence ne peut pas être jouée",
                                      0),
              0u)
        << messages.shown[0];
    Listen()->click();
    ASSERT_TRUE(WaitFor([&] { return !Listen()->isChecked(); }, 5000));
    Pause(500);
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(form->isVisible());
    form.reset();
    capture.reset();
    ASSERT_TRUE(RunServerScript("start"));
}

} // namespace
} // namespace tonalux
