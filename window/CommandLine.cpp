/*
 * Turns the program's arguments into one CommandRequest and builds the texts for help, version and
 * refusals. ReadCommandLine takes Qt's options out, gives the rest to QCommandLineParser and keeps
 * a raw copy of them, which serves to name the argument at fault. A refusal carries either that
 * argument or a problem with its own message, and RefusalText(request) chooses between the two.
 * Problems are stored as source text and translated only when the refusal is printed, so reading
 * the line can come before any application object or language is set up.
 */
#include "window/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <array>

namespace tonalux {
namespace {

// A text of the command line in the interface's language.
std::string Text(const char* source) { return QCoreApplication::translate("CommandLine", source).toStdString(); }

// Holds the source text untranslated, with the one value that replaces its %1. Messages without a
// %1 leave the value empty.
UserText Problem(const char* source, std::string value = {}) { return {"CommandLine", source, {std::move(value)}}; }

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
// Matched by prefix, with the value in the same argument: "-style=fusion" is one argument to drop,
// while "-style fusion", from the first list, is two.
constexpr std::array<std::string_view, 3> kQtOptionsWithJoinedValue = {
    "-style=", "-stylesheet=", "-qmljsdebugger=",
};

// Tonalux's own options.
constexpr std::array<std::string_view, 5> kFlags = {"h", "help", "version", "analyse", "notes"};
// These two lists repeat the names declared to the parser in ReadCommandLine and must change with
// them. A name declared only there would be blamed by FaultyOption whenever the parser fails.
constexpr std::array<std::string_view, 2> kOptionsWithValue = {"reading", "plot"};

bool Contains(const auto& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// takesValue is set on each call, and is true only when the value is the next argument, which the
// caller must then skip too.
bool IsQtOption(std::string_view argument, bool& takesValue)
{
    std::string_view option = argument;
    // "--platform" becomes "-platform", the form the lists use. A bare "--" is left whole, as it
    // ends the options and matches no entry.
    if (option.starts_with("--") && option.size() > 2)
        option.remove_prefix(1);
    takesValue = Contains(kQtOptionsWithValue, option);
    return takesValue || Contains(kQtFlags, option)
        || std::any_of(kQtOptionsWithJoinedValue.begin(), kQtOptionsWithJoinedValue.end(),
                       [option](std::string_view prefix) { return option.starts_with(prefix); });
}

// A lone "-" is not an option, and neither is "--", the end of the options.
bool LooksLikeOption(std::string_view argument) { return argument.size() > 1 && argument[0] == '-' && argument != "--"; }

// The option's name without its dashes and value: "reading" for
// "--reading=peak".
std::string_view OptionName(std::string_view argument)
{
    // "--reading=peak" loses two characters and "-h" one. Without a "=", find() gives npos and
    // substr() keeps the whole remainder. The argument must start with a dash, as LooksLikeOption
    // ensures.
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument.substr(0, argument.find('='));
}

// The argument that made the parser fail: an unknown name, or a value given
// to an option that takes none.
std::string FaultyOption(const std::vector<std::string>& kept)
{
    // Returns the first fault in the order typed. What follows "--" is a file name, whatever it
    // looks like, so the search stops there.
    for (const std::string& argument : kept) {
        if (argument == "--")
            break;
        if (!LooksLikeOption(argument))
            continue;
        const std::string_view name = OptionName(argument);
        const bool joinedValue = argument.find('=') != std::string::npos;
        // "--foo" is faulty by its name and "--notes=1" by its value, while "--plot=a.png" passes.
        // An empty result tells the caller that neither kind was found.
        if (!(Contains(kFlags, name) || Contains(kOptionsWithValue, name)) || (Contains(kFlags, name) && joinedValue))
            return argument;
    }
    return {};
}

// An argument's bytes back from the parser.
std::string Bytes(const QString& argument) { return argument.toLatin1().toStdString(); }

} // namespace

CommandRequest ReadCommandLine(int argc, const char* const* argv)
{
    // The arguments go through the parser as Latin-1, one character a byte,
    // and come back with Bytes(): a file name is the bytes it was given as,
    // whatever the locale, UTF-8 or not.
    // Qt's options are Qt's: they are taken out before Tonalux's own are read.
    QStringList arguments{QStringLiteral("tonalux")};
    // The parser's arguments as raw bytes, in the same order but without the leading program name,
    // for messages that quote what was typed.
    std::vector<std::string> kept;
    bool endOfOptions = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        bool takesValue = false;
        if (!endOfOptions && IsQtOption(argument, takesValue)) {
            // Adds 1 when the value is a separate argument. If the option is the last one, i only
            // moves past argc and the loop ends.
            i += takesValue; // its value, whatever it looks like
            continue;
        }
        // The "--" is passed on as well: the parser needs it, and the check for a missing
        // --analyse looks for it. From here on "-style" is a file name and no longer Qt's.
        endOfOptions = endOfOptions || argument == "--";
        arguments << QString::fromLatin1(argument.data(), static_cast<qsizetype>(argument.size()));
        kept.emplace_back(argument);
    }

