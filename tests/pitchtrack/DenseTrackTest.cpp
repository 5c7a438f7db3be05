#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "pitchtrack/DenseTrack.h"
#include "tests/pitchtrack/GeneratedNotes.h"

namespace tonalux {
namespace {

struct Collect : PointSink {
    void Point(const PitchPoint& point) override { points.push_back(point); }
    std::vector<PitchPoint> points;
    int Voiced() const
    {
        int n = 0;
        for (const PitchPoint& p : points)
            n += p.Voiced();
        return n;
    }
};

// Feeds `sound` in pieces of `piece` samples, as a capture's stream arrives.
Collect Track(DenseTrack& track, const std::vector<float>& sound, std::size_t piece = 1000)
{
    Collect sink;
    for (std::size_t at = 0; at < sound.size(); at += piece)
        track.Feed(sound.data() + at, std::min(piece, sound.size() - at), false, sink);
    return sink;
}

// At every rate the program records at, with the band's lowest note at the
// default band: at least 100 points a second, a window that holds two periods
// of the lowest note (32.7 Hz), and each point of a held tone on its pitch.
TEST(DenseTrack, PointRateAndPitchAtEveryRate)
{
    for (const int rate : {4096, 8192, 16384, 32768}) {
        SCOPED_TRACE(rate);
        DenseTrack track;
        track.Start(rate, generated::NoteHz(0), 32.0, 8192.0);
        EXPECT_GE(track.PointRate(), 100.0);
        EXPECT_LE(track.Hop(), rate / 100);
        EXPECT_GE(FundamentalEstimator::LongestPeriod(track.Window()), rate / generated::NoteHz(0));
        EXPECT_LE(track.LowestSearched(), generated::NoteHz(0));

        const double hz = 261.63;
        const auto sound = generated::Sing(rate, 2.0, [&](double) { return hz; });
        const Collect sink = Track(track, sound);
        // One point a hop of the two seconds, the first at the first hop
        // (less the delay of the half-rate track's filter, under a ms).
        EXPECT_EQ(sink.points.size(), sound.size() / static_cast<std::size_t>(track.Hop()));
        EXPECT_NEAR(sink.points.front().time, static_cast<double>(track.Hop() - track.Window() / 2) / rate,
                    rate >= DenseTrack::kHalvedFrom ? 1e-3 : 1e-12);
        int voiced = 0;
        for (const PitchPoint& p : sink.points) {
            if (p.time < static_cast<double>(track.Window() / 2) / rate) {
                EXPECT_FALSE(p.Voiced()) << "a point before the first full window, at " << p.time;
                continue;
            }
            ASSERT_TRUE(p.Voiced()) << p.time;
            EXPECT_NEAR(1200.0 * std::log2(p.frequency / hz), 0.0, 2.0) << p.time;
            EXPECT_GT(p.confidence, 0.9f);
            EXPECT_NEAR(p.level, 20.0 * std::log10(0.5 / 1.6 * std::sqrt(0.5 * (1 + 0.25 + 1.0 / 9 + 1.0 / 16 + 1.0 / 25 + 1.0 / 36))), 0.5);
            ++voiced;
        }
        EXPECT_GT(voiced, 150);
    }
}

// A step from one note to another, up and down and at every place of a
// hop, is read about half a window after it, by the point whose time is the
// step's: a track that answered for the oldest sound of its window would
// take a whole window, and date the change half a window late.
TEST(DenseTrack, AChangeOfToneShowsHalfAWindowAfterIt)
{
    for (const int rate : {8192, 32768}) {
        for (const auto& step : {std::pair{440.0, 660.0}, std::pair{660.0, 440.0}, std::pair{196.0, 392.0}}) {
            const double from = step.first, to = step.second;
            for (const double offset : {0.0, 0.3, 0.7}) {
                SCOPED_TRACE(testing::Message() << rate << " Hz, " << from << " to " << to << ", " << offset);
                DenseTrack track;
                track.Start(rate, generated::NoteHz(0), 32.0, 8192.0);
                const double change = 0.5 + offset * track.Hop() / rate;
                const auto sound = generated::Sing(rate, 1.0, [&](double t) { return t < change ? from : to; });
                const Collect sink = Track(track, sound, 64);
                const double half = static_cast<double>(track.Window() / 2) / rate;
                const double hop = static_cast<double>(track.Hop()) / rate;
                const PitchPoint* first = nullptr;
                for (const PitchPoint& p : sink.points)
                    if (p.time > change - 2 * hop && p.Voiced() && std::abs(1200.0 * std::log2(p.frequency / to)) < 50.0) {
                        first = &p;
                        break;
                    }
                ASSERT_NE(first, nullptr);
                // Given when the sound reached the window's end.
                const double given = first->time + half;
                EXPECT_LE(given - change, half + hop + 0.003);
                EXPECT_NEAR(first->time, change, hop + 0.003);
            }
        }
    }
}

// The pieces the sound arrives in do not change the points, at the rate
// read as given and at the one read at half the rate.
TEST(DenseTrack, PiecesDoNotMatter)
{
    for (const int rate : {16384, 32768}) {
        SCOPED_TRACE(rate);
        const auto sound = generated::Sing(rate, 0.7, generated::Held(50, 10.0, 6.0, 30.0));
        DenseTrack a, b;
        a.Start(rate, 32.7, 32.0, 8192.0);
        b.Start(rate, 32.7, 32.0, 8192.0);
        const Collect one = Track(a, sound, sound.size());
        const Collect many = Track(b, sound, 37);
        ASSERT_EQ(one.points.size(), many.points.size());
        for (std::size_t i = 0; i < one.points.size(); ++i) {
            EXPECT_EQ(one.points[i].frequency, many.points[i].frequency);
            EXPECT_EQ(one.points[i].time, many.points[i].time);
        }
    }
}

// Read at half the rate, the top of the keyboard keeps its pitch, and a
// tone above half that rate does not fold back onto a note: the filter
// takes it out, where it would show 32768/2 - 12000 = 4384 Hz.
TEST(DenseTrack, HalfRateKeepsTheTopNotesAndFoldsNothingBack)
{
    const int rate = 32768;
    for (const double hz : {3520.0, 3951.07, 6000.0}) {
        SCOPED_TRACE(hz);
        DenseTrack track;
        track.Start(rate, 32.7, 32.0, 8192.0);
        generated::Voice pure;
        pure.harmonics = 1;
        const Collect sink = Track(track, generated::Sing(rate, 0.5, [&](double) { return hz; }, pure));
        ASSERT_GT(sink.Voiced(), 30);
        for (const PitchPoint& p : sink.points) {
            if (p.Voiced()) {
                EXPECT_NEAR(1200.0 * std::log2(p.frequency / hz), 0.0, 2.0) << p.time;
            }
        }
    }
    DenseTrack track;
    track.Start(rate, 32.7, 32.0, 16384.0);
    generated::Voice pure;
    pure.harmonics = 1;
    const Collect sink = Track(track, generated::Sing(rate, 0.5, [](double) { return 12000.0; }, pure));
    for (const PitchPoint& p : sink.points) {
        if (p.Voiced()) {
            EXPECT_GT(std::abs(1200.0 * std::log2(p.frequency / 4384.0)), 100.0) << p.time;
        }
    }
}

// Silence, noise and samples that are not numbers give gaps only; a gap in the
// stream starts the window afresh.
TEST(DenseTrack, SilenceNoiseAndBadSamplesGiveGaps)
{
    std::mt19937 random(7);
    std::normal_distribution<float> normal(0.0f, 0.2f);
    std::vector<float> noise(32768), silence(32768, 0.0f), nan(32768, std::numeric_limits<float>::quiet_NaN());
    for (float& v : noise)
        v = normal(random);
    for (const auto* sound : {&noise, &silence, &nan}) {
        DenseTrack track;
        track.Start(32768, 32.7, 32.0, 8192.0);
        const Collect sink = Track(track, *sound);
        EXPECT_GT(sink.points.size(), 90u);
        EXPECT_EQ(sink.Voiced(), 0);
    }

    DenseTrack track;
    track.Start(8192, 32.7, 32.0, 4096.0);
    const auto tone = generated::Sing(8192, 0.5, [](double) { return 440.0; });
    Collect sink = Track(track, tone);
    ASSERT_TRUE(sink.points.back().Voiced());
    sink.points.clear();
    track.Feed(tone.data(), static_cast<std::size_t>(track.Window() - 1), true, sink);
    EXPECT_EQ(sink.Voiced(), 0) << "a window that holds sound from before the gap";
    track.Feed(tone.data(), static_cast<std::size_t>(track.Hop()), false, sink);
    EXPECT_TRUE(sink.points.back().Voiced());
}

// A quiet sound keeps its pitch: each window is read at its own scale.
TEST(DenseTrack, QuietToneKeepsItsPrecision)
{
    generated::Voice quiet;
    quiet.amplitude = 0.01; // about -45 dB
    quiet.noise = 0.0;
    const auto sound = generated::Sing(32768, 1.0, [](double) { return 196.0; }, quiet);
    DenseTrack track;
    track.Start(32768, 32.7, 32.0, 8192.0);
    const Collect sink = Track(track, sound);
    ASSERT_GT(sink.Voiced(), 80);
    for (const PitchPoint& p : sink.points) {
        if (p.Voiced()) {
            EXPECT_NEAR(1200.0 * std::log2(p.frequency / 196.0), 0.0, 1.0);
        }
    }
}

// The spectrum column lights the rows of the partials and leaves the rest dark.
TEST(DenseTrack, SpectrumColumnShowsThePartials)
{
    DenseTrack track;
    track.Start(32768, 32.7, 32.0, 8192.0);
    track.SetSpectrum(true);
    const auto sound = generated::Sing(32768, 0.3, [](double) { return 440.0; });
    Track(track, sound);
    const auto& column = track.SpectrumColumn();
    const auto row = [](double hz) {
        return static_cast<int>(std::lround(12.0 * DenseTrack::kRowsPerNote * std::log2(hz / DenseTrack::kSpectrumBottom)));
    };
    EXPECT_GT(column[static_cast<std::size_t>(row(440.0))], 180);
    EXPECT_GT(column[static_cast<std::size_t>(row(880.0))], 150);
    EXPECT_LT(column[static_cast<std::size_t>(row(311.0))], column[static_cast<std::size_t>(row(440.0))] - 60);
}

} // namespace
} // namespace tonalux
