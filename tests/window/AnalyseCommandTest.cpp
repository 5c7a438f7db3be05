// `tonalux --analyse` as a user runs it: the built program, with no display
// and no sound server, its table, its messages, its exit status and its
// picture.

#include <cmath>
#include <gtest/gtest.h>

#include <QImage>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <thread>

#include "tests/data/PitchCases.h"
#include "tests/files/SoundFiles.h"
#include "tests/files/TempDirectory.h"
#include "tests/window/ProgramRun.h"

namespace tonalux::test {
namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class AnalyseCommandTest : public ProgramRunTest {
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        home_ = dir_ / "home";
        std::filesystem::create_directories(home_);
        // Two seconds of a tone between the transform's bins, in two formats.
        WriteSound(dir_ / "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, Tone(446.0, 44100, 2, 2.0));
        WriteSound(dir_ / "b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 1, Tone(262.0, 48000, 1, 2.0));
    }

    // Runs the program with `arguments` in a bare environment: no display, no
    // sound server, a home of its own. `fullTable`: as RunProgram's.
    Outcome RunTonalux(const std::vector<std::string>& arguments,
                       const std::filesystem::path& program = TONALUX_PROGRAM, bool fullTable = false)
    {
        return RunProgram(program, arguments,
                          {"HOME=" + home_.string(), "PATH=/usr/bin:/bin", "LANG=" + lang_,
                           "PULSE_SERVER=unix:/nonexistent/pulse"},
                          dir_, fullTable);
    }

    // Rows of `out` for `file`.
    static std::vector<std::vector<std::string>> RowsOf(const std::string& out, const std::string& file)
    {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : Lines(out)) {
            std::vector<std::string> fields;
            std::istringstream in(line);
            for (std::string field; std::getline(in, field, '\t');)
                fields.push_back(field);
            if (line.back() == '\t')
                fields.emplace_back();
            if (!fields.empty() && fields[0] == file)
                rows.push_back(fields);
        }
        return rows;
    }

    std::filesystem::path home_;
    std::string lang_ = "fr_FR.UTF-8";
};

struct Line {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> errors; // the lines on standard error, in order
    std::vector<std::string> analysed; // the files whose rows appear
};

void PrintTo(const Line& line, std::ostream* out) { *out << line.name; }

class CommandLines : public AnalyseCommandTest, public testing::WithParamInterface<Line> {};

TEST_P(CommandLines, ExitStatusMessagesAndRows)
{
    const Line& line = GetParam();
    ::mkfifo((dir_ / "fifo").c_str(), 0600);
    std::ofstream(dir_ / "text.wav") << std::string(2000, 'x');
    const Outcome outcome = RunTonalux(line.arguments);
    EXPECT_EQ(outcome.status, line.status) << outcome.err;
    EXPECT_EQ(Lines(outcome.err), line.errors);
    if (line.status == 2) {
        EXPECT_EQ(outcome.out, "");
        return;
    }
    ASSERT_EQ(outcome.out.rfind("fichier\tdebut_s\tfrequence_Hz\tnote\tcents\n", 0), 0u) << outcome.out;
    for (const std::string& file : line.analysed) {
        const auto rows = RowsOf(outcome.out, file);
        ASSERT_EQ(rows.size(), 16u) << file; // two seconds of 125 ms windows
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), 5u);
            std::ostringstream start;
            start.setf(std::ios::fixed);
            start.precision(3);
            start << 0.125 * static_cast<double>(i);
            EXPECT_EQ(rows[i][1], start.str());
        }
        const std::string expected = file == "a.wav" ? "LA  3" : "DO  3";
        EXPECT_EQ(rows[5][3], expected) << file;
        EXPECT_TRUE(rows[5][4] == "0" || rows[5][4].find_first_of("+-") == 0) << rows[5][4];
    }
}

