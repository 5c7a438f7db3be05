#include "tuning/Tuning.h"

#include <algorithm>
#include <cmath>

#include "common/Translate.h"
#include "notes/NoteTables.h"

namespace tonalux {

// Offsets in cents from equal temperament, pitch classes counted from the
// tonic. The fifths-based ones follow from the size of each fifth round the
// circle MIb-SIb-FA-DO-SOL-RE-LA-MI-SI-FA#-DO#-SOL# (the last, SOL#-MIb,
// closing it): pure (3/2) unless said otherwise; PC is the Pythagorean comma,
// SC the syntonic comma.
const std::array<Temperament, kTemperamentCount> kTemperaments{{
    {"egal", QT_TRANSLATE_NOOP("Tuning", "Égal"), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // Every fifth pure.
    {"pythagoricien", QT_TRANSLATE_NOOP("Tuning", "Pythagoricien"),
     {0.000, 13.685, 3.910, -5.865, 7.820, -1.955, 11.730, 1.955, 15.640, 5.865, -3.910, 9.775}},
    // Every fifth narrowed by SC/4, so the major thirds on the tonic's side
    // of the circle are pure.
    {"mesotonique", QT_TRANSLATE_NOOP("Tuning", "Mésotonique 1/4"),
     {0.000, -23.951, -6.843, 10.265, -13.686, 3.422, -20.529, -3.422, -27.373, -10.265, 6.843, -17.108}},
    // DO-SOL, SOL-RE, RE-LA and SI-FA# narrowed by PC/4.
    {"werckmeister3", QT_TRANSLATE_NOOP("Tuning", "Werckmeister III"),
     {0.000, -9.775, -7.820, -5.865, -9.775, -1.955, -11.730, -3.910, -7.820, -11.730, -3.910, -7.820}},
    // DO-SOL, SOL-RE, RE-LA, LA-MI narrowed by SC/4, FA#-DO# by the schisma.
    {"kirnberger3", QT_TRANSLATE_NOOP("Tuning", "Kirnberger III"),
     {0.000, -9.775, -6.843, -5.865, -13.686, -1.955, -9.776, -3.422, -7.820, -10.265, -3.910, -11.731}},
    // FA-DO, DO-SOL, SOL-RE, RE-LA, LA-MI, MI-SI narrowed by PC/6.
    {"vallotti", QT_TRANSLATE_NOOP("Tuning", "Vallotti"),
     {0.000, -5.865, -3.910, -1.955, -7.820, 1.955, -7.820, -1.955, -3.910, -5.865, 0.000, -9.775}},
    // DO-SOL, SOL-RE, RE-LA, LA-MI, MI-SI, SI-FA# narrowed by PC/6.
    {"young", QT_TRANSLATE_NOOP("Tuning", "Young (1799)"),
     {0.000, -9.775, -3.910, -5.865, -7.820, -1.955, -11.730, -1.955, -7.820, -5.865, -3.910, -9.775}},
    // 1/1 16/15 9/8 6/5 5/4 4/3 45/32 3/2 8/5 5/3 9/5 15/8.
    {"juste", QT_TRANSLATE_NOOP("Tuning", "Juste (5-limite)"),
     {0.000, 11.731, 3.910, 15.641, -13.686, -1.955, -9.776, 1.955, 13.686, -15.641, 17.596, -11.731}},
}};

const std::array<Transposition, kTranspositionCount> kTranspositions{{
    {0, QT_TRANSLATE_NOOP("Tuning", "UT")},
    {2, QT_TRANSLATE_NOOP("Tuning", "SIb")},
    {3, QT_TRANSLATE_NOOP("Tuning", "LA")},
    {5, QT_TRANSLATE_NOOP("Tuning", "SOL")},
    {7, QT_TRANSLATE_NOOP("Tuning", "FA")},
    {9, QT_TRANSLATE_NOOP("Tuning", "MIb")},
    {12, QT_TRANSLATE_NOOP("Tuning", "Octave")},
    {14, QT_TRANSLATE_NOOP("Tuning", "SIb + octave")},
    {21, QT_TRANSLATE_NOOP("Tuning", "MIb + octave")},
    {-2, QT_TRANSLATE_NOOP("Tuning", "RE")},
    {-3, QT_TRANSLATE_NOOP("Tuning", "MIb aigu")},
}};

namespace {

constexpr int Class(int n) { return ((n % 12) + 12) % 12; }

} // namespace

PitchOffsets LaidOn(const PitchOffsets& fromTonic, int tonic)
{
    PitchOffsets offsets{};
    for (int k = 0; k < 12; ++k)
        offsets[Class(tonic + k)] = fromTonic[k];
    const double la = offsets[9];
    for (double& offset : offsets)
        offset -= la;
    return offsets;
}

double Tuning::StretchAt(int n) const
{
    if (!Stretched)
        return 0.0;
    if (n <= kLowestKey)
        return Stretch.front();
    if (n <= kHighestKey)
        return Stretch[static_cast<std::size_t>(n - kLowestKey)];
    return Stretch.back() + (n - kHighestKey) * (Stretch.back() - Stretch[kPianoKeys - 2]);
}

double Tuning::ScaleAnchor() const
{
    if (!Scale)
        return Reference;
    return Scale->AnchorHz > 0.0 ? Scale->AnchorHz : Reference * std::exp2(Scale->AnchorSemitones / 12.0);
}

namespace {

// The nearest degree of `scale` to a frequency `cents` above its anchor.
TunedNote ScaleNoteOf(const ScaleLayout& scale, double cents, double anchor, double reference, int transposition)
{
    const double periods = std::floor(cents / scale.Period);
    // Far outside any keyboard: no note, and no overflow.
    if (!(std::fabs(periods) < 1e6))
        return {kNoNote, kNoNote, 0.0};
    const double within = cents - periods * scale.Period;
    const auto& degrees = scale.Degrees;
    const int count = static_cast<int>(degrees.size());
    // First degree above: k in 1..count, count standing for the next period's 0.
    // Rounding may leave `within` a hair below 0.
    const int k = std::max(1, static_cast<int>(std::upper_bound(degrees.begin(), degrees.end(), within) - degrees.begin()));
    const double above = k < count ? degrees[k] : scale.Period;
    const double below = degrees[k - 1];
    int degree = within - below <= above - within ? k - 1 : k;
    int period = static_cast<int>(periods);
    const double degreeCents = degree == k - 1 ? below : above;
    if (degree == count) {
        degree = 0;
        ++period;
    }
    const double pitch = anchor * std::exp2((period * scale.Period + degrees[degree]) / 1200.0);
    const double place = std::nearbyint((std::log2(pitch / reference) + 3.75) * 12.0);
    if (!(std::fabs(place) < 1e6))
        return {kNoNote, kNoNote, 0.0};
    const int sounding = static_cast<int>(place);
    return {sounding, sounding + transposition, within - degreeCents, degree, count, period + scale.AnchorPeriod};
}

} // namespace

TunedNote Tuning::NoteOf(double F) const
{
    if (!(F > 0.0) || !std::isfinite(F))
        return {kNoNote, kNoNote, 0.0};
    if (Scale && !Scale->Degrees.empty()) {
        const double cents = 1200.0 * std::log2(F / ScaleAnchor());
        if (!std::isfinite(cents))
            return {kNoNote, kNoNote, 0.0};
        return ScaleNoteOf(*Scale, cents, ScaleAnchor(), Reference, Transposition);
    }
    // The note scale of NoteNumberOf with the reference in place of 440: 45
    // at the reference, one per equal-tempered semitone. Any finite F > 0
    // above the smallest normal double lies within ±13000 of it.
    const double p = (std::log(F / Reference) / std::log(2.0) + 3.75) * 12.0;
    // Below the smallest normal double over the reference F / Reference
    // reaches 0.
    if (!std::isfinite(p))
        return {kNoNote, kNoNote, 0.0};
    // Tempered note n's place on that scale. Offsets keep the notes in
    // rising order, so the search below ends; without offsets t(n) is n
    // exactly and the result is NoteNumberOf's, bit for bit.
    const auto t = [this](int n) {
        return Stretched ? n + Offsets[Class(n)] / 100.0 + StretchAt(n) / 100.0 : n + Offsets[Class(n)] / 100.0;
    };

    int n = static_cast<int>(std::floor(p));
    for (int step = 0; step < 24 && t(n) > p; ++step)
        --n;
    for (int step = 0; step < 24 && t(n + 1) <= p; ++step)
        ++n;
    const double middle = (t(n) + t(n + 1)) / 2.0;
    const int a = p < middle ? n : p > middle ? n + 1 : (Class(n) % 2 == 0 ? n : n + 1);
    return {a, a + Transposition, (p - t(a)) * 100.0};
}

} // namespace tonalux
