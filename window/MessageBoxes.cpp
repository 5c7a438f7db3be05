/*
 * Holds the caller in exec's own event loop until the box is closed.
 */
#include "window/MessageBoxes.h"

#include <QMessageBox>

namespace tonalux {

void MessageBoxes::ShowMessage(const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, "Tonalux", QString::fromStdString(text), QMessageBox::Ok, parent_);
    box.exec();
}

} // namespace tonalux
