// The built program's texts under each locale and language setting, as a
// user runs it: --help, a refusal, the file analysis's note names and its
// messages.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/files/SoundFiles.h"
#include "tests/files/TempDirectory.h"
#include "tests/window/ProgramRun.h"
#include "window/CommandLine.h"

namespace tonalux::test {
namespace {

// Runs a private copy of the built program as a child process and compares its exit status,
// standard output and standard error with the texts expected for a language. Each case takes the
// same path: WriteSettings puts a Tonalux.ini beside the copy, Run starts it with a bare
// environment plus the case's locale variables, and the test reads the Outcome. The settings file
// must be written before Run. The tests share no process state between cases, since each run is a
// new process, but the settings file stays in place from one run to the next.
class LanguageCommandTest : public ProgramRunTest {
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        home_ = dir_ / "home";
        program_ = dir_ / "program";
        std::filesystem::create_directories(home_);
        std::filesystem::create_directories(program_);
        // The tests run a copy because the settings file lies beside the executable: writing it
        // next to TONALUX_PROGRAM itself would alter the build's own directory.
        std::filesystem::copy_file(TONALUX_PROGRAM, program_ / "tonalux");
    }

    // The settings beside the program: the panel's nine lines, then `added`.
    void WriteSettings(const std::string& added)
    {
        // The added text starts on the tenth line, so it must bring its own line ending, as in
        // "langue=it\r\n". An empty string leaves just the panel's nine lines.
        WriteBytes(program_ / "Tonalux.ini", "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n0\r\n" + added);
    }

    // Runs the copy with `arguments` and the locale variables `locale`
    // ("LANG=de_DE.UTF-8", ...), nothing else of the caller's environment.
    Outcome Run(const std::vector<std::string>& locale, const std::vector<std::string>& arguments)
    {
        // The environment is built from nothing, so a LANG or LC_ALL set on the machine running
        // the tests cannot decide a case. The sound server's address names a socket under
        // /nonexistent, which keeps the run away from a real server.
        std::vector<std::string> env = {"HOME=" + home_.string(), "PATH=/usr/bin:/bin",
                                        "PULSE_SERVER=unix:/nonexistent/pulse"};
        // An empty list adds nothing, which is how the case without any locale variable is made.
        env.insert(env.end(), locale.begin(), locale.end());
        return RunProgram(program_ / "tonalux", arguments, std::move(env), dir_);
    }

    // Text without a newline comes back whole, since find then gives npos.
    static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

    // The note column of the table's rows after the first (which may start
    // in silence), all equal; "mixed" otherwise.
    static std::string Notes(const std::string& out)
    {
        // Expects the table as --analyse prints it: a header line, then tab-separated rows with
        // the note in the fourth column. Without a second full row the result is empty, which
        // matches none of the expected notes.
        std::istringstream in(out);
        std::string line;
        std::getline(in, line);
        std::string note;
        int row = 0;
        while (std::getline(in, line)) {
            std::vector<std::string> fields;
            std::istringstream cells(line);
            for (std::string field; std::getline(cells, field, '\t');)
                fields.push_back(field);
            // The order of the two conditions matters: a row with fewer than four cells is dropped
            // before the counter moves, so the row skipped as the first is the first complete one.
            if (fields.size() < 4 || ++row == 1)
                continue;
            // An empty note is accepted until a name has been seen; after that, an empty cell
            // differs from the name and gives "mixed" too.
            if (!note.empty() && fields[3] != note)
                return "mixed: " + note + ", " + fields[3];
            note = fields[3];
        }
        return note;
    }

