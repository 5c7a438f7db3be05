// How long a change of tone takes to reach the keyboard, through the real
// window (drawn offscreen) at the default settings:
//
//   build/bench/tonalux_tone_latency CHANGES pulse|portaudio [curve]
//
// With "curve", the pitch curve window is open and each change is timed to
// the curve's first repaint that draws a point within half a semitone of the
// new tone.
//
// A player of its own plays 442 Hz (LA 3) into the sound server, 20 ms
// ahead, then switches to 660 Hz (MI 4) and back, CHANGES times in all. Each
// change is timed to the frame that lights the new note's key from when its
// first sound is played, as the server tells the player's latency (the
// change as a listener would hear it), and, beside it, from the moment that
// sound is handed to the server, which adds the player's own queue alike to
// every figure.

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "capture/MakeCapture.h"
#include "control/SettingsPanel.h"
#include "notes/KeyboardView.h"
#include "window/Form1.h"
#include "window/PitchHistoryWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

struct PrintedMessages : tonalux::Messages {
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
};

// Plays a sine at whatever frequency is asked, in 5 ms pieces, and notes when
// the first piece of a new frequency went to the server.
class Player {
public:
    Player()
    {
        pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 1};
        pa_buffer_attr attributes{};
        attributes.maxlength = static_cast<std::uint32_t>(-1);
        attributes.tlength = kRate / 200 * 2;
        attributes.prebuf = static_cast<std::uint32_t>(-1);
        attributes.minreq = static_cast<std::uint32_t>(-1);
        attributes.fragsize = static_cast<std::uint32_t>(-1);
        int error = 0;
        stream_ = pa_simple_new(nullptr, "tonalux-tone-latency", PA_STREAM_PLAYBACK, nullptr, "tone", &spec, nullptr,
                                &attributes, &error);
        if (stream_)
            thread_ = std::thread([this] { Play(); });
    }

    ~Player()
    {
        quit_ = true;
        if (thread_.joinable())
            thread_.join();
        if (stream_)
            pa_simple_free(stream_);
    }

    bool Playing() const { return stream_ != nullptr; }

    // Switches to `frequency`; ChangedAt() then tells when its sound went to
    // the server, PlayedAt() when the server plays it.
    void Set(double frequency)
    {
        playedAt_ = kNotYet;
        changedAt_ = kNotYet;
        frequency_ = frequency;
    }

    Clock::time_point ChangedAt() const { return Clock::time_point(Clock::duration(changedAt_.load())); }
    Clock::time_point PlayedAt() const { return Clock::time_point(Clock::duration(playedAt_.load())); }
    bool Changed() const { return playedAt_.load() != kNotYet; }