    QCommandLineParser parser;
    // "-version" is the long option, as Qt's own single-dash words are.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption analyse(QStringLiteral("analyse"));
    // Giving a value name, the third argument, is what makes the parser expect a value for this
    // option and for --plot. The flags have none, so a value joined to them makes the parse fail.
    const QCommandLineOption reading(QStringLiteral("reading"), QString(), QStringLiteral("lecture"));
    const QCommandLineOption plot(QStringLiteral("plot"), QString(), QStringLiteral("image"));
    const QCommandLineOption notes(QStringLiteral("notes"));
    parser.addOptions({help, version, analyse, reading, plot, notes});

    CommandRequest request;
    // parse() reports failure by its result, where process() would print a message and end the
    // program itself.
    if (!parser.parse(arguments)) {
        request.action = CommandAction::Refuse;
        request.refused = FaultyOption(kept);
        // With names and joined values ruled out, what remains is an option with no value after
        // it, and that can only be the last argument. For "--analyse --plot" the message names
        // "--plot". A failed parse had at least one argument, so back() has something to return.
        if (request.refused.empty())
            request.problem = Problem(QT_TRANSLATE_NOOP("CommandLine", "valeur manquante après « %1 »"), kept.back());
        return request;
    }

    const QStringList positional = parser.positionalArguments();
    if (!parser.isSet(analyse)) {
        // Without --analyse, any file name or --reading, --plot, even "--",
        // is a mistake: never open the window for it.
        const std::string first = positional.isEmpty() ? std::string() : Bytes(positional.front());
        // Goes through the arguments as typed, so the first misplaced one is named. "--help
        // song.wav" is refused for "song.wav": this check runs before help and version are looked
        // at.
        for (const std::string& argument : kept) {
            const bool ours = LooksLikeOption(argument)
                              && (Contains(kOptionsWithValue, OptionName(argument)) || OptionName(argument) == "notes");
            if (ours)
                return {CommandAction::Refuse, {},
                        Problem(QT_TRANSLATE_NOOP("CommandLine", "« %1 » ne sert qu'avec --analyse"), argument), {},
                        ReadingChoice::Settings, {}};
            if (argument == "--" || (!positional.isEmpty() && argument == first))
                return {CommandAction::Refuse, argument, {}, {}, ReadingChoice::Settings, {}};
        }
    }
    // Tested before the values of the analysis options, so "--analyse --reading=x --help" shows
    // the help without complaining about x. Help also wins over version.
    if (parser.isSet(help))
        return {CommandAction::ShowHelp, {}, {}, {}, ReadingChoice::Settings, {}};
    if (parser.isSet(version))
        return {CommandAction::ShowVersion, {}, {}, {}, ReadingChoice::Settings, {}};
    // Only a line with nothing left after Qt's options gets here, and the untouched request asks
    // for the window.
    if (!parser.isSet(analyse))
        return request;

