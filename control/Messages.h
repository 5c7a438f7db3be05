#pragma once

#include <string>

#include "common/Translate.h"

namespace tonalux {

// The text shown when the device does not start recording within the
// capture's patience, as a frozen sound server does.
inline constexpr const char* kDeviceNotRespondingText =
    QT_TRANSLATE_NOOP("Messages", "Le périphérique d'enregistrement ne répond pas.");

// Tells the user something went wrong: a message box titled "Tonalux" with an
// OK button in the program, a recorder in tests.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void ShowMessage(const std::string& text) = 0;
    // A text the window translates before it shows it; in French where
    // nothing translates.
    virtual void ShowText(const UserText& text) { ShowMessage(French(text)); }
};

} // namespace tonalux
