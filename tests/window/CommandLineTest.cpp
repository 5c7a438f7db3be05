/*
 * Checks how an argument list becomes a CommandRequest, and the wording of the refusal, version
 * and help texts. Each table row goes through Read, which puts the program name in front and calls
 * ReadCommandLine, and the result is compared field by field with the row. The first table covers
 * the choice between running, help, version and refusal; the second covers --analyse with its
 * files and options, and hands refused requests on to RefusalText. The last test calls the text
 * functions directly, so it needs no argument list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/CommandLine.h"

namespace tonalux {
namespace {

// Takes the vector by value because it inserts into it: the table row itself stays as written.
CommandRequest Read(std::vector<const char*> arguments)
{
    // Index 0 holds the program name, as in main, so the row {} arrives as a count of 1 and
    // {"--help", "-x"} as a count of 3.
    arguments.insert(arguments.begin(), "tonalux");
    // Unlike main's argv, this array has no null pointer after its last element, so the reader has
    // to stop at the count.
    return ReadCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

// The arguments as a failure shows them: " [--help] [-x]".
std::string Shown(const std::vector<const char*>& arguments)
{
    std::string line;
    // The brackets tell an empty argument from none: {""} gives " []" while {} gives an empty
    // string.
    for (const char* argument : arguments)
        line += std::string(" [") + argument + "]";
    return line;
}

struct Case {
    std::vector<const char*> arguments;
    CommandAction action;
    // The refused argument exactly as typed. It is empty both when nothing is refused and when the
    // argument "" is, so only the action tells these two apart.
    std::string refused;
};

TEST(CommandLineTest, OurOptionsQtOptionsAndEverythingElse)
{
    // Names must match whole and in the same case: "-platformx" is not taken for "-platform", nor
    // "--Help" for "--help". "-" is refused here, but becomes a file name once --analyse is given.
    const Case cases[] = {
        {{}, CommandAction::Run, ""},
        {{"--help"}, CommandAction::ShowHelp, ""},
        {{"-h"}, CommandAction::ShowHelp, ""},
        {{"--version"}, CommandAction::ShowVersion, ""},
        {{"--version", "--help"}, CommandAction::ShowHelp, ""},
        // Qt's options open the window as usual, with one dash or two.
        {{"-platform", "offscreen"}, CommandAction::Run, ""},
        {{"--platform", "offscreen"}, CommandAction::Run, ""},
        {{"-style=fusion", "-reverse", "-qwindowtitle", "Essai"}, CommandAction::Run, ""},
        {{"-display", ":1", "-name", "accordeur", "-nograb"}, CommandAction::Run, ""},
        // A Qt option's value is skipped whatever it looks like; what follows is read.
        {{"-title", "--bogus", "--version"}, CommandAction::ShowVersion, ""},
        // Anything else is refused, and a refusal wins over --help and --version.
        {{"--bogus"}, CommandAction::Refuse, "--bogus"},
        {{"--help", "-x"}, CommandAction::Refuse, "-x"},
        {{"--version", "Spectre.xls"}, CommandAction::Refuse, "Spectre.xls"},
        {{"-platformx", "offscreen"}, CommandAction::Refuse, "-platformx"},
        {{"--Help"}, CommandAction::Refuse, "--Help"},
        {{"--version=2"}, CommandAction::Refuse, "--version=2"},
        {{"-"}, CommandAction::Refuse, "-"},
        {{"--"}, CommandAction::Refuse, "--"},
        {{""}, CommandAction::Refuse, ""},
    };
    for (const Case& c : cases) {
        const std::string line = Shown(c.arguments);
        const CommandRequest request = Read(c.arguments);
        EXPECT_EQ(request.action, c.action) << line;
        // Compared on accepted rows too, so a request that refuses nothing must leave this field
        // empty.
        EXPECT_EQ(request.refused, c.refused) << line;
    }
}

struct AnalyseCase {
    std::vector<const char*> arguments;
    CommandAction action;
    std::vector<std::string> files;
    // Settings is the value when no --reading is given.
    ReadingChoice reading;
    // Empty means that no image was asked for, which is why an explicit "--plot=" is refused
    // rather than accepted as an empty name.
    std::string plot;
    std::string refusal; // the whole refusal's first line, when refused
};

TEST(CommandLineTest, TheFileAnalysisAndItsOptions)
{
    // "p\xe9" "ak" is written as two literals because a hex escape takes every hex digit that
    // follows: in one literal the "a" would become part of the escape. In "caf\xe9.wav" the dot
    // ends it.
    const AnalyseCase cases[] = {
        {{"--analyse", "a.wav"}, CommandAction::Analyse, {"a.wav"}, ReadingChoice::Settings, "", ""},
        {{"--analyse", "a.wav", "b.flac", "-"}, CommandAction::Analyse, {"a.wav", "b.flac", "-"},
         ReadingChoice::Settings, "", ""},
        // Options anywhere, with = or as the next argument; the last reading wins.
        {{"a.wav", "--reading", "peak", "--analyse", "--reading=fundamental", "--plot", "p.png"},
         CommandAction::Analyse, {"a.wav"}, ReadingChoice::Fundamental, "p.png", ""},
        {{"--analyse", "--reading=peak", "--plot=t.png", "a.wav"}, CommandAction::Analyse, {"a.wav"},
         ReadingChoice::Peak, "t.png", ""},
        // After "--", names that look like options are files; Qt's too.
        {{"--analyse", "--", "--help", "-platform"}, CommandAction::Analyse, {"--help", "-platform"},
         ReadingChoice::Settings, "", ""},
        // Qt's options are still Qt's, before "--".
        {{"-platform", "offscreen", "--analyse", "a.wav"}, CommandAction::Analyse, {"a.wav"},
         ReadingChoice::Settings, "", ""},
        // --help still answers first; an unknown option is still refused first.
        {{"--analyse", "--help", "a.wav"}, CommandAction::ShowHelp, {}, ReadingChoice::Settings, "", ""},
        {{"--analyse", "--help", "--bogus"}, CommandAction::Refuse, {}, ReadingChoice::Settings, "",
         "tonalux : option inconnue « --bogus »"},
        {{"--analyse"}, CommandAction::Refuse, {}, ReadingChoice::Settings, "", "tonalux : aucun fichier à analyser"},
        {{"--analyse=1", "a.wav"}, CommandAction::Refuse, {}, ReadingChoice::Settings, "",
         "tonalux : option inconnue « --analyse=1 »"},
        {{"--analyse", "--reading=Peak", "a.wav"}, CommandAction::Refuse, {}, ReadingChoice::Settings, "",
         "tonalux : lecture inconnue « Peak » (peak ou fundamental)"},
        {{"--analyse", "a.wav", "--reading"}, CommandAction::Refuse, {}, ReadingChoice::Settings, "",
         "tonalux : valeur manquante après « --reading »"},
        {{"--analyse", "--plot=", "a.wav"}, CommandAction::Refuse, {}, ReadingChoice::Settings, "",
         "tonalux : --plot demande le nom de l'image à écrire"},
        // Without --analyse, the analysis's options and files open no window.
        {{"--reading=peak"}, CommandAction::Refuse, {}, ReadingChoice::Settings, "",
         "tonalux : « --reading=peak » ne sert qu'avec --analyse"},
        {{"--plot", "p.png"}, CommandAction::Refuse, {}, ReadingChoice::Settings, "",
         "tonalux : « --plot » ne sert qu'avec --analyse"},
        {{"a.wav"}, CommandAction::Refuse, {}, ReadingChoice::Settings, "", "tonalux : argument inattendu « a.wav »"},
        // Names keep their bytes, UTF-8 or not (a Latin-1 "é", a lone byte).
        {{"--analyse", "--plot=caf\xe9.png", "caf\xe9.wav", "\xff\xfe", "caf\xc3\xa9.wav"}, CommandAction::Analyse,
         {"caf\xe9.wav", "\xff\xfe", "caf\xc3\xa9.wav"}, ReadingChoice::Settings, "caf\xe9.png", ""},
        {{"caf\xe9.wav"}, CommandAction::Refuse, {}, ReadingChoice::Settings, "",
         "tonalux : argument inattendu « caf\xe9.wav »"},
        {{"--analyse", "--reading=p\xe9" "ak", "a.wav"}, CommandAction::Refuse, {}, ReadingChoice::Settings, "",
         "tonalux : lecture inconnue « p\xe9" "ak » (peak ou fundamental)"},
    };
    for (const AnalyseCase& c : cases) {
        const std::string line = Shown(c.arguments);
        const CommandRequest request = Read(c.arguments);
        EXPECT_EQ(request.action, c.action) << line;
        // For a refusal only the message counts; the files, reading and plot in such rows are not
        // compared.
        if (c.action == CommandAction::Refuse) {
            const std::string text = RefusalText(request);
            // Keeps the text before the first newline. The second line, which points to --help, is
            // the same for each refusal checked in full in the last test.
            EXPECT_EQ(text.substr(0, text.find('\n')), c.refusal) << line;
            continue;
        }
        // Help rows reach this point as well: "--analyse --help a.wav" must come back with no
        // files, although one was named.
        EXPECT_EQ(request.files, c.files) << line;
        EXPECT_EQ(request.reading, c.reading) << line;
        EXPECT_EQ(request.plot, c.plot) << line;
    }
}

TEST(CommandLineTest, TextsNameWhatWasRefusedAndWhereToLook)
{
    EXPECT_EQ(RefusalText("--bogus"),
              "tonalux : option inconnue « --bogus »\nEssayez « tonalux --help » pour en savoir plus.\n");
    EXPECT_EQ(RefusalText("Spectre.xls"),
              "tonalux : argument inattendu « Spectre.xls »\nEssayez « tonalux --help » pour en savoir plus.\n");
    // A lone dash is worded as an unexpected argument, not as an unknown option, although it
    // starts with "-".
    EXPECT_EQ(RefusalText("-"), "tonalux : argument inattendu « - »\nEssayez « tonalux --help » pour en savoir plus.\n");
    EXPECT_EQ(VersionText("1.0.0"), "tonalux 1.0.0\n");

    const std::string help = HelpText();
    // Searching backwards from position 0 can only match at the very start, so 0 means the text
    // begins with these words.
    EXPECT_EQ(help.rfind("Utilisation : tonalux", 0), 0u) << help;
    for (const char* mention : {"--help", "--version", "Tonalux.ini", "Spectre.xls", "~/.config/Tonalux", "--analyse",
                                "--reading=peak|fundamental", "--plot=IMAGE.png", "FICHIER"})
        EXPECT_NE(help.find(mention), std::string::npos) << mention;
    // The loop below relies on this final newline: without it the last search would return npos
    // and the last line would have no end.
    EXPECT_EQ(help.back(), '\n');
    // Every line fits a terminal of 80 columns (counted in characters, not in
    // UTF-8 bytes).
    for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
        end = help.find('\n', start);
        std::size_t columns = 0;
        // UTF-8 continuation bytes have 10 as their top two bits, so masking with 0xC0 gives 0x80
        // and they add nothing. "é" is C3 A9: C3 counts as 1, A9 as 0, one column in all.
        for (std::size_t i = start; i < end; ++i)
            columns += (static_cast<unsigned char>(help[i]) & 0xC0) != 0x80;
        EXPECT_LT(columns, 80u) << help.substr(start, end - start);
    }
}

} // namespace
} // namespace tonalux
