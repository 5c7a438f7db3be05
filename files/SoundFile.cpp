/*
 * Turns a sound file into a stream of mono samples at the caller's rate. Opening checks the
 * descriptor and the header, then sizes the buffers; after that, Read pulls on demand, and Refill
 * decodes a block into mono_, passes it through the resampler if there is one, and leaves the
 * result in pending_. The start and end indexes of mono_ and pending_ carry unread samples from
 * one call to the next, so reads need not match block sizes. Failures end in failure_, some found
 * only once the decoder runs dry.
 */
#include "files/SoundFile.h"

#include <fcntl.h>
#include <sndfile.h>
#include <soxr.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace tonalux {
namespace {

// An MP3's length is the decoder's estimate before decoding (its encoder's
// padding included); it may exceed the frames decoded by a few MPEG frames of
// 1152 samples without the file being cut.
constexpr long long kMpegLengthSlack = 4 * 1152;

// Counts this thread's processor time, not elapsed time, so waiting for the disk adds nothing.
double ThreadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Adds the processor time of its scope to `total` when `on`.
class ScopeTimer {
public:
    ScopeTimer(bool on, double& total) : on_(on), total_(total), start_(on ? ThreadSeconds() : 0.0) {}
    ~ScopeTimer()
    {
        if (on_)
            total_ += ThreadSeconds() - start_;
    }
    ScopeTimer(const ScopeTimer&) = delete;
    ScopeTimer& operator=(const ScopeTimer&) = delete;

private:
    bool on_;
    // A reference, so the total must outlive the timer; it is updated only when the scope ends.
    double& total_;
    double start_;
};

// `value` takes the place of %1 in `source`; texts without a %1 leave it empty.
UserText Reason(const char* source, std::string value = {})
{
    return {"SoundFile", source, {std::move(value)}};
}

UserText OpenFailure(int error)
{
    switch (error) {
    // A path that runs through something other than a directory is also told as a file not found.
    case ENOENT:
    case ENOTDIR:
        return Reason(QT_TRANSLATE_NOOP("SoundFile", "fichier introuvable"));
    case EACCES:
    case EPERM:
        return Reason(QT_TRANSLATE_NOOP("SoundFile", "lecture non autorisée"));
    case ELOOP:
        return Reason(QT_TRANSLATE_NOOP("SoundFile", "trop de liens symboliques"));
    case ENAMETOOLONG:
        return Reason(QT_TRANSLATE_NOOP("SoundFile", "nom trop long"));
    default:
        return Reason(QT_TRANSLATE_NOOP("SoundFile", "ouverture impossible (%1)"), std::strerror(error));
    }
}

UserText DecoderFailure(int error)
{
    switch (error) {
    case SF_ERR_UNRECOGNISED_FORMAT:
        return Reason(QT_TRANSLATE_NOOP("SoundFile", "ce n'est pas un fichier son reconnu"));
    case SF_ERR_SYSTEM:
        return Reason(QT_TRANSLATE_NOOP("SoundFile", "erreur de lecture"));
    case SF_ERR_MALFORMED_FILE:
        return Reason(QT_TRANSLATE_NOOP("SoundFile", "fichier son mal formé"));
    case SF_ERR_UNSUPPORTED_ENCODING:
        return Reason(QT_TRANSLATE_NOOP("SoundFile", "codage du son non pris en charge"));
    default:
        return Reason(QT_TRANSLATE_NOOP("SoundFile", "en-tête du fichier son invalide"));
    }
}

// Seconds with three decimals and a decimal comma: "1,133 s".
std::string SecondsText(long long frames, int rate)
{
    // Whole milliseconds, rounded down: 49967 frames at 44100 Hz give 1133. A rate of zero gives 0
    // instead of a division by zero.
    const long long ms = rate > 0 ? frames * 1000 / rate : 0;
    std::string fraction = std::to_string(ms % 1000);
    // Pads to three digits, so 5 ms reads "0,005 s" and not "0,5 s".
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(ms / 1000) + "," + fraction + " s";
}

// A damaged file of floating-point samples may hold NaN or infinities; the
// resampler would spread each over its whole filter. Made finite before it:
// NaN is silence, an infinity the end of the scale it points to, as the
// 8-bit step would clip it.
float Finite(float value)
{
    if (std::isnan(value))
        return 0.0f;
    if (std::isinf(value))
        return value > 0.0f ? 1.0f : -1.0f;
    return value;
}

} // namespace

SoundReader::SoundReader() = default;

SoundReader::~SoundReader() { Close(); }

