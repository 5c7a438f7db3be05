#pragma once

#include <string>

namespace tonalux {

// Tells the user something went wrong: a message box titled "Tonalux" with an
// OK button in the program, a recorder in tests.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

} // namespace tonalux
