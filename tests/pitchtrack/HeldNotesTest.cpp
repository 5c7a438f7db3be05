#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "pitchtrack/DenseTrack.h"
#include "pitchtrack/HeldNotes.h"
#include "tests/pitchtrack/GeneratedNotes.h"

namespace tonalux {
namespace {

struct Notes : HeldNoteSink {
    void Note(const HeldNote& note) override { notes.push_back(note); }
    std::vector<HeldNote> notes;
};

// The dense track and the segmenter together, as the window and the file
// analysis run them.
struct Chain : PointSink {
    Chain(int rate, const Tuning& tuning = {})
    {
        track.Start(rate, generated::NoteHz(0), 32.0, 8192.0);
        segmenter.Start(track.PointRate(), tuning, track.Window() / 2.0 / rate);
    }
    void Point(const PitchPoint& point) override { segmenter.Add(point, sink); }
    std::vector<HeldNote> Run(const std::vector<float>& sound)
    {
        for (std::size_t at = 0; at < sound.size(); at += 512)
            track.Feed(sound.data() + at, std::min<std::size_t>(512, sound.size() - at), false, *this);
        segmenter.Finish(sink);
        return sink.notes;
    }
    DenseTrack track;
    HeldNoteSegmenter segmenter;
    Notes sink;
};

struct HeldCase {
    int note;
    double cents;
    double rate;   // vibrato Hz, 0 for a steady note
    double extent; // cents
    int sampleRate;
};

// Generated notes of known deviation and vibrato, with harmonics and a little
// noise: one note each, its figures within 2 c, 0.3 Hz and 3 c or 15 %.
TEST(HeldNotes, FiguresOfGeneratedNotes)
{
    const HeldCase cases[] = {
        {45, 0.0, 0.0, 0.0, 32768},   {33, -12.0, 0.0, 0.0, 32768},  {57, 23.0, 0.0, 0.0, 8192},
        {12, 8.0, 0.0, 0.0, 32768},   {45, 0.0, 4.0, 10.0, 32768},   {40, 5.0, 5.0, 20.0, 32768},
        {52, -10.0, 6.0, 30.0, 32768}, {28, 0.0, 7.0, 40.0, 32768},  {60, 15.0, 8.0, 50.0, 32768},
        {48, -5.0, 5.5, 25.0, 16384}, {36, 0.0, 6.5, 35.0, 4096},    {69, 3.0, 4.5, 15.0, 32768},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "note " << c.note << " " << c.cents << " c, vibrato " << c.rate
                                        << " Hz " << c.extent << " c at " << c.sampleRate);
        Chain chain(c.sampleRate);
        const auto sound = generated::Sing(c.sampleRate, 2.0, generated::Held(c.note, c.cents, c.rate, c.extent));
        const auto notes = chain.Run(sound);
        ASSERT_EQ(notes.size(), 1u);
        const HeldNote& n = notes.front();
        EXPECT_EQ(n.note, c.note);
        EXPECT_NEAR(n.cents, c.cents, 2.0);
        EXPECT_GT(n.duration, 1.5);
        EXPECT_LT(n.start, 0.3);
        if (c.rate == 0.0) {
            EXPECT_FALSE(n.vibrato) << n.vibratoRate << " Hz " << n.vibratoExtent << " c";
        } else {
            ASSERT_TRUE(n.vibrato);
            EXPECT_NEAR(n.vibratoRate, c.rate, 0.3);
            EXPECT_NEAR(n.vibratoExtent, c.extent, std::max(3.0, 0.15 * c.extent));
        }
    }
}

// Three notes joined by glides are three notes; the glides are none.
TEST(HeldNotes, PhraseWithGlidesIsThreeNotes)
{
    // DO 3 (39), MI 3 (43), SOL 3 (46), each 0.6 s, with 0.15 s glides between
    // and a 6 Hz vibrato of 25 c throughout.
    const auto path = [](double t) {
        const double notes[] = {39, 43, 46};
        const double vibrato = 25.0 * std::sin(2.0 * std::numbers::pi * 6.0 * t);
        const double period = 0.75;
        const int i = std::min(2, static_cast<int>(t / period));
        const double into = t - i * period;
        double place = notes[i];
        if (into > 0.6 && i < 2)
            place += (notes[i + 1] - notes[i]) * (into - 0.6) / 0.15;
        return 440.0 * std::exp2((place - 45.0) / 12.0 + vibrato / 1200.0);
    };
    for (const int rate : {8192, 32768}) {
        SCOPED_TRACE(rate);
        Chain chain(rate);
        const auto notes = chain.Run(generated::Sing(rate, 2.1, path));
        ASSERT_EQ(notes.size(), 3u);
        EXPECT_EQ(notes[0].note, 39);
        EXPECT_EQ(notes[1].note, 43);
        EXPECT_EQ(notes[2].note, 46);
        EXPECT_LT(notes[0].start + notes[0].duration, notes[1].start);
        for (const HeldNote& n : notes)
            EXPECT_NEAR(n.cents, 0.0, 4.0);
    }
}

// A slip of 40 ms to another note and a dropout of 30 ms stay inside the note;
// a silence of 200 ms splits it in two.
TEST(HeldNotes, SlipsAndDropoutsStayInsideGapsSplit)
{
    const auto slip = [](double t) { return t > 0.8 && t < 0.84 ? generated::NoteHz(47) : generated::NoteHz(45); };
    const auto dropout = [](double t) { return t > 0.8 && t < 0.83 ? 0.0 : generated::NoteHz(45); };
    const auto silence = [](double t) { return t > 0.8 && t < 1.0 ? 0.0 : generated::NoteHz(45); };
    {
        Chain chain(32768);
        EXPECT_EQ(chain.Run(generated::Sing(32768, 1.6, slip)).size(), 1u);
    }
    {
        Chain chain(32768);
        generated::Voice clean;
        clean.noise = 0.0;
        EXPECT_EQ(chain.Run(generated::Sing(32768, 1.6, dropout, clean)).size(), 1u);
    }
    {
        Chain chain(32768);
        generated::Voice clean;
        clean.noise = 0.0;
        const auto notes = chain.Run(generated::Sing(32768, 1.6, silence, clean));
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_LT(notes[0].start + notes[0].duration, 0.83);
        EXPECT_GT(notes[1].start, 0.97);
    }
}

// Silence and noise hold no note; a note too short to settle is none.
TEST(HeldNotes, SilenceNoiseAndShortSoundsHoldNone)
{
    std::mt19937 random(3);
    std::normal_distribution<float> normal(0.0f, 0.2f);
    std::vector<float> noise(3 * 32768);
    for (float& v : noise)
        v = normal(random);
    Chain a(32768), b(32768), c(32768);
    EXPECT_TRUE(a.Run(noise).empty());
    EXPECT_TRUE(b.Run(std::vector<float>(3 * 32768, 0.0f)).empty());
    auto blip = generated::Sing(32768, 0.12, [](double) { return 440.0; });
    blip.resize(32768, 0.0f);
    EXPECT_TRUE(c.Run(blip).empty());
}

// The note is named in the user's tuning: at LA = 415 Hz a 415 Hz tone is
// LA 3 at 0 c; transposed for a B flat instrument it is written a tone higher.
TEST(HeldNotes, NamedInTheUsersTuning)
{
    Tuning baroque;
    baroque.Reference = 415.0;
    Chain low(32768, baroque);
    auto notes = low.Run(generated::Sing(32768, 1.0, [](double) { return 415.0; }));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].note, 45);
    EXPECT_NEAR(notes[0].cents, 0.0, 1.0);

    Tuning clarinet;
    clarinet.Transposition = 2;
    Chain written(32768, clarinet);
    notes = written.Run(generated::Sing(32768, 1.0, [](double) { return 440.0; }));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].note, 47);
}

// The note in progress is there while it is held, and its figures grow.
TEST(HeldNotes, CurrentNoteWhileHeld)
{
    Chain chain(32768);
    const auto sound = generated::Sing(32768, 1.5, generated::Held(45, 10.0, 5.0, 30.0));
    HeldNote now;
    EXPECT_FALSE(chain.segmenter.Current(now));
    chain.track.Feed(sound.data(), sound.size(), false, chain);
    ASSERT_TRUE(chain.segmenter.Current(now));
    EXPECT_EQ(now.note, 45);
    EXPECT_GT(now.duration, 1.0);
    EXPECT_NEAR(now.cents, 10.0, 2.0);
    EXPECT_TRUE(now.vibrato);
    EXPECT_TRUE(chain.sink.notes.empty());
}

} // namespace
} // namespace tonalux
