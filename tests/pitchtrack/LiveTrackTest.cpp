#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "control/PanelSettings.h"
#include "pitchtrack/FileNotes.h"
#include "pitchtrack/LiveTrack.h"
#include "tests/pitchtrack/GeneratedNotes.h"

// The pitch track on the recording thread: its points, and when it asks for
// the window to be woken.

namespace tonalux {
namespace {

constexpr int kRate = 32768; // the panel's default
constexpr std::size_t kBlock = 1024; // 31 ms, as the capture hands it over

struct Fed {
    std::vector<bool> told;            // per block
    std::vector<std::vector<PitchPoint>> points; // taken after each block
};

Fed FeedInBlocks(LiveTrack& live, const std::vector<float>& sound)
{
    Fed fed;
    for (std::size_t at = 0; at + kBlock <= sound.size(); at += kBlock) {
        fed.told.push_back(live.Heard(sound.data() + at, kBlock, false));
        fed.points.emplace_back();
        PitchPoint point;
        bool lost = false;
        while (live.Take(point, nullptr, lost)) {
            EXPECT_FALSE(lost);
            fed.points.back().push_back(point);
        }
    }
    return fed;
}

// A steady note wakes the window every 100 ms of sound (every third or
// fourth block), not with each block; a step to another note wakes it with
// the block that brings the first point of the new note. The points are the
// dense track's, in order.
TEST(LiveTrack, TellsOnAChangeAtOnceAndOtherwiseTenTimesASecond)
{
    const auto sound = generated::Sing(kRate, 2.0, [](double t) { return t < 1.0 ? 440.0 : 660.0; });
    LiveTrack live;
    live.Start(PanelSettings{}, Tuning{}, false);
    const Fed fed = FeedInBlocks(live, sound);

    DenseTrack direct;
    StartDenseTrack(PanelSettings{}, Tuning{}, direct);
    struct : PointSink {
        std::vector<PitchPoint> points;
        void Point(const PitchPoint& p) override { points.push_back(p); }
    } sink;
    direct.Feed(sound.data(), sound.size() / kBlock * kBlock, false, sink);
    std::vector<PitchPoint> all;
    for (const auto& taken : fed.points)
        all.insert(all.end(), taken.begin(), taken.end());
    ASSERT_EQ(all.size(), sink.points.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].time, sink.points[i].time);
        EXPECT_EQ(all[i].frequency, sink.points[i].frequency);
    }

    // Over the steady second from 0.2 s to 0.95 s: about 7.5 tells.
    int steadyTells = 0, from = static_cast<int>(0.2 * kRate / kBlock), to = static_cast<int>(0.95 * kRate / kBlock);
    for (int b = from; b < to; ++b)
        steadyTells += fed.told[static_cast<std::size_t>(b)];
    EXPECT_GE(steadyTells, 6);
    EXPECT_LE(steadyTells, 9);
    // The block whose points first read the new note wakes the window.
    std::size_t first = fed.points.size();
    for (std::size_t b = 0; b < fed.points.size() && first == fed.points.size(); ++b)
        for (const PitchPoint& p : fed.points[b])
            if (p.Voiced() && std::abs(1200.0 * std::log2(p.frequency / 660.0)) < 50.0) {
                first = b;
                break;
            }
    ASSERT_LT(first, fed.points.size());
    EXPECT_TRUE(fed.told[first]) << "block " << first;
}

// A reader that falls behind loses the newest points, not the ones it has
// yet to read, and hears of it with the next point it takes.
TEST(LiveTrack, AReaderFallenBehindIsToldOfTheLoss)
{
    const auto sound = generated::Sing(kRate, 8.0, [](double) { return 440.0; });
    LiveTrack live;
    live.Start(PanelSettings{}, Tuning{}, true);
    live.Heard(sound.data(), sound.size(), false); // some 800 points, unread
    PitchPoint point, previous;
    std::array<std::uint8_t, DenseTrack::kSpectrumRows> column{};
    bool lost = false;
    std::size_t taken = 0;
    while (live.Take(point, &column, lost)) {
        EXPECT_FALSE(lost);
        EXPECT_TRUE(taken == 0 || point.time > previous.time);
        previous = point;
        ++taken;
    }
    EXPECT_EQ(taken, LiveTrack::kQueued);
    const auto more = generated::Sing(kRate, 0.1, [](double) { return 440.0; });
    live.Heard(more.data(), more.size(), false);
    ASSERT_TRUE(live.Take(point, &column, lost));
    EXPECT_TRUE(lost);
    EXPECT_GT(point.time, previous.time + 2.0);
    EXPECT_GT(column[100] + column[101] + column[150], 0) << "the point's spectrum column";
}

} // namespace
} // namespace tonalux
