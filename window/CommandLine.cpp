#include "window/CommandLine.h"

#include <algorithm>
#include <array>

namespace tonalux {
namespace {

// Qt's options, in the single-dash form Qt also accepts with two dashes:
// QGuiApplication's, QApplication's and the X11 platform's.
constexpr std::array<std::string_view, 16> kQtOptionsWithValue = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-geometry",
    "-qwindowicon", "-icon", "-qwindowtitle", "-title", "-session", "-style", "-stylesheet", "-display",
    "-name", "-qmljsdebugger",
};
constexpr std::array<std::string_view, 5> kQtFlags = {
    "-reverse", "-testability", "-widgetcount", "-nograb", "-dograb",
};
constexpr std::array<std::string_view, 3> kQtOptionsWithJoinedValue = {
    "-style=", "-stylesheet=", "-qmljsdebugger=",
};

bool Contains(const auto& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

CommandRequest ReadCommandLine(int argc, const char* const* argv)
{
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            help = true;
            continue;
        }
        if (argument == "--version") {
            version = true;
            continue;
        }
        std::string_view option = argument;
        if (option.starts_with("--") && option.size() > 2)
            option.remove_prefix(1);
        if (Contains(kQtOptionsWithValue, option)) {
            ++i; // its value, whatever it looks like
            continue;
        }
        if (Contains(kQtFlags, option)
            || std::any_of(kQtOptionsWithJoinedValue.begin(), kQtOptionsWithJoinedValue.end(),
                           [option](std::string_view prefix) { return option.starts_with(prefix); }))
            continue;
        return {CommandAction::Refuse, std::string(argument)};
    }
    if (help)
        return {CommandAction::ShowHelp, {}};
    if (version)
        return {CommandAction::ShowVersion, {}};
    return {};
}

std::string HelpText()
{
    return "Utilisation : tonalux [--help | --version]\n"
           "\n"
           "Tonalux écoute l'entrée son par défaut, trouve la fréquence la plus forte\n"
           "de ce qu'il entend et la montre en musique et en couleur : fréquence, note,\n"
           "portée, clavier. Sans option, il ouvre sa fenêtre.\n"
           "\n"
           "  -h, --help   affiche cette aide et quitte\n"
           "  --version    affiche la version et quitte\n"
           "\n"
           "Les réglages (Tonalux.ini) et l'export du spectre (Spectre.xls) sont\n"
           "écrits à côté du programme ou, s'il est installé dans le système\n"
           "(/usr/bin) ou que ce dossier est protégé en écriture, dans le dossier\n"
           "de configuration de l'utilisateur (en général ~/.config/Tonalux).\n"
           "Les options de Qt, comme -platform, sont acceptées.\n"
           "Voir aussi : man tonalux\n";
}

std::string VersionText(std::string_view version)
{
    return "tonalux " + std::string(version) + "\n";
}

std::string RefusalText(std::string_view refused)
{
    const bool option = refused.starts_with("-") && refused.size() > 1;
    return std::string("tonalux : ") + (option ? "option inconnue « " : "argument inattendu « ")
        + std::string(refused) + " »\nEssayez « tonalux --help » pour en savoir plus.\n";
}

} // namespace tonalux
