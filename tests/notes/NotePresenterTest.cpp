#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "notes/KeyColours.h"
#include "notes/NotePresenter.h"
#include "tuning/Instruments.h"

namespace tonalux {
namespace {

std::string Rgb(Colour c)
{
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

// Logs every view operation of a frame; the keys are a real KeyColours, so
// the restore, remember and paint sequence is checked on what keys show.
struct Views : NoteViews {
    std::vector<std::string> log;
    KeyColours keys;
    std::string text = "---";
    std::string deviation = "never set";
    int deviationsSet = 0;
    std::optional<double> gauge;
    Colour gaugeColour = colours::Black;
    int gaugesSet = 0;
    bool headVisible = false;
    bool fullScreenActive = false;
    Colour fullScreen = colours::Black;
    std::string string = "never set"; // "6 MI  1", or "" while hidden

    void ShowString(int number, std::string_view note) override { string = std::to_string(number) + " " + std::string(note); }
    void HideString() override { string.clear(); }

    void SetNoteText(std::string_view t) override
    {
        text = t;
        log.push_back("text " + text);
    }
    // Kept out of the log: the frame's order is the note readout's.
    void SetDeviationText(std::string_view t) override
    {
        deviation = t;
        ++deviationsSet;
    }
    // The gauge, out of the log too: its deviation, or none while hidden.
    void ShowGauge(double cents, Colour c) override
    {
        gauge = cents;
        gaugeColour = c;
        ++gaugesSet;
    }
    void HideGauge() override
    {
        gauge.reset();
        ++gaugesSet;
    }
    void ShowNoteHead(int octave, int step, std::string_view accidental) override
    {
        headVisible = true;
        log.push_back("head " + std::to_string(octave) + " " + std::to_string(step) + " " + std::string(accidental));
    }
    void SetNoteHeadColour(Colour c) override { log.push_back("headColour " + Rgb(c)); }
    void HideNoteHead() override
    {
        headVisible = false;
        log.push_back("hide");
    }
    void RestoreKey(int k) override
    {
        keys.RestoreKey(k);
        log.push_back("restore " + std::to_string(k));
    }
    void RememberKey(int k) override
    {
        keys.RememberKey(k);
        log.push_back("remember " + std::to_string(k));
    }
    void PaintKey(int k, Colour c) override
    {
        keys.PaintKey(k, c);
        log.push_back("paint " + std::to_string(k) + " " + Rgb(c));
    }
    bool FullScreenActive() const override { return fullScreenActive; }
    void SetFullScreenColour(Colour c) override
    {
        fullScreen = c;
        log.push_back("fullScreen " + Rgb(c));
    }
};

constexpr Colour Yellow{255, 255, 0};
constexpr Colour YellowGreen{128, 255, 0};
using Log = std::vector<std::string>;

class NotePresenterTest : public ::testing::Test {
protected:
    // One frame; returns what it did.
    Log Frame(double f)
    {
        views.log.clear();
        presenter.ShowNote(f);
        return views.log;
    }

    PanelSettings panel;
    Views views;
    NotePresenter presenter{panel, views};
};

TEST_F(NotePresenterTest, ANoteFrameRunsItsStepsInOrder)
{
    views.fullScreenActive = true;
    EXPECT_EQ(Frame(440.0), (Log{"restore 0", "text LA  3", "head 3 5 ", "remember 45", "headColour 255,255,0",
                                 "paint 45 255,255,0", "fullScreen 255,255,0"}));
    EXPECT_EQ(Frame(277.18), (Log{"restore 45", "text DO#  3", "head 3 0 #", "remember 37", "headColour 0,255,255",
                                  "paint 37 0,255,255", "fullScreen 0,255,255"}));
    EXPECT_EQ(presenter.PrevNote(), 37);
}

TEST_F(NotePresenterTest, AFrameWithoutANoteShowsDashesAndBlacksTheFullScreen)
{
    // The very first frame restores key 0 although nothing was lit.
    EXPECT_EQ(Frame(0.0), (Log{"restore 0", "text ---", "hide"}));
    EXPECT_EQ(views.keys.Current(0), colours::White);

    Frame(440.0);
    views.fullScreenActive = true;
    EXPECT_EQ(Frame(4200.0), (Log{"restore 45", "text ---", "hide", "fullScreen 0,0,0"}));
}

// No estimate yet, a zero or negative correction, or worse: the display
// shows "---", keeps going, and the lit key goes back to its own colour.
TEST_F(NotePresenterTest, FrequenciesWithoutANoteNeverStopTheDisplay)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double bad[] = {0.0, -1.0, -inf, inf, std::nan(""), 1e-320, 30.0, 4200.0, std::numeric_limits<double>::max()};
    for (const double f : bad) {
        SCOPED_TRACE(f);
        Frame(440.0);
        ASSERT_EQ(views.keys.Current(45), Yellow);
        Frame(f);
        EXPECT_EQ(views.text, "---");
        EXPECT_FALSE(views.headVisible);
        EXPECT_EQ(views.keys.Current(45), colours::White);
        EXPECT_EQ(presenter.PrevNote(), 45);
    }
}

TEST_F(NotePresenterTest, AHeldNoteKeepsItsColourAndIsRememberedWhite)
{
    Frame(440.0);
    const Log second = Frame(440.0);
    // Restored before it is remembered: the saved colour is the key's own.
    EXPECT_EQ(second[0], "restore 45");
    EXPECT_EQ(second[3], "remember 45");
    EXPECT_EQ(views.keys.SavedColour(45), colours::White);
    EXPECT_EQ(views.keys.Current(45), Yellow);

    Frame(0.0);
    EXPECT_EQ(views.keys.Current(45), colours::White);
    // The next frame restores the same key again, harmlessly.
    EXPECT_EQ(Frame(-5.0)[0], "restore 45");
    EXPECT_EQ(views.keys.Current(45), colours::White);
}

TEST_F(NotePresenterTest, MovingToANeighbourKeyGivesTheOldKeyItsColourBack)
{
    Frame(440.0);
    Frame(466.16); // SIb, a black key
    EXPECT_EQ(views.keys.Current(45), colours::White);
    EXPECT_EQ(views.keys.Current(46), YellowGreen);
    EXPECT_EQ(views.keys.SavedColour(46), colours::Black);
    Frame(0.0);
    EXPECT_EQ(views.keys.Current(46), colours::Black);
    for (int k = 0; k < kNoteCount; ++k)
        EXPECT_EQ(views.keys.Current(k), views.keys.SavedColour(k)) << "key " << k;
}

TEST_F(NotePresenterTest, BlackAndWhiteTakesEffectAtTheNextFrame)
{
    views.fullScreenActive = true;
    Frame(440.0);
    panel.ColourMode = false;
    EXPECT_EQ(Frame(440.0), (Log{"restore 45", "text LA  3", "head 3 5 ", "remember 45", "headColour 0,0,0",
                                 "paint 45 128,128,128", "fullScreen 128,128,128"}));
    EXPECT_EQ(views.keys.SavedColour(45), colours::White);
    panel.ColourMode = true;
    Frame(440.0);
    EXPECT_EQ(views.keys.Current(45), Yellow);
    EXPECT_EQ(views.fullScreen, Yellow);
}

// Every frame sets the deviation with the note readout, from the F it is
// given: a note's deviation, or nothing with "---". A frame never leaves the
// deviation of an earlier frame behind.
TEST_F(NotePresenterTest, EveryFrameShowsTheDeviationOfItsOwnFrequencyFromItsNote)
{
    const std::tuple<double, const char*, const char*> frames[] = {
        {446.0, "LA  3", "+23 c"},   {0.0, "---", ""},          {440.0, "LA  3", "0 c"},
        {435.0, "LA  3", "-20 c"},   {4200.0, "---", ""},       {453.0, "SIb  3", "-50 c"},
        {452.0, "LA  3", "+47 c"},   {30.0, "---", ""},         {3951.0, "SI  6", "0 c"},
        {std::nan(""), "---", ""},   {277.18, "DO#  3", "0 c"},
    };
    int frameCount = 0;
    for (const auto& [f, note, deviation] : frames) {
        SCOPED_TRACE(f);
        Frame(f);
        ++frameCount;
        EXPECT_EQ(views.text, note);
        EXPECT_EQ(views.deviation, deviation);
        EXPECT_EQ(views.deviationsSet, frameCount) << "once per frame";
    }
}

// The gauge draws the readout's own deviation, unrounded, in the note's
// colour or grey in black and white; every frame without a note hides it.
TEST_F(NotePresenterTest, TheGaugeShowsTheReadoutsDeviationUnrounded)
{
    EXPECT_FALSE(views.gauge) << "nothing before the first frame";
    struct Case {
        double f;
        bool colourMode;
        std::optional<double> cents; // 1200·log2(f / the note's pitch)
        Colour colour;
        const char* readout;
    };
    const Case frames[] = {
        {446.0, true, 23.4482, Yellow, "+23 c"},
        {436.0, false, -15.8105, colours::Grey, "-16 c"},
        {4200.0, true, std::nullopt, {}, ""},
        {452.0, true, 46.5831, Yellow, "+47 c"},
        {261.0, true, -4.1445, {0, 255, 128}, "-4 c"},
        {0.0, true, std::nullopt, {}, ""},
        {523.25, false, -0.0037, colours::Grey, "0 c"},
    };
    int frameCount = 0;
    for (const Case& c : frames) {
        SCOPED_TRACE(c.f);
        panel.ColourMode = c.colourMode;
        Frame(c.f);
        EXPECT_EQ(views.gaugesSet, ++frameCount) << "once per frame";
        EXPECT_EQ(views.deviation, c.readout);
        EXPECT_EQ(views.gauge.has_value(), c.cents.has_value());
        if (views.gauge && c.cents) {
            EXPECT_NEAR(*views.gauge, *c.cents, 1e-4);
            EXPECT_EQ(views.gaugeColour, c.colour);
        }
    }
}

TEST_F(NotePresenterTest, TheFullScreenIsLeftAloneWhileClosed)
{
    Frame(440.0);
    Frame(0.0);
    panel.ColourMode = false;
    Frame(440.0);
    for (const Log& frame : {Frame(440.0), Frame(0.0)})
        for (const std::string& entry : frame)
            EXPECT_NE(entry.rfind("fullScreen", 0), 0u) << entry;
    EXPECT_EQ(views.fullScreen, colours::Black);
}

// With an instrument the frame does what it does without, the note's steps
// in their order, and besides names the string and measures the deviation
// and the gauge from it; a note off the keyboard still has its string. Back
// to no instrument, the readout goes and the cents are the note's again.
TEST_F(NotePresenterTest, AnInstrumentsStringTakesTheDeviationNotTheNote)
{
    StringDetector strings;
    strings.SetInstrument(FromPreset(kInstrumentPresets[PresetIndex("basse5").value()]));
    presenter.SetStrings(&strings);
    const double flat = 41.2034 * std::exp2(-70.0 / 1200.0); // MI 0, 70 c flat: RE# 0 + 30 c
    EXPECT_EQ(Frame(flat), (Log{"restore 0", "text MIb  0", "head 0 2 b", "remember 3", "headColour 0,0,255",
                                "paint 3 0,0,255"}));
    EXPECT_EQ(views.string, "4 MI  0");
    EXPECT_EQ(views.deviation, "-70 c");
    ASSERT_TRUE(views.gauge.has_value());
    EXPECT_NEAR(*views.gauge, -70.0, 0.01);
    EXPECT_EQ(views.gaugeColour, (Colour{0, 0, 255})) << "the sounding note's colour";

    // The low SI, 30.87 Hz, is note -1: no note, but string 5 and its cents.
    EXPECT_EQ(Frame(30.8677 * std::exp2(12.0 / 1200.0)), (Log{"restore 3", "text ---", "hide"}));
    EXPECT_EQ(views.string, "5 SI  -1");
    EXPECT_EQ(views.deviation, "+12 c");
    ASSERT_TRUE(views.gauge.has_value());
    EXPECT_NEAR(*views.gauge, 12.0, 0.01);

    // No frequency: no string, no cents.
    Frame(0.0);
    EXPECT_EQ(views.string, "");
    EXPECT_EQ(views.deviation, "");
    EXPECT_FALSE(views.gauge.has_value());

    // Transposed, the string is named as the note readout names it.
    Tuning transposed;
    transposed.Transposition = 12;
    presenter.ShowNote(41.2034, transposed);
    EXPECT_EQ(views.text, "MI  1");
    EXPECT_EQ(views.string, "4 MI  1");
    EXPECT_EQ(views.deviation, "0 c");

    strings.SetInstrument(FromPreset(kInstrumentPresets[0]));
    Frame(446.0);
    EXPECT_EQ(views.string, "");
    EXPECT_EQ(views.deviation, "+23 c");
}

} // namespace
} // namespace tonalux