private:
    static constexpr std::uint32_t kRate = 44100;
    static constexpr Clock::rep kNotYet = Clock::time_point::min().time_since_epoch().count();

    void Play()
    {
        std::vector<std::int16_t> piece(kRate / 1000);
        double phase = 0;
        double playing = 0;
        while (!quit_) {
            const double frequency = frequency_;
            for (auto& sample : piece) {
                sample = static_cast<std::int16_t>(16000 * std::sin(phase));
                phase = std::fmod(phase + 2 * std::numbers::pi * frequency / kRate, 2 * std::numbers::pi);
            }
            const bool changed = frequency != playing;
            if (changed) {
                playing = frequency;
                changedAt_ = Clock::now().time_since_epoch().count();
            }
            if (pa_simple_write(stream_, piece.data(), piece.size() * sizeof piece[0], nullptr) < 0)
                return;
            if (changed) {
                // The latency reaches the end of what was written: this
                // piece begins a piece's length before it.
                const pa_usec_t latency = pa_simple_get_latency(stream_, nullptr);
                const auto ahead = std::chrono::microseconds(static_cast<std::int64_t>(latency)) -
                                   std::chrono::microseconds(1'000'000 * piece.size() / kRate);
                playedAt_ = (Clock::now() + std::max(ahead, std::chrono::microseconds(0))).time_since_epoch().count();
            }
        }
    }

    pa_simple* stream_ = nullptr;
    std::thread thread_;
    std::atomic<bool> quit_{false};
    std::atomic<double> frequency_{442.0};
    std::atomic<Clock::rep> changedAt_{0};
    std::atomic<Clock::rep> playedAt_{0};
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int changes = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
    const bool portAudio = argc > 2 && std::strcmp(argv[2], "portaudio") == 0;
    const bool curve = argc > 3 && std::strcmp(argv[3], "curve") == 0;

    QTemporaryDir files;
    PrintedMessages messages;
    const std::unique_ptr<tonalux::Capture> capture =
        tonalux::MakeCapture(messages, portAudio ? tonalux::CapturePath::PortAudio : tonalux::CapturePath::SoundServer);
    Player player;
    if (!player.Playing())
        return 1;
    tonalux::Form1 form(*capture, messages, files.path().toStdString());
    form.show();
    // The curve's repaints, each noting whether the newest point it drew is
    // the tone now played.
    struct CurvePaints : QObject {
        const tonalux::PitchHistory* history = nullptr;
        double hz = 442.0;
        bool drawn = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && history->Size() > 0) {
                const tonalux::PitchPoint& p = history->At(history->Size() - 1);
                drawn = drawn || (p.Voiced() && std::abs(1200.0 * std::log2(p.frequency / hz)) < 50.0);
            }
            return QObject::eventFilter(watched, event);
        }
    } paints;
    if (curve) {
        form.HistoryButton()->click();
        paints.history = &form.History().History();
        form.History().findChild<QWidget*>("HistoryCurve")->installEventFilter(&paints);
    }
    form.Panel().AnalyseButton()->click();
    if (form.Controller().State() != tonalux::AnalysisState::Running)
        return 1;

    constexpr int kLa3 = 45;
    constexpr int kMi4 = 52;
    const auto lit = [&](int key) {
        if (curve)
            return paints.drawn;
        const tonalux::KeyColours& keys = form.Keyboard()->Colours();
        return keys.Current(key) != keys.SavedColour(key);
    };
    const auto runUntil = [&](auto done, int ms) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        return done();
    };
    if (!runUntil([&] { return lit(kLa3); }, 5000)) {
        std::fprintf(stderr, "LA 3 never lit\n");
        return 1;
    }

    std::vector<double> latencies;
    std::vector<double> handed;
    for (int change = 0; change < changes; ++change) {
        // Changes fall at every point of a frame's window.
        runUntil([] { return false; }, 400 + change * 37 % 125);
        const int key = change % 2 == 0 ? kMi4 : kLa3;
        paints.hz = key == kMi4 ? 660.0 : 442.0;
        paints.drawn = false;
        player.Set(key == kMi4 ? 660.0 : 442.0);
        if (!runUntil([&] { return player.Changed() && lit(key); }, 5000)) {
            std::fprintf(stderr, "change %d: the key never lit\n", change);
            return 1;
        }
        const auto now = Clock::now();
        latencies.push_back(std::chrono::duration<double, std::milli>(now - player.PlayedAt()).count());
        handed.push_back(std::chrono::duration<double, std::milli>(now - player.ChangedAt()).count());
    }
    form.Panel().StopButton()->click();

    std::sort(latencies.begin(), latencies.end());
    std::sort(handed.begin(), handed.end());
    double sum = 0;
    for (const double ms : latencies)
        sum += ms;
    std::printf("%s: tone change to %s over %d changes: median %.0f ms, mean %.0f ms, fastest %.0f ms, "
                "slowest %.0f ms; from its sound handed to the server: median %.0f ms\n",
                portAudio ? "PortAudio" : "sound server", curve ? "point drawn on the curve" : "lit key", changes,
                latencies[latencies.size() / 2], sum / static_cast<double>(latencies.size()), latencies.front(),
                latencies.back(), handed[handed.size() / 2]);
    return 0;
}
