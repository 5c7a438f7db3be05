/*
 * Lays a help page and its close button over the window. Both are built once, hidden, as children
 * of the window; Show and Hide then only switch them together.
 */
#include "window/HelpView.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>

#include "common/Twips.h"
#include "window/Language.h"

namespace tonalux {

HelpView::HelpView(QWidget* window)
{
    text_ = new QTextBrowser(window);
    text_->setObjectName("RichTextBox1");
    text_->setGeometry(0, 0, Px(15015), Px(7095));
    text_->setOpenLinks(false);
    // The page in the interface's language when there is one, the French
    // page otherwise.
    const QString translated = QStringLiteral(":/aide_%1.html").arg(QString::fromStdString(InterfaceLanguage()));
    // If neither page can be opened the view stays empty, with no message.
    QFile page(QFile::exists(translated) ? translated : QStringLiteral(":/aide.html"));
    if (page.open(QIODevice::ReadOnly))
        text_->setHtml(QString::fromUtf8(page.readAll()));
    text_->hide();

    close_ = new QPushButton(QCoreApplication::translate("HelpView", "Fermer"), window);
    close_->setObjectName("Command6");
    close_->setGeometry(Px(13500), Px(120), Px(1095), Px(375));
    close_->setAutoDefault(false);
    close_->hide();
    // HelpView is no QObject, so the text view serves as context and the connection ends with it.
    QObject::connect(close_, &QPushButton::clicked, text_, [this] { Hide(); });
}

void HelpView::Show()
{
    close_->show();
    text_->show();
    // The order matters: the text covers the whole window, so the button must be raised after it
    // to stay clickable.
    text_->raise();
    close_->raise();
}

void HelpView::Hide()
{
    close_->hide();
    text_->hide();
}

} // namespace tonalux
