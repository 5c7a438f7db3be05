#pragma once

#include <cstdio>

#include "window/CommandLine.h"

namespace tonalux {

// `tonalux --analyse`: analyses request.files with the user's settings (read,
// never written), writes the table to standard output, each file's fault as
// one French line on standard error, and the picture of the first file when
// asked. Needs no display and no sound server. Returns the exit status: 0
// when everything was analysed, 1 when a file, the picture or the table's
// output (`out`, standard output in the program) failed.
int RunAnalyseCommand(const CommandRequest& request, std::FILE* out = stdout);

} // namespace tonalux
