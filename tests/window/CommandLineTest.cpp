#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/CommandLine.h"

namespace tonalux {
namespace {

CommandRequest Read(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "tonalux");
    return ReadCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

struct Case {
    std::vector<const char*> arguments;
    CommandAction action;
    std::string refused;
};

TEST(CommandLineTest, OurOptionsQtOptionsAndEverythingElse)
{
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
        std::string line;
        for (const char* argument : c.arguments)
            line += std::string(" [") + argument + "]";
        const CommandRequest request = Read(c.arguments);
        EXPECT_EQ(request.action, c.action) << line;
        EXPECT_EQ(request.refused, c.refused) << line;
    }
}

TEST(CommandLineTest, TextsNameWhatWasRefusedAndWhereToLook)
{
    EXPECT_EQ(RefusalText("--bogus"),
              "tonalux : option inconnue « --bogus »\nEssayez « tonalux --help » pour en savoir plus.\n");
    EXPECT_EQ(RefusalText("Spectre.xls"),
              "tonalux : argument inattendu « Spectre.xls »\nEssayez « tonalux --help » pour en savoir plus.\n");
    EXPECT_EQ(RefusalText("-"), "tonalux : argument inattendu « - »\nEssayez « tonalux --help » pour en savoir plus.\n");
    EXPECT_EQ(VersionText("1.0.0"), "tonalux 1.0.0\n");

    const std::string help = HelpText();
    EXPECT_EQ(help.rfind("Utilisation : tonalux", 0), 0u) << help;
    for (const char* mention : {"--help", "--version", "Tonalux.ini", "Spectre.xls", "~/.config/Tonalux"})
        EXPECT_NE(help.find(mention), std::string::npos) << mention;
    EXPECT_EQ(help.back(), '\n');
    // Every line fits a terminal of 80 columns (counted in characters, not in
    // UTF-8 bytes).
    for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
        end = help.find('\n', start);
        std::size_t columns = 0;
        for (std::size_t i = start; i < end; ++i)
            columns += (static_cast<unsigned char>(help[i]) & 0xC0) != 0x80;
        EXPECT_LT(columns, 80u) << help.substr(start, end - start);
    }
}

} // namespace
} // namespace tonalux
