#pragma once

#include <string>
#include <string_view>
#include <vector>

// Marks a text of the Qt-free core for translation: lupdate collects it under
// `scope`, and the window shows it through QCoreApplication::translate. The
// core itself only ever sees the French source.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace tonalux {

// A text for the user made by the core: a French source marked with
// QT_TRANSLATE_NOOP, and the values for its %1 to %9. The window translates
// the source first, then fills it, so a translation may move the values.
struct UserText {
    const char* context = "";
    const char* source = "";
    std::vector<std::string> args;
};

// `source` with each %1 to %9 replaced by its value (an absent one by
// nothing): the French text, or a translation of it.
inline std::string FillText(std::string_view source, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '%' && i + 1 < source.size() && source[i + 1] >= '1' && source[i + 1] <= '9') {
            const std::size_t k = static_cast<std::size_t>(source[i + 1] - '1');
            if (k < args.size())
                out += args[k];
            ++i;
        } else {
            out += source[i];
        }
    }
    return out;
}

inline std::string French(const UserText& text) { return FillText(text.source, text.args); }

} // namespace tonalux
