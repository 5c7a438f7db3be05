#include <QTest>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "NotesQtFixture.h"

// The gauge's strobe on a clock the test moves, fed by the real presenter.
// Every check counts in device pixels, so the same cases also run with
// QT_SCALE_FACTOR=2 (the scale2.* cases).

namespace tonalux {
namespace {

constexpr QRgb kYellow = qRgb(255, 255, 0); // LA

class GaugeTest : public NotesWindowTest {
protected:
    // A frame on LA 3 detuned by `cents`.
    void Frame(double cents) { presenter->ShowNote(440.0 * std::pow(2.0, cents / 1200.0)); }

    QImage GaugeShot() const { return gauge->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static int Ratio(const QImage& shot) { return static_cast<int>(std::lround(shot.devicePixelRatio())); }

    // The strobe band's middle row: which device pixels are lit.
    static std::vector<bool> StrobeRow(const QImage& shot)
    {
        const int y = (CentsGauge::kStrobeTop + CentsGauge::kStrobeBottom) / 2 * Ratio(shot);
        std::vector<bool> lit;
        for (int x = 0; x < shot.width(); ++x)
            lit.push_back(shot.pixel(x, y) != qRgb(0, 0, 0));
        return lit;
    }

    // How far the stripes moved from `before` to `after`, in device-
    // independent pixels: the one shift under half a stripe period that lays
    // one picture on the other away from the band's ends.
    static double Drift(const QImage& before, const QImage& after)
    {
        const int ratio = Ratio(before);
        const int reach = (CentsGauge::kStripePeriod / 2 - 1) * ratio;
        const std::vector<bool> a = StrobeRow(before);
        const std::vector<bool> b = StrobeRow(after);
        std::vector<int> fits;
        for (int s = -reach; s <= reach; ++s) {
            bool same = true;
            for (int x = 14 * ratio; x < 193 * ratio && same; ++x)
                same = b[x] == a[x - s];
            if (same)
                fits.push_back(s);
        }
        EXPECT_EQ(fits.size(), 1u) << "the stripes must match at one shift";
        return fits.empty() ? 1e9 : static_cast<double>(fits[0]) / ratio;
    }

    static bool AllBlack(const QImage& shot)
    {
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != qRgb(0, 0, 0))
                    return false;
        return true;
    }
};

struct DriftCase {
    const char* name;
    double cents;
    double ms; // between the two paints
    double drift; // pixels, + to the right
};

void PrintTo(const DriftCase& c, std::ostream* out) { *out << c.name; }

class StrobeDriftTest : public GaugeTest, public ::testing::WithParamInterface<DriftCase> {};

// A quarter of a stripe period (5 pixels) a second per cent, up to 25 cents.
TEST_P(StrobeDriftTest, StripesDriftWithTheDeviation)
{
    const DriftCase& c = GetParam();
    clock.now = 1000.0;
    Frame(c.cents);
    const QImage before = GaugeShot();
    clock.now += c.ms;
    const QImage after = GaugeShot();
    EXPECT_DOUBLE_EQ(Drift(before, after), c.drift);
    EXPECT_EQ(gauge->StrobeRunning(), c.cents != 0.0) << "the timer runs only while the stripes move";
}

INSTANTIATE_TEST_SUITE_P(
    Cents, StrobeDriftTest,
    ::testing::Values(DriftCase{"Sharp10", 10.0, 80.0, 4.0}, DriftCase{"Flat10", -10.0, 80.0, -4.0},
                      DriftCase{"InTune", 0.0, 80.0, 0.0}, DriftCase{"Sharp20TwiceAsFar", 20.0, 80.0, 8.0},
                      DriftCase{"QuarterCentSharpSlowly", 0.25, 1600.0, 2.0},
                      DriftCase{"Flat40AsFastAs25", -40.0, 40.0, -5.0}, DriftCase{"Sharp45AsFastAs25", 45.0, 40.0, 5.0}),
    [](const ::testing::TestParamInfo<DriftCase>& info) { return std::string(info.param.name); });

// The stripes move from the latest deviation, and a frame that changes it
// takes effect from that moment: the time before it drifts at the old speed.
TEST_F(GaugeTest, AChangeOfDeviationTakesEffectFromItsFrame)
{
    clock.now = 1000.0;
    Frame(10.0);
    const QImage start = GaugeShot();
    clock.now += 40.0; // 2 pixels right
    Frame(-5.0);
    clock.now += 40.0; // 1 pixel left
    EXPECT_DOUBLE_EQ(Drift(start, GaugeShot()), 1.0);
}

TEST_F(GaugeTest, NothingShowsBeforeTheFirstNoteNorOnDashes)
{
    EXPECT_TRUE(AllBlack(GaugeShot())) << "before the first note";
    EXPECT_FALSE(gauge->Shown());
    Frame(12.0);
    EXPECT_FALSE(AllBlack(GaugeShot()));
    EXPECT_TRUE(gauge->StrobeRunning());
    presenter->ShowNote(4200.0); // above the keyboard: "---"
    ASSERT_EQ(readout->text(), "---");
    EXPECT_TRUE(AllBlack(GaugeShot()));
    EXPECT_FALSE(gauge->StrobeRunning()) << "the strobe stops on dashes";
}

// After the last frame (the analysis stopped) the stripes keep drifting for
// kRestMs, then stand still and the timer stops; the next frame starts them
// again from where they stand.
TEST_F(GaugeTest, TheStrobeComesToRestWhenFramesStop)
{
    clock.now = 1000.0;
    Frame(10.0);
    clock.now += CentsGauge::kRestMs + 500.0;
    const QImage rested = GaugeShot();
    clock.now += 20.0;
    EXPECT_DOUBLE_EQ(Drift(rested, GaugeShot()), 0.0);
    // The timer checks at the latest after its longest step; three of them
    // leave margin for a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(!gauge->StrobeRunning(), 3 * CentsGauge::kLongestStepMs);

    Frame(10.0);
    EXPECT_TRUE(gauge->StrobeRunning());
    const QImage again = GaugeShot();
    clock.now += 80.0;
    EXPECT_DOUBLE_EQ(Drift(again, GaugeShot()), 4.0);
}

// Crisp at any scale: unsmoothed edges on device pixels, so the picture holds
// only the gauge's own colours, the marker is exactly three pixels wide and
// every whole stripe exactly half a period, whatever fraction of a pixel the
// deviation and the time put them at.
TEST_F(GaugeTest, EveryEdgeFallsOnADevicePixel)
{
    const std::set<QRgb> palette{qRgb(0, 0, 0), ToQColor(CentsGauge::kScaleInk).rgb(),
                                 ToQColor(CentsGauge::kLitCentre).rgb(), kYellow};
    // The scale2.* run must really draw at twice the density.
    const int density = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariableIntValue("QT_SCALE_FACTOR") : 1;
    const double deviations[] = {7.3, -23.85, 1.1, -0.45, 49.9};
    clock.now = 1000.0;
    for (const double cents : deviations) {
        SCOPED_TRACE(cents);
        Frame(cents);
        clock.now += 13.7;
        const QImage shot = GaugeShot();
        const int ratio = Ratio(shot);
        EXPECT_EQ(ratio, density);
        EXPECT_EQ(shot.width(), CentsGauge::kWidth * ratio);
        std::set<QRgb> seen;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                seen.insert(shot.pixel(x, y));
        for (const QRgb c : seen)
            EXPECT_TRUE(palette.contains(c)) << std::hex << c;

        int marker = 0;
        for (int x = 0; x < shot.width(); ++x)
            marker += shot.pixel(x, CentsGauge::kMarkerTop * ratio) == kYellow;
        EXPECT_EQ(marker, 3 * ratio);

        const std::vector<bool> row = StrobeRow(shot);
        const int bandLeft = 3 * ratio;
        const int bandRight = 204 * ratio; // exclusive
        std::vector<int> runs;
        for (int x = bandLeft, run = 0; x <= bandRight; ++x) {
            if (x < bandRight && row[x]) {
                ++run;
            } else if (run > 0) {
                if (x - run > bandLeft && x < bandRight) // not cut by the band's ends
                    runs.push_back(run);
                run = 0;
            }
        }
        ASSERT_GE(runs.size(), 8u);
        for (const int run : runs)
            EXPECT_EQ(run, CentsGauge::kStripePeriod / 2 * ratio);
    }
}


// The in-tune tolerance at its edges: the centre lights within it and the
// stripes turn to the centre's white; outside both keep the note's colour.
TEST_F(GaugeTest, CentreAndStripesLightWithinTheTolerance)
{
    const struct {
        double tolerance;
        double cents;
        bool lit;
    } cases[] = {{3.0, 3.0, true},  {3.0, -3.0, true}, {3.0, 3.2, false}, {1.0, 0.9, true},  {1.0, -1.1, false},
                 {5.0, 5.0, true},  {5.0, -4.8, true}, {5.0, 5.2, false}, {10.0, 9.9, true}, {10.0, -10.3, false}};
    const QRgb white = ToQColor(CentsGauge::kLitCentre).rgb();
    clock.now = 1000.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tolerance) + " " + std::to_string(c.cents));
        gauge->SetTolerance(c.tolerance);
        gauge->ShowGauge(c.cents, {255, 255, 0});
        clock.now += CentsGauge::kGlideMs;
        const QImage shot = GaugeShot();
        const int ratio = Ratio(shot);
        // The centre column's top row, over the marker's reach.
        EXPECT_EQ(shot.pixel(static_cast<int>(CentsGauge::kCentreX - 1) * ratio, 0) == white, c.lit);
        std::set<QRgb> stripes;
        for (int x = 3 * ratio; x < 204 * ratio; ++x)
            if (const QRgb p = shot.pixel(x, (CentsGauge::kStrobeTop + 2) * ratio); p != qRgb(0, 0, 0))
                stripes.insert(p);
        EXPECT_EQ(stripes, std::set<QRgb>{c.lit ? white : kYellow});
    }
}

