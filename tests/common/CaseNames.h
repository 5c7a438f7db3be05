#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <utility>

namespace tonalux::test {

// A table case's name made from its text, for GoogleTest (letters, digits and
// underscores only) and for ctest, which shows it where it would otherwise
// show the case's bytes: "1,5" gives 1_comma_5, " 2" sp_2, "" empty.
inline std::string CaseName(std::string_view text)
{
    if (text.empty())
        return "empty";
    std::string name;
    const auto word = [&name](const char* w) {
        if (!name.empty() && name.back() != '_')
            name += '_';
        name += w;
        name += '_';
    };
    static constexpr std::pair<char, const char*> kWords[] = {{'.', "pt"},    {',', "comma"}, {' ', "sp"},
                                                              {'-', "minus"}, {'+', "plus"},  {'&', "amp"},
                                                              {'\t', "tab"},  {'\n', "lf"}};
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            name += c;
            continue;
        }
        const char* w = "x";
        for (const auto& [ch, spelled] : kWords)
            if (ch == c)
                w = spelled;
        word(w);
    }
    while (name.size() > 1 && name.back() == '_')
        name.pop_back();
    return name;
}

// The same for a number, in the shortest form that reads back as it.
inline std::string CaseName(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return CaseName(std::string_view(text, static_cast<std::size_t>(end - text)));
}

} // namespace tonalux::test
