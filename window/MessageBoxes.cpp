/*
 * Shows a text in a modal box and returns once the user closes it; core texts are translated
 * first.
 */
#include "window/MessageBoxes.h"

#include <QMessageBox>

#include "window/Language.h"

namespace tonalux {

void MessageBoxes::ShowMessage(const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, "Tonalux", QString::fromStdString(text), QMessageBox::Ok, parent_);
    box.exec();
}

void MessageBoxes::ShowText(const UserText& text) { ShowMessage(Translated(text).toStdString()); }

} // namespace tonalux
