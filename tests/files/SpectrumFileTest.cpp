/*
 * Writes spectra through SpectrumFile into a fresh directory, reads the bytes back and compares
 * them line by line. Lines() splits the export into pairs of frequency and magnitude, kept as text
 * so that number formatting is tested too. MessageRecorder collects what a failed write reports,
 * so that tests can count the messages.
 */
#include "files/SpectrumFile.h"

#include <vector>

#include "TempDirectory.h"
#include "control/PitchEstimator.h"
#include "files/SettingsFile.h"

namespace tonalux {
namespace {

namespace fs = std::filesystem;

class MessageRecorder : public Messages {
public:
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

class SpectrumExport : public test::TempDirectoryTest {
protected:
    fs::path File() const { return dir_ / kSpectrumFileName; }

    // The lines of the export, each checked for its CR LF ending and split
    // at its one tab.
    std::vector<std::pair<std::string, std::string>> Lines() const
    {
        const std::string text = ReadBytes(File());
        std::vector<std::pair<std::string, std::string>> lines;
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t end = text.find("\r\n", pos);
            EXPECT_NE(end, std::string::npos) << "line " << lines.size() << " has no CR LF";
            // Without this break, npos + 2 would wrap to 1 and the loop would scan again from near
            // the front, without end.
            if (end == std::string::npos)
                break;
            const std::string line = text.substr(pos, end - pos);
            const std::size_t tab = line.find('\t');
            EXPECT_NE(tab, std::string::npos);
            // With no tab found, tab + 1 wraps to 0, so the whole line is searched and then stored
            // as both halves: the test fails without an exception.
            EXPECT_EQ(line.find_first_of("\t\r\n", tab + 1), std::string::npos) << line;
            lines.emplace_back(line.substr(0, tab), line.substr(tab + 1));
            pos = end + 2;
        }
        return lines;
    }