const std::string kHelp = "Essayez « tonalux --help » pour en savoir plus.";

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLines,
    testing::Values(
        Line{"TwoGoodFiles", {"--analyse", "a.wav", "b.flac"}, 0, {}, {"a.wav", "b.flac"}},
        Line{"BothReadings", {"--analyse", "--reading=fundamental", "a.wav", "--reading", "peak", "b.flac"}, 0, {},
             {"a.wav", "b.flac"}},
        Line{"BadFilesAmongGoodOnes",
             {"--analyse", "a.wav", "absent.wav", "text.wav", "fifo", "/dev/zero", ".", "b.flac"},
             1,
             {"tonalux : « absent.wav » : fichier introuvable",
              "tonalux : « text.wav » : ce n'est pas un fichier son reconnu",
              "tonalux : « fifo » : ce n'est pas un fichier ordinaire",
              "tonalux : « /dev/zero » : ce n'est pas un fichier ordinaire", "tonalux : « . » : c'est un dossier"},
             {"a.wav", "b.flac"}},
        Line{"PictureThatCannotBeWritten",
             {"--analyse", "--plot=absent/track.png", "a.wav"},
             1,
             {"tonalux : « absent/track.png » : écriture de l'image impossible"},
             {"a.wav"}},
        Line{"PictureOfAFileThatFailed",
             {"--analyse", "--plot=track.png", "absent.wav", "a.wav"},
             1,
             {"tonalux : « absent.wav » : fichier introuvable",
              "tonalux : « track.png » : image non dessinée, le premier fichier n'a pas pu être analysé"},
             {"a.wav"}},
        Line{"NoFile", {"--analyse"}, 2, {"tonalux : aucun fichier à analyser", kHelp}, {}},
        Line{"UnknownOption", {"--analyse", "--loud", "a.wav"}, 2, {"tonalux : option inconnue « --loud »", kHelp}, {}},
        Line{"UnknownReading",
             {"--analyse", "--reading=loud", "a.wav"},
             2,
             {"tonalux : lecture inconnue « loud » (peak ou fundamental)", kHelp},
             {}},
        Line{"FileWithoutAnalyse", {"a.wav"}, 2, {"tonalux : argument inattendu « a.wav »", kHelp}, {}},
        Line{"PlotWithoutAnalyse",
             {"--plot=x.png"},
             2,
             {"tonalux : « --plot=x.png » ne sert qu'avec --analyse", kHelp},
             {}}),
    [](const testing::TestParamInfo<Line>& info) { return std::string(info.param.name); });

// A table nobody receives is a failure, said once; so is a picture that
// cannot be written, beside a table that was.
TEST_F(AnalyseCommandTest, ALostTableOrPictureEndsWithOneMessageAndStatusOne)
{
    const std::string lost = "tonalux : sortie standard : le tableau n'a pas pu être écrit (taille limite atteinte)";
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--analyse", "a.wav"}, {"--analyse", "a.wav", "b.flac"}, {"--analyse", "--plot=track.png", "a.wav"}}) {
        const Outcome outcome = RunTonalux(arguments, TONALUX_PROGRAM, true);
        EXPECT_EQ(outcome.status, 1) << arguments.back();
        EXPECT_EQ(Lines(outcome.err), std::vector<std::string>{lost}) << arguments.back();
    }
    const Outcome picture = RunTonalux({"--analyse", "--plot=/proc/version", "a.wav"});
    EXPECT_EQ(picture.status, 1);
    EXPECT_EQ(Lines(picture.err),
              std::vector<std::string>{"tonalux : « /proc/version » : écriture de l'image impossible"});
    EXPECT_EQ(RowsOf(picture.out, "a.wav").size(), 16u);
}

// A file whose name is not UTF-8 (a Latin-1 "é") is found by its bytes, and
// its rows name it by them.
TEST_F(AnalyseCommandTest, AFileNamedInLatin1IsAnalysed)
{
    const std::string name = "caf\xe9.wav";
    std::filesystem::copy_file(dir_ / "a.wav", dir_ / name);
    for (const char* locale : {"fr_FR.UTF-8", "C"}) {
        lang_ = locale;
        const Outcome outcome = RunTonalux({"--analyse", "--plot=caf\xe9.png", name});
        EXPECT_EQ(outcome.status, 0) << locale << ": " << outcome.err;
        EXPECT_EQ(RowsOf(outcome.out, name).size(), 16u) << locale;
        EXPECT_TRUE(std::filesystem::exists(dir_ / "caf\xe9.png")) << locale;
        std::filesystem::remove(dir_ / "caf\xe9.png");
    }
}