    // Set ahead, so that each early return below is a refusal. It becomes Analyse only once all
    // the checks have passed.
    request.action = CommandAction::Refuse;
    if (parser.isSet(reading)) {
        const QString value = parser.value(reading);
        // An exact comparison: "Peak" is refused. When the option is repeated, value() gives the
        // last one.
        if (value == QLatin1String("peak"))
            request.reading = ReadingChoice::Peak;
        else if (value == QLatin1String("fundamental"))
            request.reading = ReadingChoice::Fundamental;
        else {
            request.problem = Problem(QT_TRANSLATE_NOOP("CommandLine", "lecture inconnue « %1 » (peak ou fundamental)"),
                                      Bytes(value));
            return request;
        }
    }
    if (parser.isSet(plot)) {
        request.plot = Bytes(parser.value(plot));
        // "--plot=" gives an empty name. It must be refused here, because further on an empty plot
        // means that no picture was asked for.
        if (request.plot.empty()) {
            request.problem = Problem(QT_TRANSLATE_NOOP("CommandLine", "--plot demande le nom de l'image à écrire"));
            return request;
        }
    }
    // No check is needed: --notes goes with either reading and with --plot.
    request.notes = parser.isSet(notes);
    for (const QString& file : positional)
        request.files.push_back(Bytes(file));
    // Reached by "--analyse" alone, for example, or when the only other arguments were options.
    if (request.files.empty()) {
        request.problem = Problem(QT_TRANSLATE_NOOP("CommandLine", "aucun fichier à analyser"));
        return request;
    }
    request.action = CommandAction::Analyse;
    return request;
}

// Qt looks up a translation by the whole source string, so changing even a space in one of these
// two texts shows it in French until its translations are updated to match.
std::string HelpText()
{
    return Text(QT_TRANSLATE_NOOP("CommandLine",
                                  "Utilisation : tonalux [--help | --version]\n"
                                  "              tonalux --analyse [--reading=peak|fundamental]\n"
                                  "                      [--plot=IMAGE.png] FICHIER...\n"
                                  "\n"
                                  "Tonalux écoute l'entrée son par défaut, trouve la fréquence la plus forte\n"
                                  "de ce qu'il entend et la montre en musique et en couleur : fréquence, note,\n"
                                  "portée, clavier. Sans option, il ouvre sa fenêtre.\n"
                                  "\n"
                                  "  -h, --help   affiche cette aide et quitte\n"
                                  "  --version    affiche la version et quitte\n"
                                  "  --analyse    analyse des fichiers son (WAV, FLAC, Ogg, Opus, MP3...)\n"
                                  "               sans fenêtre ni écran, comme la fenêtre analyserait le\n"
                                  "               même son entendu, et écrit sur la sortie standard un\n"
                                  "               tableau séparé par des tabulations, une ligne par\n"
                                  "               fenêtre d'analyse : fichier, début (s), fréquence (Hz,\n"
                                  "               0 sans estimation), note (« LA  3 », « --- »), écart en\n"
                                  "               cents (vide sans note)\n"
                                  "  --reading=peak|fundamental\n"
                                  "               la lecture de l'analyse : le pic dominant ou la\n"
                                  "               fondamentale (par défaut, celle des réglages)\n"
                                  "  --plot=IMAGE.png\n"
                                  "               dessine aussi la hauteur du premier fichier au fil du\n"
                                  "               temps, avec l'écart en cents, dans l'image PNG nommée\n"
                                  "\n"
                                  "L'analyse prend les réglages de Tonalux.ini (fréquence d'échantillonnage,\n"
                                  "fenêtre, bande, amortissement, correction, lecture, couleur, diapason,\n"
                                  "tempérament, transposition) et n'écrit jamais ce fichier. Elle se\n"
                                  "termine par 0 si tout a été analysé, 1 si un fichier n'a pas pu l'être\n"
                                  "(la raison est écrite sur l'erreur standard), 2 si la ligne de commande\n"
                                  "est fautive.\n"
                                  "\n"
                                  "Les réglages (Tonalux.ini) et l'export du spectre (Spectre.xls) sont\n"
                                  "écrits à côté du programme ou, s'il est installé dans le système\n"
                                  "(/usr/bin) ou que ce dossier est protégé en écriture, dans le dossier\n"
                                  "de configuration de l'utilisateur (en général ~/.config/Tonalux).\n"
                                  "Les options de Qt, comme -platform, sont acceptées.\n"
                                  "Voir aussi : man tonalux\n"))
           // The held notes' option, in a text of its own so the rest keeps its
           // translations.
           + Text(QT_TRANSLATE_NOOP("CommandLine",
                                    "\n"
                                    "  --analyse --notes\n"
                                    "               une ligne par note tenue au lieu d'une par fenêtre :\n"
                                    "               fichier, début (s), durée (s), note, écart médian en\n"
                                    "               cents, vitesse (Hz) et amplitude (cents) du vibrato\n"
                                    "               (vides sans vibrato) ; la hauteur y est suivie toutes\n"
                                    "               les 10 ms au plus, et --plot la dessine\n"));
}

std::string VersionText(std::string_view version)
{
    return "tonalux " + std::string(version) + "\n";
}

std::string RefusalText(std::string_view refused)
{
    // "-x" is called an unknown option, while "song.wav" and a lone "-" are unexpected arguments.
    const bool option = refused.starts_with("-") && refused.size() > 1;
    const std::string text = option
                                 ? Text(QT_TRANSLATE_NOOP("CommandLine", "tonalux : option inconnue « %1 »\n"))
                                 : Text(QT_TRANSLATE_NOOP("CommandLine", "tonalux : argument inattendu « %1 »\n"));
    // The argument is put in after translation, as bytes, so it is quoted just as it was typed.
    return FillText(text, {std::string(refused)}) +
           Text(QT_TRANSLATE_NOOP("CommandLine", "Essayez « tonalux --help » pour en savoir plus.\n"));
}

std::string RefusalText(const CommandRequest& request)
{
    // An empty source means that no problem was recorded, and the refused argument is then the
    // reason. The pointer is read without a null test, so it must always point to a string.
    if (!*request.problem.source)
        return RefusalText(request.refused);
    // Looked up in the context stored with the problem, which must be the one its source was
    // marked with, or the translation is not found. The values are filled in afterwards, so a
    // translation may place %1 where its grammar wants it.
    const QByteArray problem = QCoreApplication::translate(request.problem.context, request.problem.source).toUtf8();
    return "tonalux : " + FillText(problem.toStdString(), request.problem.args) + "\n" +
           Text(QT_TRANSLATE_NOOP("CommandLine", "Essayez « tonalux --help » pour en savoir plus.\n"));
}

} // namespace tonalux
