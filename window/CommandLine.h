#pragma once

#include <string>
#include <string_view>

namespace tonalux {

// What the command line asks for. Tonalux has no options of its own beyond
// --help and --version; Qt's own options (-platform, -display, -style, ...)
// are left for QApplication, which takes them out of argv.
enum class CommandAction { Run, ShowHelp, ShowVersion, Refuse };

struct CommandRequest {
    CommandAction action = CommandAction::Run;
    std::string refused; // the first argument that is neither ours nor Qt's
};

// Reads argv[1..argc-1] without changing them. An argument Tonalux does not
// know wins over --help and --version, so a mistyped line is never taken for
// a request to open the window.
CommandRequest ReadCommandLine(int argc, const char* const* argv);

// The texts printed for each action, each ending with a line feed. `version`
// is the program's version number ("1.0.0").
std::string HelpText();
std::string VersionText(std::string_view version);
std::string RefusalText(std::string_view refused);

// The process exit status for a refused command line.
inline constexpr int kUsageExitStatus = 2;

} // namespace tonalux