// A copy of the program in a directory of its own, with settings beside it:
// the analysis takes the reading from them, and leaves every file as it was.
TEST_F(AnalyseCommandTest, TheSettingsBesideTheProgramAreReadAndNeverWritten)
{
    const auto program = dir_ / "program";
    std::filesystem::create_directories(program);
    std::filesystem::copy_file(TONALUX_PROGRAM, program / "tonalux");
    // Fundamental reading (ninth line 1), black and white (eighth line 0).
    const std::string settings = "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n0\r\n1\r\n";
    WriteBytes(program / "Tonalux.ini", settings);
    const auto written = std::filesystem::last_write_time(program / "Tonalux.ini");
    // A tone with no fundamental: the fundamental reading names LA 2, the
    // strongest peak one of its harmonics.
    const auto tone = cases::HarmonicTone(220.0, 32768, 2 * 32768, 0.0, 6, 3);
    std::vector<float> samples(tone.size());
    for (std::size_t i = 0; i < tone.size(); ++i)
        samples[i] = (static_cast<float>(tone[i]) - 128.0f) / 128.0f;
    WriteSound(dir_ / "missing.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 32768, 1, samples);

    const Outcome bySettings = RunTonalux({"--analyse", "missing.wav"}, program / "tonalux");
    const Outcome byPeak = RunTonalux({"--analyse", "--reading=peak", "missing.wav"}, program / "tonalux");
    ASSERT_EQ(bySettings.status, 0) << bySettings.err;
    ASSERT_EQ(byPeak.status, 0) << byPeak.err;
    const auto fundamentalRows = RowsOf(bySettings.out, "missing.wav");
    const auto peakRows = RowsOf(byPeak.out, "missing.wav");
    ASSERT_EQ(fundamentalRows.size(), 16u);
    ASSERT_EQ(peakRows.size(), 16u);
    for (std::size_t i = 1; i < 16; ++i) {
        EXPECT_EQ(fundamentalRows[i][3], "LA  2") << i;
        EXPECT_NE(peakRows[i][3], "LA  2") << i;
    }

    EXPECT_EQ(ReadBytes(program / "Tonalux.ini"), settings);
    EXPECT_EQ(std::filesystem::last_write_time(program / "Tonalux.ini"), written);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(program))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Tonalux.ini", "tonalux"}));
    EXPECT_TRUE(std::filesystem::is_empty(home_));
}

// The tuning in the settings names the notes of the table, as in the window:
// LA 3 at 442 Hz read by an instrument in SIb is a written SI 3, in tune. A
// Scala file that cannot be read is said, and equal temperament used.
TEST_F(AnalyseCommandTest, TheTuningOfTheSettingsNamesTheNotes)
{
    const auto program = dir_ / "program";
    std::filesystem::create_directories(program);
    std::filesystem::copy_file(TONALUX_PROGRAM, program / "tonalux");
    WriteSound(dir_ / "la442.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, Tone(442.0, 44100, 1, 2.0));
    const std::string panel = "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n1\r\n";

    WriteBytes(program / "Tonalux.ini", panel + "diapason=442.0\r\ntransposition=2\r\n");
    const Outcome tuned = RunTonalux({"--analyse", "la442.wav"}, program / "tonalux");
    ASSERT_EQ(tuned.status, 0) << tuned.err;
    EXPECT_EQ(tuned.err, "");
    const auto rows = RowsOf(tuned.out, "la442.wav");
    ASSERT_EQ(rows.size(), 16u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][3], "SI  3") << i;
        EXPECT_EQ(rows[i][4], "0") << i;
    }

    WriteBytes(program / "Tonalux.ini", panel + "temperament=scala\r\nscala=/nonexistent/gamme.scl\r\n");
    const Outcome equal = RunTonalux({"--analyse", "la442.wav"}, program / "tonalux");
    EXPECT_EQ(equal.status, 0);
    const auto said = Lines(equal.err);
    ASSERT_EQ(said.size(), 1u) << equal.err;
    EXPECT_EQ(said[0].rfind("tonalux : « /nonexistent/gamme.scl » : ", 0), 0u) << said[0];
    EXPECT_NE(said[0].find("Le tempérament égal le remplace."), std::string::npos) << said[0];
    const auto equalRows = RowsOf(equal.out, "la442.wav");
    ASSERT_EQ(equalRows.size(), 16u);
    for (std::size_t i = 1; i < equalRows.size(); ++i) {
        EXPECT_EQ(equalRows[i][3], "LA  3") << i;
        EXPECT_EQ(equalRows[i][4], "+8") << i; // 1200·log2(442/440)
    }
}