    // HOME of each run, a fresh directory, so the user's own files there play no part.
    std::filesystem::path home_;
    std::filesystem::path program_;
};

struct HelpCase {
    // Whole NAME=value entries, passed on unchanged; several may be given to test which one wins.
    std::vector<std::string> locale;
    const char* settings; // the added lines of Tonalux.ini
    const char* first;    // the help's first line
};

// French where the locale is French or names no language, and where the
// setting says so; the translation of the language otherwise, English for a
// language without one. LC_ALL over LC_MESSAGES over LANG.
TEST_F(LanguageCommandTest, HelpSpeaksTheLanguageOfTheLocaleOrTheSetting)
{
    const std::string french = HelpText(); // no translation in this process: the source
    // The later rows pin down the fallbacks. An empty LC_ALL counts as unset, so LANG=de_DE.UTF-8
    // still gives German. A recognised langue beats the locale, while auto, an empty value or a
    // name such as klingonisch leaves the choice to it.
    const HelpCase cases[] = {
        {{"LANG=fr_FR.UTF-8"}, "", "Utilisation : tonalux [--help | --version]"},
        {{"LANG=C"}, "", "Utilisation : tonalux [--help | --version]"},
        {{"LANG=POSIX"}, "", "Utilisation : tonalux [--help | --version]"},
        {{"LC_ALL=C.UTF-8"}, "", "Utilisation : tonalux [--help | --version]"},
        {{}, "", "Utilisation : tonalux [--help | --version]"},
        {{"LANG=en_US.UTF-8"}, "", "Usage: tonalux [--help | --version]"},
        {{"LANG=en_GB.UTF-8"}, "", "Usage: tonalux [--help | --version]"},
        {{"LANG=de_DE.UTF-8"}, "", "Aufruf: tonalux [--help | --version]"},
        {{"LANG=de_AT.UTF-8"}, "", "Aufruf: tonalux [--help | --version]"},
        {{"LANG=es_ES.UTF-8"}, "", "Uso: tonalux [--help | --version]"},
        {{"LANG=it_IT.UTF-8"}, "", "Uso: tonalux [--help | --version]"},
        {{"LANG=ja_JP.UTF-8"}, "", "Usage: tonalux [--help | --version]"},
        {{"LANG=fr_FR.UTF-8", "LC_ALL=de_DE.UTF-8"}, "", "Aufruf: tonalux [--help | --version]"},
        {{"LANG=fr_FR.UTF-8", "LC_MESSAGES=en_US.UTF-8"}, "", "Usage: tonalux [--help | --version]"},
        {{"LANG=de_DE.UTF-8", "LC_ALL="}, "", "Aufruf: tonalux [--help | --version]"},
        {{"LANG=en_US.UTF-8"}, "langue=it\r\n", "Uso: tonalux [--help | --version]"},
        {{"LANG=de_DE.UTF-8"}, "langue=fr\r\n", "Utilisation : tonalux [--help | --version]"},
        {{"LANG=C"}, "langue=de\r\n", "Aufruf: tonalux [--help | --version]"},
        {{"LANG=de_DE.UTF-8"}, "langue=auto\r\n", "Aufruf: tonalux [--help | --version]"},
        {{"LANG=de_DE.UTF-8"}, "langue=klingonisch\r\n", "Aufruf: tonalux [--help | --version]"},
        {{"LANG=fr_FR.UTF-8"}, "langue=\r\n", "Utilisation : tonalux [--help | --version]"},
    };
    for (const HelpCase& c : cases) {
        WriteSettings(c.settings);
        const Outcome help = Run(c.locale, {"--help"});
        // The label joins the locale and the added setting, because the expectations let the loop
        // go on and several cases may fail in one run.
        std::string shown;
        for (const std::string& v : c.locale)
            shown += v + " ";
        shown += c.settings;
        EXPECT_EQ(help.status, 0) << shown;
        EXPECT_EQ(FirstLine(help.out), c.first) << shown;
        // French can be compared in full with the text built in this process. For the
        // translations, the mention of the manual page near the words checked stands in for the
        // rest of the text.
        if (std::string(c.first).starts_with("Utilisation"))
            EXPECT_EQ(help.out, french) << shown;
        else
            EXPECT_NE(help.out.find("man tonalux"), std::string::npos) << shown;
    }
}

TEST_F(LanguageCommandTest, RefusalsAndFileFaultsInEachLanguage)
{
    WriteSettings("");
    struct Case {
        const char* lang;
        const char* refusal;
        const char* fault;
    };
    // Both messages are compared whole with standard error, so the quotation marks, the spacing
    // before the colon and the final newline count, and any extra output there fails the case.
    const Case cases[] = {
        {"LANG=C", "tonalux : option inconnue « --loud »\nEssayez « tonalux --help » pour en savoir plus.\n",
         "tonalux : « absent.wav » : fichier introuvable\n"},
        {"LANG=fr_FR.UTF-8", "tonalux : option inconnue « --loud »\nEssayez « tonalux --help » pour en savoir plus.\n",
         "tonalux : « absent.wav » : fichier introuvable\n"},
        {"LANG=en_US.UTF-8", "tonalux: unknown option '--loud'\nTry 'tonalux --help' for more information.\n",
         "tonalux: 'absent.wav': file not found\n"},
        {"LANG=de_DE.UTF-8", "tonalux: unbekannte Option „--loud“\n„tonalux --help“ gibt weitere Auskunft.\n",
         "tonalux: „absent.wav“: Datei nicht gefunden\n"},
        {"LANG=es_ES.UTF-8", "tonalux: opción desconocida «--loud»\nPruebe «tonalux --help» para más información.\n",
         "tonalux: «absent.wav»: archivo no encontrado\n"},
        {"LANG=it_IT.UTF-8", "tonalux: opzione sconosciuta «--loud»\nProvare «tonalux --help» per maggiori informazioni.\n",
         "tonalux: «absent.wav»: file non trovato\n"},
    };
    for (const Case& c : cases) {
        const Outcome refused = Run({c.lang}, {"--loud"});
        EXPECT_EQ(refused.status, 2) << c.lang;
        EXPECT_EQ(refused.err, c.refusal) << c.lang;
        // The refused option ends with status 2, the missing file with 1. The header is still
        // expected on standard output, although no row follows it.
        const Outcome absent = Run({c.lang}, {"--analyse", "absent.wav"});
        EXPECT_EQ(absent.status, 1) << c.lang;
        EXPECT_EQ(absent.err, c.fault) << c.lang;
        // The table's header names its columns for scripts, in every language.
        EXPECT_EQ(absent.out, "fichier\tdebut_s\tfrequence_Hz\tnote\tcents\n") << c.lang;
    }
}

struct NoteCase {
    const char* lang;
    const char* settings;
    // Also selects the sound file, so it must be one of the three frequencies written by the test.
    double frequency;
    const char* note;
};

// 440 Hz is LA 3 in solfège and A4 in letters and in German; the B flat
// above it is SIb 3, Bb4, and B4 in German, where the B is H4.
TEST_F(LanguageCommandTest, TheAnalysisNamesNotesAsTheLanguageOrTheSettingSays)
{
    // Three neighbouring semitones in equal temperament: 440 × 2^(1/12) is about 466.16 and 440 ×
    // 2^(2/12) about 493.88. They are needed because B4 means 493.88 Hz in letters but 466.16 Hz
    // in German. They are written once, as only locale and settings change between runs.
    WriteSound(dir_ / "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, Tone(440.0, 44100, 1, 1.0));
    WriteSound(dir_ / "bb.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, Tone(466.16, 44100, 1, 1.0));
    WriteSound(dir_ / "b.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, Tone(493.88, 44100, 1, 1.0));
    // Without a notation line the language picks the names, even when langue set it: LANG=C with
    // langue=en gives A4. A notation line overrides that, but its value is case-sensitive: Solfege
    // with a capital is passed over and German keeps H4.
    const NoteCase cases[] = {
        {"LANG=C", "", 440.0, "LA  3"},
        {"LANG=fr_FR.UTF-8", "", 440.0, "LA  3"},
        {"LANG=fr_FR.UTF-8", "", 466.16, "SIb  3"},
        {"LANG=en_US.UTF-8", "", 440.0, "A4"},
        {"LANG=en_US.UTF-8", "", 466.16, "Bb4"},
        {"LANG=en_US.UTF-8", "", 493.88, "B4"},
        {"LANG=de_DE.UTF-8", "", 440.0, "A4"},
        {"LANG=de_DE.UTF-8", "", 466.16, "B4"},
        {"LANG=de_DE.UTF-8", "", 493.88, "H4"},
        {"LANG=es_ES.UTF-8", "", 440.0, "LA  3"},
        {"LANG=it_IT.UTF-8", "", 493.88, "SI  3"},
        {"LANG=en_US.UTF-8", "notation=solfege\r\n", 440.0, "LA  3"},
        {"LANG=en_US.UTF-8", "notation=allemand\r\n", 466.16, "B4"},
        {"LANG=fr_FR.UTF-8", "notation=lettres\r\n", 466.16, "Bb4"},
        {"LANG=de_DE.UTF-8", "notation=lettres\r\n", 493.88, "B4"},
        {"LANG=de_DE.UTF-8", "notation=Solfege\r\n", 493.88, "H4"},
        {"LANG=C", "langue=en\r\n", 440.0, "A4"},
        {"LANG=en_US.UTF-8", "langue=fr\r\n", 440.0, "LA  3"},
    };
    for (const NoteCase& c : cases) {
        WriteSettings(c.settings);
        // The exact comparison with 440.0 holds because table and test use the same literal. Of
        // the others, 466.16 lies below 480 and takes bb.wav, and 493.88 takes b.wav.
        const char* file = c.frequency == 440.0 ? "a.wav" : c.frequency < 480.0 ? "bb.wav" : "b.wav";
        const Outcome analysed = Run({c.lang}, {"--analyse", file});
        // A failed run ends the whole test here, since its output would have no notes worth
        // comparing.
        ASSERT_EQ(analysed.status, 0) << analysed.err;
        EXPECT_EQ(Notes(analysed.out), c.note) << c.lang << " " << c.settings << " " << c.frequency << " Hz";
    }
}

} // namespace
} // namespace tonalux::test
