#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/SampleFormat.h"

typedef struct sf_private_tag SNDFILE;
typedef struct soxr* soxr_t;

#include "common/Translate.h"

namespace tonalux {

// Reads a sound file as the frame cycle takes sound from the capture: one
// channel (the file's channels averaged), at the analysis rate (resampled by
// libsoxr when the file's rate differs), in full precision (-1 to 1) or as
// the 8-bit unsigned samples around 128 the capture records (EightBitSample
// of the same values). Decoding is libsndfile's, so WAV, AIFF, FLAC, Ogg
// Vorbis, Opus and MP3 are read.
//
// The file is streamed a block at a time through buffers made at Open and
// sized by the block and the channel count only: memory does not grow with
// the file's length. Only regular files are opened, without blocking, so a
// pipe or a device named as a file is refused instead of waited on.
//
// Every failure sets Error() to a short French reason, without the file's
// name (the caller names it).
class SoundReader {
public:
    // Frames of the file decoded at a time.
    static constexpr int kBlockFrames = 4096;
    // The rates and channel counts a file may declare; anything outside is a
    // header that cannot be right.
    static constexpr int kMinRate = 1000;
    static constexpr int kMaxRate = 1536000;
    static constexpr int kMaxChannels = 64;

    SoundReader();
    ~SoundReader();
    SoundReader(const SoundReader&) = delete;
    SoundReader& operator=(const SoundReader&) = delete;

    // Opens `file` for reading at `rate` samples per second. False, with the
    // reason in Error(), when it cannot be read as sound.
    bool Open(const std::filesystem::path& file, int rate);

    // As Open, on a descriptor the reader takes over (closed by Close or on
    // failure). Used for files already open, such as the fuzzer's.
    bool OpenDescriptor(int fd, int rate);

    // Fills samples[0 .. count-1] with the next samples; returns how many it
    // filled, fewer than `count` only at the end of the sound or on a fault
    // (Error() then says which). Never blocks on anything but the disk. The
    // two may be mixed: each takes the samples that follow the last read.
    std::size_t Read(float* samples, std::size_t count);
    std::size_t Read(std::uint8_t* samples, std::size_t count);

    // Empty while all is well; the reason after a failed Open or a fault
    // found while reading (a file shorter than its header says, a decoding
    // error).
    std::string Error() const { return French(failure_); }
    const UserText& Failure() const { return failure_; }

    void Close();

    // What the file declares.
    int FileRate() const { return fileRate_; }
    int Channels() const { return channels_; }

    // Processor time spent in libsndfile and in libsoxr since Open, in
    // seconds; the benchmark reads them to split the cost of an analysis.
    double DecodeSeconds() const { return decodeSeconds_; }
    double ResampleSeconds() const { return resampleSeconds_; }
    void SetTiming(bool timing) { timing_ = timing; }

private:
    bool Fail(UserText reason);
    // Decodes one block and resamples it into pending_; false at the end.
    bool Refill();
    void CheckLength();

    int fd_ = -1;
    SNDFILE* file_ = nullptr;
    soxr_t resampler_ = nullptr;
    int rate_ = 0;
    int fileRate_ = 0;
    int channels_ = 0;
    long long declaredFrames_ = 0;
    long long framesRead_ = 0;
    bool mpeg_ = false;
    bool lengthFault_ = false;
    bool ended_ = false;
    bool flushed_ = false;
    bool timing_ = false;
    double decodeSeconds_ = 0.0;
    double resampleSeconds_ = 0.0;
    UserText failure_;

    std::vector<float> interleaved_; // kBlockFrames × channels
    std::vector<float> mono_;        // kBlockFrames
    std::size_t monoStart_ = 0;
    std::size_t monoEnd_ = 0;
    std::vector<float> resampled_;   // what one block can give at the analysis rate
    std::vector<float> pending_;     // decoded, mono, at the analysis rate
    std::size_t pendingStart_ = 0;
    std::size_t pendingEnd_ = 0;
};

} // namespace tonalux