// With an instrument the table has a sixth column, corde, and the cents are
// from that string, past 50: the guitar's MI 3 played 140 c flat, 75 c over
// its SI 2; an instrument file's string given in hertz. An instrument file
// that cannot be read is said, and the table is the chromatic one.
TEST_F(AnalyseCommandTest, AnInstrumentAddsTheStringAndItsCents)
{
    const auto program = dir_ / "program";
    std::filesystem::create_directories(program);
    std::filesystem::copy_file(TONALUX_PROGRAM, program / "tonalux");
    const double flat = 329.6276 * std::exp2(-140.0 / 1200.0);
    const double sharp = 246.9417 * std::exp2(75.0 / 1200.0);
    WriteSound(dir_ / "flat.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, Tone(flat, 44100, 1, 2.0));
    WriteSound(dir_ / "sharp.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, Tone(sharp, 44100, 1, 2.0));
    const std::string panel = "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n1\r\n";
    const auto cents = [](const std::string& text) { return std::stod(text); };

    WriteBytes(program / "Tonalux.ini", panel + "instrument=guitare\r\n");
    const Outcome guitar = RunTonalux({"--analyse", "flat.wav", "sharp.wav"}, program / "tonalux");
    ASSERT_EQ(guitar.status, 0) << guitar.err;
    EXPECT_EQ(guitar.err, "");
    EXPECT_EQ(Lines(guitar.out).at(0), "fichier\tdebut_s\tfrequence_Hz\tnote\tcents\tcorde");
    const auto flatRows = RowsOf(guitar.out, "flat.wav");
    ASSERT_EQ(flatRows.size(), 16u);
    for (std::size_t i = 1; i < flatRows.size(); ++i) {
        ASSERT_EQ(flatRows[i].size(), 6u) << i;
        EXPECT_EQ(flatRows[i][3], "MIb  3") << "the sounding note, " << i;
        EXPECT_NEAR(cents(flatRows[i][4]), -140.0, 3.0) << i;
        EXPECT_EQ(flatRows[i][5], "1") << i;
    }
    const auto sharpRows = RowsOf(guitar.out, "sharp.wav");
    ASSERT_EQ(sharpRows.size(), 16u);
    for (std::size_t i = 1; i < sharpRows.size(); ++i) {
        EXPECT_NEAR(cents(sharpRows[i][4]), 75.0, 3.0) << i;
        EXPECT_EQ(sharpRows[i][5], "2") << i;
    }

    WriteBytes(dir_ / "essai.txt", "Essai\nLA 2\n300\n");
    WriteBytes(program / "Tonalux.ini",
               panel + "instrument=fichier\r\ninstrument_fichier=" + (dir_ / "essai.txt").string() + "\r\n");
    const Outcome file = RunTonalux({"--analyse", "flat.wav"}, program / "tonalux");
    ASSERT_EQ(file.status, 0) << file.err;
    const auto fileRows = RowsOf(file.out, "flat.wav");
    ASSERT_EQ(fileRows.size(), 16u);
    for (std::size_t i = 1; i < fileRows.size(); ++i) {
        EXPECT_NEAR(cents(fileRows[i][4]), 1200.0 * std::log2(flat / 300.0), 3.0) << i;
        EXPECT_EQ(fileRows[i][5], "1") << i;
    }

    WriteBytes(program / "Tonalux.ini", panel + "instrument=fichier\r\ninstrument_fichier=/nonexistent/oud.txt\r\n");
    const Outcome missing = RunTonalux({"--analyse", "flat.wav"}, program / "tonalux");
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(Lines(missing.err),
              (std::vector<std::string>{"tonalux : « /nonexistent/oud.txt » : Le fichier d'instrument « "
                                        "/nonexistent/oud.txt » ne peut pas être lu."}));
    EXPECT_EQ(Lines(missing.out).at(0), "fichier\tdebut_s\tfrequence_Hz\tnote\tcents");
    const auto chromatic = RowsOf(missing.out, "flat.wav");
    ASSERT_EQ(chromatic.size(), 16u);
    EXPECT_EQ(chromatic[3].size(), 5u);
    EXPECT_NEAR(cents(chromatic[3][4]), -40.0, 3.0);
}

// Four notes of the rendered flute, one second each, in order: DO 3, MIb 3,
// FA# 3, LA 3.
std::vector<float> FluteNotes()
{
    std::vector<float> samples;
    for (const int midi : {60, 63, 66, 69}) {
        std::ifstream in(std::filesystem::path(TONALUX_NOTES_DIR) / ("flute-" + std::to_string(midi) + ".raw"),
                         std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes.size() != 32768)
            throw std::runtime_error("missing flute note " + std::to_string(midi));
        for (const char b : bytes)
            samples.push_back((static_cast<float>(static_cast<unsigned char>(b)) - 128.0f) / 128.0f);
    }
    return samples;
}

int CountColour(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

// The picture of the four notes: large enough, each note's colour present in
// both panels' bars, and in black and white only grey bars. The pictures are
// kept beside the test for a look.
TEST_F(AnalyseCommandTest, ThePictureShowsEachNoteInItsColour)
{
    WriteSound(dir_ / "flute.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 32768, 1, FluteNotes());
    const std::string colourPicture = TONALUX_TRACK_PICTURE;
    const Outcome colour = RunTonalux({"--analyse", "--reading=fundamental", "--plot=" + colourPicture, "flute.wav"});
    ASSERT_EQ(colour.status, 0) << colour.err;

    const auto program = dir_ / "program";
    std::filesystem::create_directories(program);
    std::filesystem::copy_file(TONALUX_PROGRAM, program / "tonalux");
    WriteBytes(program / "Tonalux.ini", "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n0\r\n1\r\n");
    const std::string greyPicture = TONALUX_TRACK_PICTURE_BW;
    const Outcome grey = RunTonalux({"--analyse", "--plot=" + greyPicture, "flute.wav"}, program / "tonalux");
    ASSERT_EQ(grey.status, 0) << grey.err;

    const QImage inColour(QString::fromStdString(colourPicture));
    const QImage inGrey(QString::fromStdString(greyPicture));
    ASSERT_FALSE(inColour.isNull());
    ASSERT_FALSE(inGrey.isNull());
    EXPECT_GE(inColour.width(), 1200);
    EXPECT_GE(inColour.height(), 600);
    EXPECT_EQ(inGrey.size(), inColour.size());
    // DO, MIb, FA#, LA: eight windows a note, bars several pixels thick in
    // two panels.
    for (const QRgb c : {qRgb(0, 255, 128), qRgb(0, 0, 255), qRgb(255, 0, 128), qRgb(255, 255, 0)}) {
        EXPECT_GT(CountColour(inColour, c), 1000) << std::hex << c;
        EXPECT_EQ(CountColour(inGrey, c), 0) << std::hex << c;
    }
    EXPECT_GT(CountColour(inGrey, qRgb(128, 128, 128)), 4000);
    EXPECT_LT(CountColour(inColour, qRgb(128, 128, 128)), 100);
}

// The flute's four notes as held notes: the header, one row a note in
// order, steady ones with their vibrato fields empty; the picture draws the
// dense track in each note's colour. Without --analyse, --notes is refused.
TEST_F(AnalyseCommandTest, HeldNotesOfAPhrase)
{
    WriteSound(dir_ / "flute.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 32768, 1, FluteNotes());
    const auto picture = dir_ / "notes.png";
    const Outcome notes = RunTonalux({"--analyse", "--notes", "--plot=" + picture.string(), "flute.wav", "a.wav"});
    ASSERT_EQ(notes.status, 0) << notes.err;
    EXPECT_EQ(notes.err, "");
    const auto lines = Lines(notes.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "fichier\tdebut_s\tduree_s\tnote\tcents\tvibrato_Hz\tvibrato_c");
    const auto rows = RowsOf(notes.out, "flute.wav");
    ASSERT_EQ(rows.size(), 4u) << notes.out;
    const char* names[] = {"DO  3", "MIb  3", "FA#  3", "LA  3"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 7u);
        EXPECT_EQ(rows[i][3], names[i]);
        EXPECT_NEAR(std::stod(rows[i][1]), static_cast<double>(i), 0.25) << "start of " << names[i];
        EXPECT_GT(std::stod(rows[i][2]), 0.5) << "duration of " << names[i];
        EXPECT_EQ(rows[i][4].find('.'), rows[i][4].size() - 2) << "one decimal: " << rows[i][4];
    }
    // The 446 Hz tone of a.wav: LA 3, 23.4 cents sharp, no vibrato.
    const auto tone = RowsOf(notes.out, "a.wav");
    ASSERT_EQ(tone.size(), 1u);
    EXPECT_EQ(tone[0][3], "LA  3");
    EXPECT_NEAR(std::stod(tone[0][4]), 1200.0 * std::log2(446.0 / 440.0), 0.2);
    EXPECT_EQ(tone[0][5], "");
    EXPECT_EQ(tone[0][6], "");

    const QImage image(QString::fromStdString(picture.string()));
    ASSERT_FALSE(image.isNull());
    for (const QRgb colour : {qRgb(0, 255, 128), qRgb(0, 0, 255), qRgb(255, 0, 128), qRgb(255, 255, 0)})
        EXPECT_GT(CountColour(image, colour), 200) << std::hex << colour;

    const Outcome refused = RunTonalux({"--notes", "flute.wav"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--notes"), std::string::npos) << refused.err;
}

// A stiff string's tone, 2.5 s at 44.1 kHz: partial n at n·f0·√(1 + B·n²),
// falling as 1/n and dying away faster the higher it is, as a piano's do.
std::vector<float> StringTone(double f0, double B)
{
    constexpr int kRate = 44100;
    std::vector<float> sound(static_cast<std::size_t>(2.5 * kRate));
    for (int n = 1; n <= 10; ++n) {
        const double f = n * f0 * std::sqrt(1.0 + B * n * n);
        for (std::size_t i = 0; i < sound.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            sound[i] += static_cast<float>(0.25 / n * std::exp(-(0.4 + 0.15 * n) * t) *
                                           std::sin(2.0 * std::numbers::pi * f * t + 0.7 * n));
        }
    }
    return sound;
}

// With instrument=piano each held note's row ends with its string's B, in
// the readout's spelling; a harmonic tone's B is empty. Without it the table
// is the one it always was: the same seven columns, the same rows.
TEST_F(AnalyseCommandTest, HeldNotesOfAPianoStringGiveTheirB)
{
    const auto program = dir_ / "program";
    std::filesystem::create_directories(program);
    std::filesystem::copy_file(TONALUX_PROGRAM, program / "tonalux");
    constexpr double kB = 4.0e-4;
    WriteSound(dir_ / "corde.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, StringTone(220.0, kB));
    WriteSound(dir_ / "harmonique.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, StringTone(220.0, 0.0));
    const std::string panel = "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n1\r\n";
    const std::vector<std::string> arguments = {"--analyse", "--notes", "corde.wav", "harmonique.wav"};

    WriteBytes(program / "Tonalux.ini", panel);
    const Outcome plain = RunTonalux(arguments, program / "tonalux");
    ASSERT_EQ(plain.status, 0) << plain.err;
    WriteBytes(program / "Tonalux.ini", panel + "instrument=piano\r\n");
    const Outcome piano = RunTonalux(arguments, program / "tonalux");
    ASSERT_EQ(piano.status, 0) << piano.err;
    EXPECT_EQ(piano.err, "");

    ASSERT_FALSE(Lines(plain.out).empty());
    ASSERT_FALSE(Lines(piano.out).empty());
    EXPECT_EQ(Lines(plain.out)[0], "fichier\tdebut_s\tduree_s\tnote\tcents\tvibrato_Hz\tvibrato_c");
    EXPECT_EQ(Lines(piano.out)[0], "fichier\tdebut_s\tduree_s\tnote\tcents\tvibrato_Hz\tvibrato_c\tB");
    for (const char* file : {"corde.wav", "harmonique.wav"}) {
        const auto plainRows = RowsOf(plain.out, file);
        const auto pianoRows = RowsOf(piano.out, file);
        ASSERT_EQ(plainRows.size(), 1u) << plain.out;
        ASSERT_EQ(pianoRows.size(), 1u) << piano.out;
        ASSERT_EQ(plainRows[0].size(), 7u);
        ASSERT_EQ(pianoRows[0].size(), 8u);
        EXPECT_EQ(plainRows[0][3], "LA  2");
        EXPECT_EQ(std::vector<std::string>(pianoRows[0].begin(), pianoRows[0].begin() + 7), plainRows[0]) << file;
    }
    const std::string b = RowsOf(piano.out, "corde.wav")[0][7];
    ASSERT_EQ(b.size(), 7u) << "two significant digits and an exponent: " << b;
    EXPECT_EQ(b.substr(1, 1), ".");
    EXPECT_EQ(b.substr(3, 2), "e-");
    EXPECT_NEAR(std::stod(b), kB, 0.1 * kB) << b;
    std::printf("B of the string tone: %s for %.1e (%+.1f %%)\n", b.c_str(), kB, 100.0 * (std::stod(b) / kB - 1.0));
    EXPECT_EQ(RowsOf(piano.out, "harmonique.wav")[0][7], "");
}

} // namespace
} // namespace tonalux::test