// May be called at any time and repeatedly, since each handle is reset once released. The decoder
// goes before the descriptor it reads from. failure_ is kept, so the reason can still be asked for
// afterwards.
void SoundReader::Close()
{
    if (resampler_)
        soxr_delete(resampler_);
    resampler_ = nullptr;
    if (file_)
        sf_close(file_);
    file_ = nullptr;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// Returns false in every case, so that a caller can record the reason, release everything and
// leave in one statement.
bool SoundReader::Fail(UserText reason)
{
    failure_ = std::move(reason);
    Close();
    return false;
}

bool SoundReader::Open(const std::filesystem::path& file, int rate)
{
    Close();
    failure_ = {};
    // Non-blocking: opening a pipe for reading would otherwise wait for a
    // writer. Only a regular file goes on to be read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Fail(OpenFailure(errno));
    // From here the descriptor belongs to the reader, which closes it on failure too.
    return OpenDescriptor(fd, rate);
}

bool SoundReader::OpenDescriptor(int fd, int rate)
{
    Close();
    failure_ = {};
    fd_ = fd;
    rate_ = rate;
    // Everything that belongs to one file starts afresh, so a reader can be reused; timing_ is a
    // setting of the caller and stays.
    declaredFrames_ = framesRead_ = 0;
    fileRate_ = channels_ = 0;
    ended_ = flushed_ = lengthFault_ = false;
    decodeSeconds_ = resampleSeconds_ = 0.0;
    pendingStart_ = pendingEnd_ = monoStart_ = monoEnd_ = 0;

    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        return Fail(OpenFailure(errno));
    if (S_ISDIR(info.st_mode))
        return Fail(Reason(QT_TRANSLATE_NOOP("SoundFile", "c'est un dossier")));
    if (!S_ISREG(info.st_mode))
        return Fail(Reason(QT_TRANSLATE_NOOP("SoundFile", "ce n'est pas un fichier ordinaire")));
    if (info.st_size == 0)
        return Fail(Reason(QT_TRANSLATE_NOOP("SoundFile", "fichier vide")));
    // Non-blocking mode served only the opening; the decoder gets a descriptor with ordinary
    // blocking reads.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);

    SF_INFO format{};
    {
        ScopeTimer timer(timing_, decodeSeconds_);
        // SF_FALSE leaves the descriptor ours to close: sf_close will not close it, and Close does
        // so once.
        file_ = sf_open_fd(fd_, SFM_READ, &format, SF_FALSE);
    }
    // With no handle to ask, a null one gives the error of the failed opening.
    if (!file_)
        return Fail(DecoderFailure(sf_error(nullptr)));
    fileRate_ = format.samplerate;
    channels_ = format.channels;
    declaredFrames_ = format.frames;
    mpeg_ = (format.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
    if (fileRate_ < kMinRate || fileRate_ > kMaxRate)
        return Fail(Reason(QT_TRANSLATE_NOOP("SoundFile", "fréquence d'échantillonnage invalide (%1 Hz)"), std::to_string(fileRate_)));
    if (channels_ < 1 || channels_ > kMaxChannels)
        return Fail(Reason(QT_TRANSLATE_NOOP("SoundFile", "nombre de voies invalide (%1)"), std::to_string(channels_)));
    if (declaredFrames_ <= 0)
        return Fail(Reason(QT_TRANSLATE_NOOP("SoundFile", "aucun son dans le fichier")));

    // libsndfile reads as far as the file goes when a header announces more
    // (or less) than is there, and says so in its log as "(should be N)".
    char log[4096] = {};
    sf_command(file_, SFC_GET_LOG_INFO, log, sizeof log);
    lengthFault_ = std::strstr(log, "should be") != nullptr;

    interleaved_.assign(static_cast<std::size_t>(kBlockFrames) * static_cast<std::size_t>(channels_), 0.0f);
    mono_.assign(kBlockFrames, 0.0f);
    if (fileRate_ != rate_) {
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        soxr_error_t error = nullptr;
        // One channel only: the mixing to mono comes before the resampling, so its cost does not
        // grow with the file's channels.
        resampler_ = soxr_create(fileRate_, rate_, 1, &error, nullptr, &quality, nullptr);
        if (!resampler_ || error)
            return Fail(Reason(QT_TRANSLATE_NOOP("SoundFile", "rééchantillonnage impossible")));
        // Room for a block's output and a little more: from 22050 to 44100 Hz, 4096 frames need
        // 8192 places, and 8256 are made.
        resampled_.assign(static_cast<std::size_t>(std::ceil(double(kBlockFrames) * rate_ / fileRate_)) + 64, 0.0f);
    } else {
        resampled_.clear();
    }
    // Large enough for either path of Refill: a resampled block, or a mono block copied as it is.
    pending_.assign(std::max<std::size_t>(resampled_.size(), kBlockFrames), 0.0f);
    return true;
}

// Each turn decodes only when mono_ is used up, then tries to produce output. The loop is needed
// because the resampler may take input and give nothing yet while its filter fills; false means
// the end or a fault, never just an empty turn.
bool SoundReader::Refill()
{
    pendingStart_ = pendingEnd_ = 0;
    while (file_) {
        if (monoStart_ == monoEnd_ && !ended_) {
            sf_count_t got = 0;
            {
                ScopeTimer timer(timing_, decodeSeconds_);
                got = sf_readf_float(file_, interleaved_.data(), kBlockFrames);
            }
            if (got <= 0) {
                ended_ = true;
                // Called once per file, as ended_ prevents another decode. It records a fault
                // without closing, so the samples still held by the resampler are delivered first.
                CheckLength();
            } else {
                framesRead_ += got;
                const float scale = 1.0f / static_cast<float>(channels_);
                for (sf_count_t i = 0; i < got; ++i) {
                    const float* frame = interleaved_.data() + i * channels_;
                    float sum = 0.0f;
                    for (int c = 0; c < channels_; ++c)
                        sum += frame[c];
                    // Two channels at 0.5 and 0.25 give 0.375. The check comes after the mixing,
                    // which can itself make a NaN out of opposite infinities.
                    mono_[static_cast<std::size_t>(i)] = Finite(channels_ == 1 ? sum : sum * scale);
                }
                monoStart_ = 0;
                monoEnd_ = static_cast<std::size_t>(got);
            }
        }

        if (!resampler_) {
            if (monoStart_ == monoEnd_)
                return false;
            std::copy(mono_.begin() + static_cast<std::ptrdiff_t>(monoStart_),
                      mono_.begin() + static_cast<std::ptrdiff_t>(monoEnd_), pending_.begin());
            pendingEnd_ = monoEnd_ - monoStart_;
            monoStart_ = monoEnd_;
            return true;
        }

        std::size_t made = 0;
        {
            ScopeTimer timer(timing_, resampleSeconds_);
            soxr_error_t error = nullptr;
            if (monoStart_ < monoEnd_) {
                std::size_t used = 0;
                error = soxr_process(resampler_, mono_.data() + monoStart_, monoEnd_ - monoStart_, &used,
                                     resampled_.data(), resampled_.size(), &made);
                // Input waiting and room for output, yet nothing taken and
                // nothing given: asking again would give the same.
                if (!error && used == 0 && made == 0)
                    error = "no progress";
                // The resampler may take only part of the block; the rest waits in mono_, and no
                // new block is decoded until it is gone.
                monoStart_ += used;
            } else if (ended_ && !flushed_) {
                // No more input: the resampler gives out what its filter holds.
                error = soxr_process(resampler_, nullptr, 0, nullptr, resampled_.data(), resampled_.size(), &made);
                // The flush may need several calls; only one that gives nothing marks it complete.
                flushed_ = made == 0;
            } else {
                return false;
            }
            if (error) {
                // Fail closes the file, so later calls find file_ null and return false at once.
                Fail(Reason(QT_TRANSLATE_NOOP("SoundFile", "rééchantillonnage impossible")));
                return false;
            }
        }
        std::copy(resampled_.begin(), resampled_.begin() + static_cast<std::ptrdiff_t>(made), pending_.begin());
        pendingEnd_ = made;
        if (made > 0)
            return true;
    }
    return false;
}

void SoundReader::CheckLength()
{
    // A file cut short often ends in a decoding error too: the cut is the
    // reason to give.
    const long long slack = mpeg_ ? kMpegLengthSlack : 0;
    // For an MP3 declaring 100000 frames, 95392 decoded frames pass and 95391 are reported, the
    // slack being 4608. Other formats get no slack.
    if (lengthFault_ || framesRead_ + slack < declaredFrames_)
        failure_ = Reason(QT_TRANSLATE_NOOP("SoundFile", "fichier tronqué ou en-tête incohérent : son lu jusqu'à %1"),
                          SecondsText(framesRead_, fileRate_));
    else if (sf_error(file_) != SF_ERR_NO_ERROR)
        failure_ = Reason(QT_TRANSLATE_NOOP("SoundFile", "erreur de décodage après %1"), SecondsText(framesRead_, fileRate_));
}

// Copies from pending_ and refills it only when empty. Samples beyond `count` stay there for the
// next call of either overload, since both move the same pendingStart_.
std::size_t SoundReader::Read(float* samples, std::size_t count)
{
    std::size_t filled = 0;
    while (filled < count) {
        if (pendingStart_ == pendingEnd_ && !Refill())
            break;
        const std::size_t take = std::min(count - filled, pendingEnd_ - pendingStart_);
        std::memcpy(samples + filled, pending_.data() + pendingStart_, take * sizeof(float));
        pendingStart_ += take;
        filled += take;
    }
    return filled;
}

std::size_t SoundReader::Read(std::uint8_t* samples, std::size_t count)
{
    std::size_t filled = 0;
    while (filled < count) {
        if (pendingStart_ == pendingEnd_ && !Refill())
            break;
        const std::size_t take = std::min(count - filled, pendingEnd_ - pendingStart_);
        // Converted one by one on the way out; pending_ itself stays in floating point, which is
        // what lets the two overloads be mixed.
        for (std::size_t i = 0; i < take; ++i)
            samples[filled + i] = EightBitSample(pending_[pendingStart_ + i]);
        pendingStart_ += take;
        filled += take;
    }
    return filled;
}

} // namespace tonalux