// Between frames the marker glides to the new deviation: it leaves from
// where it stood, moves on one side of its goal without passing it, and
// stands on the deviation exactly once the glide's time is over.
TEST_F(GaugeTest, TheMarkerGlidesToTheDeviationAndLandsOnIt)
{
    const double target = 440.0 * std::pow(2.0, 20.0 / 1200.0);
    clock.now = 1000.0;
    Frame(-10.0);
    EXPECT_NEAR(gauge->MarkerCents(), -10.0, 1e-9) << "a first frame shows its deviation at once";
    clock.now += 125.0; // a frame period at the defaults
    presenter->ShowNote(target);
    const double cents = gauge->Cents();
    ASSERT_NEAR(cents, 20.0, 1e-9);
    EXPECT_NEAR(gauge->MarkerCents(), -10.0, 1e-9);
    EXPECT_TRUE(gauge->Gliding());
    double last = -10.0;
    for (int ms = 5; ms < CentsGauge::kGlideMs; ms += 5) {
        clock.now += 5.0;
        const double at = gauge->MarkerCents();
        EXPECT_GT(at, last) << ms << " ms";
        EXPECT_LT(at, cents) << ms << " ms";
        last = at;
    }
    EXPECT_GT(last, cents - 0.5) << "all but the last half cent by the end";
    clock.now += 5.0;
    EXPECT_FALSE(gauge->Gliding());
    EXPECT_EQ(gauge->MarkerCents(), cents);
    EXPECT_LT(CentsGauge::kGlideMs, 125.0 / 2) << "well within a frame period";

    // Frames faster than two glides: the glide takes half the time between
    // them and still lands between frames.
    clock.now += 1000.0;
    presenter->ShowNote(440.0);
    clock.now += 8.0;
    presenter->ShowNote(target);
    clock.now += 4.0;
    EXPECT_FALSE(gauge->Gliding());
    EXPECT_EQ(gauge->MarkerCents(), cents);

    // Its picture: the marker's three columns where the deviation puts them.
    const QImage shot = GaugeShot();
    const int ratio = Ratio(shot);
    int first = -1;
    for (int x = 0; x < shot.width() && first < 0; ++x)
        if (shot.pixel(x, CentsGauge::kMarkerTop * ratio) == kYellow)
            first = x;
    EXPECT_NEAR(first / static_cast<double>(ratio) + 1.5, CentsGauge::kCentreX + 2.0 * cents, 0.5);
}

} // namespace
} // namespace tonalux