    MessageRecorder messages_;
};

// The bins' frequencies step by rate / n hertz.
struct Size {
    int sampleRate;
    int n;
    int step;
    // The last bin's frequency, (n - 1) * step, as a literal: 4095 * 8 = 32760 for 4096 points at
    // 32768 Hz.
    const char* last;
};
void PrintTo(const Size& s, std::ostream* out) { *out << s.sampleRate << " Hz, " << s.n << " points"; }

class ExportSize : public SpectrumExport, public ::testing::WithParamInterface<Size> {};

TEST_P(ExportSize, HasOneLinePerBinAtItsFrequency)
{
    const auto [rate, n, step, last] = GetParam();
    std::vector<double> magnitude(static_cast<std::size_t>(n));
    // A different whole number for each bin, so a shifted or swapped bin shows and rounding plays
    // no part.
    for (int i = 0; i < n; ++i)
        magnitude[i] = 3.0 * i;
    SpectrumFile file(File(), messages_);
    file.WriteSpectrum(rate, n, magnitude.data());

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(lines[i].first, std::to_string(i * step)) << "bin " << i;
        EXPECT_EQ(lines[i].second, std::to_string(3 * i)) << "bin " << i;
    }
    EXPECT_EQ(lines.back().first, last);
    EXPECT_TRUE(messages_.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ExportSize,
                         ::testing::Values(Size{32768, 4096, 8, "32760"}, Size{4096, 256, 16, "4080"},
                                           Size{4096, 4096, 1, "4095"}, Size{32768, 256, 128, "32640"}),
                         [](const auto& info) {
                             // Gives names such as 32768Hz4096: GoogleTest wants them unique, with
                             // only letters, digits and underscores.
                             return std::to_string(info.param.sampleRate) + "Hz" + std::to_string(info.param.n);
                         });

TEST_F(SpectrumExport, MagnitudesRoundHalvesAwayFromZero)
{
    const std::vector<double> magnitude{1234.5, 7.8125, 0.5, 0.49, 2.5, 1e9};
    // Steps of 4096 / 6 = 682.67 Hz make the frequencies round as well: 683, 1365, 2048. Rounding
    // halves to even would instead turn 1234.5 into 1234, 0.5 into 0 and 2.5 into 2.
    EXPECT_EQ(SpectrumText(4096, 6, magnitude.data()),
              "0\t1235\r\n683\t8\r\n1365\t1\r\n2048\t0\r\n2731\t3\r\n3413\t1000000000\r\n");
}

TEST_F(SpectrumExport, WritesTheStoreAsTheEstimateLeftIt)
{
    // The default band covers bins 4 to 1024 of 4096 at 32768 Hz: the bins
    // below and above it were never computed and hold 0.
    const PanelSettings panel;
    // The modulus of 3 + 4i is exactly 5, so a bin reads 5 if it was computed and 0 if it was not.
    std::vector<Complex> spectrum(4096, Complex{3.0, 4.0});
    PitchEstimator estimator;
    estimator.EstimatePitch(spectrum.data(), panel.SampleRate(), panel.WindowSize(), panel);

    SpectrumFile file(File(), messages_);
    file.WriteSpectrum(panel.SampleRate(), panel.WindowSize(), estimator.Magnitude().data());
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4096u);
    for (int i : {0, 1, 2, 3, 1025, 4095})
        EXPECT_EQ(lines[i].second, "0") << "bin " << i;
    // Bins 4 and 1024 are the band's two ends, where an off-by-one would show, as it would at 3
    // and 1025 above.
    for (int i : {4, 55, 1024})
        EXPECT_EQ(lines[i].second, "5") << "bin " << i;
}

TEST_F(SpectrumExport, EachWriteReplacesThePreviousFile)
{
    const std::vector<double> magnitude(4096, 1.0);
    SpectrumFile file(File(), messages_);
    file.WriteSpectrum(32768, 4096, magnitude.data());
    file.WriteSpectrum(4096, 256, magnitude.data());
    EXPECT_EQ(Lines().size(), 256u);
    EXPECT_EQ(Names(), std::vector<std::string>{kSpectrumFileName});
}

TEST_F(SpectrumExport, FailuresAreToldOncePerReasonAndNeverStopTheWrites)
{
    const std::vector<double> magnitude(256, 1.0);
    const fs::path sub = dir_ / "sub";
    SpectrumFile file(sub / kSpectrumFileName, messages_);

    WriteBytes(sub, "a file where the directory should be");
    file.WriteSpectrum(4096, 256, magnitude.data());
    file.WriteSpectrum(4096, 256, magnitude.data());
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_NE(messages_.shown[0].find((sub / kSpectrumFileName).string()), std::string::npos) << messages_.shown[0];

    // Another reason is news to the user.
    fs::remove(sub);
    // Now the parent exists but a directory has taken the file's own name, so the write fails for
    // a different reason.
    fs::create_directories(sub / kSpectrumFileName);
    file.WriteSpectrum(4096, 256, magnitude.data());
    file.WriteSpectrum(4096, 256, magnitude.data());
    EXPECT_EQ(messages_.shown.size(), 2u);
    // A default-built iterator is the end iterator, so equality means the directory is empty.
    EXPECT_EQ(fs::directory_iterator(sub / kSpectrumFileName), fs::directory_iterator());

    // Once the way is clear, the next export is written.
    fs::remove(sub / kSpectrumFileName);
    file.WriteSpectrum(4096, 256, magnitude.data());
    EXPECT_EQ(messages_.shown.size(), 2u);
    // 256 bins at 4096 Hz lie 16 Hz apart, so the sixth byte is the first digit of 16.
    EXPECT_EQ(ReadBytes(sub / kSpectrumFileName).substr(0, 6), "0\t1\r\n1");
    EXPECT_EQ(std::distance(fs::directory_iterator(sub), fs::directory_iterator()), 1);
}

} // namespace
} // namespace tonalux
