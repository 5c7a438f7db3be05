#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Translate.h"

namespace tonalux {

// What the command line asks for: the window (Run), a text, a refusal, or
// the analysis of sound files. Qt's own options (-platform, -display,
// -style, ...) are left for the application object, which takes them out of
// argv.
enum class CommandAction { Run, ShowHelp, ShowVersion, Refuse, Analyse };

// Which reading --reading asks the file analysis for.
enum class ReadingChoice { Settings, Peak, Fundamental };

struct CommandRequest {
    CommandAction action = CommandAction::Run;
    // Refuse: the first argument that is neither ours nor Qt's, or, when that
    // is empty and `problem` is not, what is wrong with a line of known
    // options.
    std::string refused;
    UserText problem;
    // Analyse: the files in the order given, the reading and the picture.
    std::vector<std::string> files;
    ReadingChoice reading = ReadingChoice::Settings;
    std::string plot;
    // --notes: one row per held note instead of one per window.
    bool notes = false;
};

// Reads argv[1..argc-1] without changing them. An argument Tonalux does not
// know wins over --help and --version, so a mistyped line is never taken for
// a request to open the window. No Qt application object is needed.
CommandRequest ReadCommandLine(int argc, const char* const* argv);

// The texts printed for each action, each ending with a line feed. `version`
// is the program's version number ("1.0.0").
std::string HelpText();
std::string VersionText(std::string_view version);
std::string RefusalText(std::string_view refused);
// The refusal of `request`: RefusalText of what was refused, or its problem.
std::string RefusalText(const CommandRequest& request);

// The process exit status for a refused command line.
inline constexpr int kUsageExitStatus = 2;

} // namespace tonalux
