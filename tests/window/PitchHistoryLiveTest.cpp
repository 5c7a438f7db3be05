// "Courbe de hauteur" fed by the sound card: real tones and noise through the
// private PulseAudio server, during a run of the window's own frames.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "tests/capture/PulseServer.h"
#include "tests/capture/SoundCaptures.h"
#include "window/Form1.h"
#include "window/PitchHistoryWindow.h"

namespace tonalux {
namespace {

struct MessageLog : Messages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

class PitchHistoryLiveTest : public testing::TestWithParam<SoundCapture> {
protected:
    void SetUp() override { ASSERT_TRUE(UsePulseServer()) << "no test sound server"; }

    // Runs the window until the curve has `seconds` more of the track.
    double RunFor(double seconds)
    {
        const auto newest = [this] {
            const PitchHistory& h = form->History().History();
            return h.Size() ? h.At(h.Size() - 1).time : 0.0;
        };
        const double from = newest();
        QElapsedTimer clock;
        clock.start();
        while (newest() < from + seconds && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return newest();
    }

    // Voiced points between `from` and `to` seconds of the track, and their
    // median frequency.
    std::pair<std::size_t, double> Voiced(double from, double to) const
    {
        const PitchHistory& h = form->History().History();
        std::vector<double> hz;
        std::size_t all = 0;
        for (std::size_t i = h.FirstAtOrAfter(from); i < h.Size() && h.At(i).time < to; ++i, ++all)
            if (h.At(i).Voiced())
                hz.push_back(h.At(i).frequency);
        std::printf("%.2f to %.2f s: %zu points, %zu voiced\n", from, to, all, hz.size());
        if (hz.empty())
            return {0, 0.0};
        std::nth_element(hz.begin(), hz.begin() + static_cast<std::ptrdiff_t>(hz.size() / 2), hz.end());
        return {hz.size(), hz[hz.size() / 2]};
    }

    MessageLog messages;
    QTemporaryDir files;
    std::unique_ptr<Capture> capture = GetParam().make(messages, GetParam().startPatience);
    std::unique_ptr<Form1> form;
};

double MeanRow(const QImage& image, const QColor& colour)
{
    double sum = 0.0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 40) {
                sum += y;
                ++n;
            }
        }
    return n > 20 ? sum / n : -1.0;
}

// RE 3 (293.66 Hz), then LA 3 (440 Hz), then white noise: two curves, the
// LA's above the RE's, each at its pitch; the noise draws nothing.
TEST_P(PitchHistoryLiveTest, TwoTonesInTurnThenNoise)
{
    form = std::make_unique<Form1>(*capture, messages, files.path().toStdString());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->HistoryButton()->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form->History()));
    form->History().resize(900, 420);

    auto tone = std::make_unique<Tone>(293.66);
    ASSERT_TRUE(tone->Playing());
    QTest::mouseClick(form->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    ASSERT_EQ(form->Controller().State(), AnalysisState::Running);
    const double start = RunFor(0.5);
    const double reEnd = RunFor(2.0);
    tone = std::make_unique<Tone>(440.0);
    ASSERT_TRUE(tone->Playing());
    const double laStart = RunFor(0.5);
    const double laEnd = RunFor(2.0);
    const QImage shot = form->History().grab().toImage();
    tone = std::make_unique<Tone>(std::vector<std::string>{"whitenoise"}, std::string());
    ASSERT_TRUE(tone->Playing());
    const double noiseStart = RunFor(0.5);
    const double noiseEnd = RunFor(2.0);
    form->Controller().Stop();
    shot.save("/tmp/tonalux-curve-live.png");

    const auto [re, reHz] = Voiced(start, reEnd);
    const auto [la, laHz] = Voiced(laStart, laEnd);
    const auto [noise, noiseHz] = Voiced(noiseStart, noiseEnd);
    EXPECT_GT(re, 150u);
    EXPECT_GT(la, 150u);
    EXPECT_NEAR(1200.0 * std::log2(reHz / 293.66), 0.0, 5.0);
    EXPECT_NEAR(1200.0 * std::log2(laHz / 440.0), 0.0, 5.0);
    EXPECT_EQ(noise, 0u) << "noise at " << noiseHz << " Hz";
    // RE's blue and LA's yellow, the LA above.
    const double reRow = MeanRow(shot, QColor(0, 128, 255)), laRow = MeanRow(shot, QColor(255, 255, 0));
    ASSERT_GT(reRow, 0.0);
    ASSERT_GT(laRow, 0.0);
    EXPECT_LT(laRow, reRow);
    EXPECT_TRUE(messages.shown.empty());
}

// The window opened during a run: the run goes on without a message (a
// capture that records again for it does so quietly), the frames keep
// coming and the curve follows the tone.
TEST_P(PitchHistoryLiveTest, OpenedDuringARunFollowsTheTone)
{
    form = std::make_unique<Form1>(*capture, messages, files.path().toStdString());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto tone = std::make_unique<Tone>(440.0);
    ASSERT_TRUE(tone->Playing());
    QTest::mouseClick(form->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    ASSERT_EQ(form->Controller().State(), AnalysisState::Running);
    QTest::qWait(700);
    form->HistoryButton()->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form->History()));
    const long frames = form->Controller().FramesRun();
    const double start = RunFor(0.5);
    const double end = RunFor(1.5);
    EXPECT_EQ(form->Controller().State(), AnalysisState::Running);
    EXPECT_GT(form->Controller().FramesRun(), frames + 4) << "the frames stopped";
    const auto [voiced, hz] = Voiced(start, end);
    EXPECT_GT(voiced, 100u);
    EXPECT_NEAR(1200.0 * std::log2(hz / 440.0), 0.0, 5.0);
    form->Controller().Stop();
    EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Captures, PitchHistoryLiveTest, testing::ValuesIn(SoundCaptures()),
                         [](const auto& info) { return SoundCaptureName(info.param); });

} // namespace
} // namespace tonalux
