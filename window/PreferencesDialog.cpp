/*
 * Stacks a tab widget above a close button and lets callers fill the tabs one page at a time.
 */
#include "window/PreferencesDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tonalux {

PreferencesDialog::PreferencesDialog(QWidget* parent) : QDialog(parent), pages_(new QTabWidget(this))
{
    setObjectName("PreferencesDialog");
    setWindowTitle(tr("Préférences"));
    pages_->setObjectName("PreferencesPages");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Fermer"));
    // Close has the reject role, so its click arrives as rejected; hiding keeps the pages and
    // their state for the next opening.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
}

void PreferencesDialog::AddPage(QWidget* page, const QString& title) { pages_->addTab(page, title); }

} // namespace tonalux
