/*
 * Turns a stream of pitch points into held notes with their start, length, deviation and vibrato.
 * Add puts voiced points in a ring; once half_ later ones are there, Classify averages around a
 * point, and Step labels it with a note and opens, extends or closes the held one. EndRun works
 * off the rest of the ring at a long gap or at Finish, and Close gives the sink what Figures has
 * measured. Start must come before the first voiced point, as the rings have no size until then.
 */
#include "pitchtrack/HeldNotes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tuning/NoteReading.h"

namespace tonalux {
namespace {

// Places are semitones above this pitch (the equal-tempered note 0 at LA 440).
const double kPlaceBase = 440.0 * std::exp2(-45.0 / 12.0);

// Averages are taken in semitones, so an interval weighs the same at any height; 440 Hz is place
// 45.
double PlaceOf(double f) { return 12.0 * std::log2(f / kPlaceBase); }
double PitchOf(double place) { return kPlaceBase * std::exp2(place / 12.0); }

} // namespace

void NoteAxis::SetTuning(const Tuning& tuning)
{
    for (int n = 0; n < kNotes; ++n)
        hz_[static_cast<std::size_t>(n)] = WrittenNotePitch(n, tuning);
}

int NoteAxis::Nearest(double f, double& cents) const
{
    cents = 0.0;
    if (!(f > 0.0) || !std::isfinite(f))
        return -1;
    // The first note above f, then whichever of it and the one below is nearer.
    const auto above = std::upper_bound(hz_.begin(), hz_.end(), f);
    // The squares compare f with the geometric mean of two neighbours, their middle in cents. With
    // notes at 440 and 466.16 Hz, 450 Hz first stops at 466.16; 202500 is below 205110, so the
    // answer is 440, with cents 38.9. This needs hz_ to rise from note to note.
    int best = static_cast<int>(above - hz_.begin());
    if (best == kNotes || (best > 0 && f * f < hz_[best] * hz_[best - 1]))
        --best;
    cents = 1200.0 * std::log2(f / hz_[static_cast<std::size_t>(best)]);
    if (std::abs(cents) > 50.0 && (best == 0 || best == kNotes - 1)) {
        // Past the ends of the keyboard by more than half a semitone.
        if ((best == 0 && cents < 0.0) || (best == kNotes - 1 && cents > 0.0))
            return -1;
    }
    return best;
}

void HeldNoteSegmenter::Start(double pointRate, const Tuning& tuning, double stretchSeconds)
{
    axis_.SetTuning(tuning);
    rate_ = pointRate > 0.0 ? pointRate : 100.0;
    stretch_ = stretchSeconds;
    // Times become point counts here: at 100 points a second half_ is 13, settle_ 8, bridge_ 5 and
    // lost_ 15. The lower limits keep a slow track from having windows of no points.
    half_ = std::max(1, static_cast<int>(std::lround(kSmoothing / 2.0 * rate_)));
    settle_ = std::max(2, static_cast<int>(std::ceil(kSettle * rate_)));
    bridge_ = std::max(1, static_cast<int>(std::lround(kBridge * rate_)));
    lost_ = std::max(2, static_cast<int>(std::lround(kLost * rate_)));
    maxPoints_ = static_cast<std::size_t>(kMaxNote * rate_);
    runTime_.assign(static_cast<std::size_t>(2 * half_ + 1), 0.0);
    runPlace_.assign(static_cast<std::size_t>(2 * half_ + 1), 0.0);
    smoothHistory_.assign(static_cast<std::size_t>(settle_ + 1), 0.0);
    cents_.clear();
    cents_.reserve(maxPoints_);
    candidateCents_.clear();
    candidateCents_.reserve(maxPoints_);
    work_.clear();
    work_.reserve(maxPoints_);
    runCount_ = 0;
    classified_ = 0;
    gapPoints_ = 0;
    note_ = -1;
    candidate_ = -1;
    candidateCount_ = 0;
    away_ = 0;
}

void HeldNoteSegmenter::Add(const PitchPoint& point, HeldNoteSink& sink)
{
    if (!point.Voiced() || !std::isfinite(point.frequency)) {
        // Equality makes a long silence end the run just once. Shorter gaps put nothing in the
        // ring, so the points on either side are smoothed as neighbours.
        if (++gapPoints_ == bridge_ + 1)
            EndRun(sink);
        return;
    }
    gapPoints_ = 0;
    const std::size_t ring = runPlace_.size();
    runTime_[runCount_ % ring] = point.time;
    runPlace_[runCount_ % ring] = PlaceOf(point.frequency);
    ++runCount_;
    if (runCount_ > static_cast<std::size_t>(half_))
        Classify(runCount_ - 1 - static_cast<std::size_t>(half_), sink);
}

void HeldNoteSegmenter::Finish(HeldNoteSink& sink)
{
    EndRun(sink);
    gapPoints_ = bridge_ + 1;
}

void HeldNoteSegmenter::EndRun(HeldNoteSink& sink)
{
    // The last half_ points never got their successors; they are smoothed over what there is
    // before the note closes, so its end is not cut short.
    while (classified_ < runCount_)
        Classify(classified_, sink);
    Close(sink);
    runCount_ = 0;
    classified_ = 0;
    candidate_ = -1;
    candidateCount_ = 0;
}

// Point `index` of the run, smoothed over the points of the run within
// half_ of it (fewer at the run's ends).
void HeldNoteSegmenter::Classify(std::size_t index, HeldNoteSink& sink)
{
    const std::size_t ring = runPlace_.size();
    const std::size_t h = static_cast<std::size_t>(half_);
    const std::size_t lo = index >= h ? index - h : 0;
    const std::size_t hi = std::min(index + h, runCount_ - 1);
    double sum = 0.0;
    for (std::size_t i = lo; i <= hi; ++i)
        sum += runPlace_[i % ring];
    Smoothed s{runTime_[index % ring], runPlace_[index % ring], sum / static_cast<double>(hi - lo + 1), true};
    classified_ = index + 1;
    Step(s, sink);
}

void HeldNoteSegmenter::Step(const Smoothed& s, HeldNoteSink& sink)
{
    const std::size_t ring = smoothHistory_.size();
    // With settle_ 8 the ring has 9 slots: the point of index 9 has classified_ 10, reads slot 1,
    // where index 1 was put, and writes slot 0.
    const double before = smoothHistory_[classified_ % ring]; // settle_ points ago
    smoothHistory_[(classified_ - 1) % ring] = s.smooth;
    const bool steady = classified_ > static_cast<std::size_t>(settle_)
                        && std::abs(s.smooth - before) < kSteadyRange;
    double ignored = 0.0;
    const int label = steady ? axis_.Nearest(PitchOf(s.smooth), ignored) : -1;
    const double f = PitchOf(s.place);
    const auto centsFrom = [&](int note) { return static_cast<float>(1200.0 * std::log2(f / axis_.Pitch(note))); };

    // lastSteady_ moves past slip points put in since, so they count only if the note returns.
    // Once cents_ is full, noteLast_ still advances, and the duration with it.
    if (label >= 0 && label == note_) {
        if (cents_.size() < maxPoints_) {
            cents_.push_back(centsFrom(note_));
            lastSteady_ = cents_.size();
        }
        noteLast_ = s.time;
        away_ = 0;
        candidate_ = -1;
        candidateCount_ = 0;
        return;
    }
    if (note_ >= 0) {
        // A slip belongs to the note if the note comes back.
        if (label < 0 && cents_.size() < maxPoints_)
            cents_.push_back(centsFrom(note_));
        if (++away_ >= lost_)
            Close(sink);
    }
    if (label < 0) {
        candidate_ = -1;
        candidateCount_ = 0;
        return;
    }
    if (label != candidate_) {
        candidate_ = label;
        candidateCount_ = 0;
        // The first steady point already has kSettle seconds of calm behind it: steady at 2.00 s,
        // the note is dated 1.92 s.
        candidateStart_ = s.time - kSettle;
        candidateCents_.clear();
    }
    ++candidateCount_;
    if (candidateCents_.size() < maxPoints_)
        candidateCents_.push_back(centsFrom(candidate_));
    if (candidateCount_ < settle_)
        return;
    // The old note goes out before the new one takes its place, so the sink gets them in order; if
    // lost_ has already ended it, this does nothing.
    Close(sink);
    note_ = candidate_;
    noteStart_ = std::max(0.0, candidateStart_);
    noteLast_ = s.time;
    cents_.assign(candidateCents_.begin(), candidateCents_.end());
    lastSteady_ = cents_.size();
    away_ = 0;
    candidate_ = -1;
    candidateCount_ = 0;
}

// Figures reads the note's fields, so it runs before they are cleared. The sink is called last,
// when Current already answers that no note is held. The candidate is left alone and may go on
// settling.
void HeldNoteSegmenter::Close(HeldNoteSink& sink)
{
    if (note_ < 0)
        return;
    HeldNote held;
    Figures(held);
    note_ = -1;
    cents_.clear();
    lastSteady_ = 0;
    away_ = 0;
    sink.Note(held);
}

bool HeldNoteSegmenter::Current(HeldNote& note) const
{
    if (note_ < 0)
        return false;
    Figures(note);
    return true;
}

// Though const, this writes the shared scratch work_, so two calls must not overlap. cents_ keeps
// its order, which the vibrato depends on.
void HeldNoteSegmenter::Figures(HeldNote& held) const
{
    held = HeldNote{};
    held.note = note_;
    held.start = noteStart_;
    held.duration = std::max(0.0, noteLast_ - noteStart_);
    const std::size_t n = lastSteady_;
    if (n == 0)
        return;
    work_.assign(cents_.begin(), cents_.begin() + static_cast<std::ptrdiff_t>(n));
    const auto middle = work_.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(work_.begin(), middle, work_.end());
    held.cents = *middle;
    // nth_element leaves the lower half before the middle, so its largest is the other central
    // value: for -2, 1, 3 and 8 the median is 2.
    if (n % 2 == 0 && n > 1)
        held.cents = 0.5 * (held.cents + *std::max_element(work_.begin(), middle));

    // The swing around a straight line through the points, over the last
    // kVibratoSpan seconds of a longer note (the figures of a note held on
    // are read again and again while it lasts).
    const std::size_t skip = n > static_cast<std::size_t>(kVibratoSpan * rate_)
                                 ? n - static_cast<std::size_t>(kVibratoSpan * rate_)
                                 : 0;
    const float* swing = cents_.data() + skip;
    const std::size_t m = n - skip;
    const double count = static_cast<double>(m);
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    for (std::size_t i = 0; i < m; ++i) {
        const double x = static_cast<double>(i), y = swing[i];
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double denominator = count * sxx - sx * sx;
    const double slope = denominator > 0.0 ? (count * sxy - sx * sy) / denominator : 0.0;
    const double offset = (sy - slope * sx) / count;
    double power = 0.0;
    for (std::size_t i = 0; i < m; ++i) {
        work_[i] = swing[i] - (offset + slope * static_cast<double>(i));
        power += work_[i] * work_[i];
    }
    const double rms = std::sqrt(power / count);

    // Normalised correlation of the swing with itself, at lags of kFastest
    // to kSlowest Hz that fit twice in the note.
    const int shortest = std::max(2, static_cast<int>(std::floor(rate_ / kFastest)));
    // At 100 points a second the lags run from 11 to 34; a swing of 50 points stops them at 25, so
    // nothing slower than 4 Hz is looked for.
    const int longest = std::min(static_cast<int>(std::ceil(rate_ / kSlowest)), static_cast<int>(m / 2));
    if (longest < shortest + 1 || rms <= 0.0)
        return;
    const auto correlation = [&](int lag) {
        double r = 0.0, a = 0.0, b = 0.0;
        for (std::size_t i = 0; i + static_cast<std::size_t>(lag) < m; ++i) {
            const double u = work_[i], v = work_[i + static_cast<std::size_t>(lag)];
            r += u * v;
            a += u * u;
            b += v * v;
        }
        // Dividing by the power of both overlapping parts keeps long lags, which have fewer pairs,
        // comparable with short ones.
        return a > 0.0 && b > 0.0 ? r / std::sqrt(a * b) : 0.0;
    };
    std::array<double, 128> values{};
    const int first = shortest - 1;
    const int last = std::min(longest + 1, first + static_cast<int>(values.size()) - 1);
    double highest = 0.0;
    for (int lag = first; lag <= last; ++lag) {
        values[static_cast<std::size_t>(lag - first)] = correlation(lag);
        if (lag >= shortest && lag <= longest)
            highest = std::max(highest, values[static_cast<std::size_t>(lag - first)]);
    }
    const auto at = [&](int lag) { return values[static_cast<std::size_t>(lag - first)]; };
    // The first peak near the highest: the period, not one of its multiples.
    int peak = 0;
    // At 100 points a second an 8.3 Hz swing repeats after 12 and after 24 points with nearly
    // equal values; taking the first within a tenth of the highest gives 12.
    for (int lag = shortest; lag <= std::min(longest, last - 1); ++lag)
        if (at(lag) >= at(lag - 1) && at(lag) >= at(lag + 1) && at(lag) >= 0.9 * highest) {
            peak = lag;
            break;
        }
    if (peak == 0 || at(peak) < kMinPeriodicity)
        return;
    const double a = at(peak - 1), b = at(peak), c = at(peak + 1);
    const double curve = a - 2.0 * b + c;
    // The top of a parabola through three values is finer than whole lags: 0.80, 0.90 and 0.86
    // around lag 18 give 18.21, or 5.49 Hz at 100 points a second.
    const double lag = peak + (curve < 0.0 ? 0.5 * (a - c) / curve : 0.0);
    const double rate = rate_ / lag;
    // Each point's estimate averages the pitch over the stretch: a sine of
    // the vibrato's rate comes out smaller by sinc(π·rate·stretch).
    const double spread = std::numbers::pi * rate * stretch_;
    // At 5 Hz over 0.1 s the factor is 0.64, so 20 cents read become 31. The floor of 0.3 limits
    // the enlargement to about 3.3 times where the sinc nears zero.
    const double kept = spread > 1e-9 ? std::max(0.3, std::sin(spread) / spread) : 1.0;
    const double extent = std::numbers::sqrt2 * rms / kept;
    if (extent < kMinExtent)
        return;
    held.vibrato = true;
    held.vibratoRate = rate;
    held.vibratoExtent = extent;

    // A median of the swinging pitch leans to where the last, unfinished
    // period lies; the median of its means over whole periods does not.
    const auto period = static_cast<std::size_t>(std::lround(lag));
    if (period < 2 || period >= m)
        return;
    double sum = 0.0;
    for (std::size_t i = 0; i < period; ++i)
        sum += swing[i];
    std::size_t means = 0;
    // A running sum gives m - period + 1 means: 33 for 50 points and a period of 18. swing points
    // into cents_, so writing work_ does not disturb it.
    for (std::size_t i = period; ; ++i) {
        work_[means++] = sum / static_cast<double>(period);
        if (i == m)
            break;
        sum += swing[i] - swing[i - period];
    }
    const auto mid = work_.begin() + static_cast<std::ptrdiff_t>(means / 2);
    std::nth_element(work_.begin(), mid, work_.begin() + static_cast<std::ptrdiff_t>(means));
    // Replaces the whole note's median; for a long note this one covers only the last kVibratoSpan
    // seconds.
    held.cents = *mid;
}

} // namespace tonalux
