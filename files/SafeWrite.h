#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "common/Translate.h"

namespace tonalux {

// Replaces `file` with `bytes` so that readers see either the old file or the
// whole new one, never a part: the bytes go to a new file beside it, are
// flushed to the disk, and that file is renamed over `file`. On any failure
// the new file is removed, `file` is left as it was, `error` says why and the
// result is false.
bool WriteFileSafely(const std::filesystem::path& file, std::string_view bytes, std::error_code& error);

// What the user is told when `file` could not be written, and the same in
// French.
UserText WriteFailure(const std::filesystem::path& file, const std::error_code& error);
std::string WriteFailureText(const std::filesystem::path& file, const std::error_code& error);

} // namespace tonalux
