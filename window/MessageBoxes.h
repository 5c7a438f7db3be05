#pragma once

#include "control/Messages.h"

class QWidget;

namespace tonalux {

// Messages as a modal box titled "Tonalux" with an OK button.
class MessageBoxes : public Messages {
public:
    explicit MessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}

    void SetParent(QWidget* parent) { parent_ = parent; }
    void ShowMessage(const std::string& text) override;
    void ShowText(const UserText& text) override;

private:
    QWidget* parent_;
};

} // namespace tonalux
