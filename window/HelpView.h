#pragma once

class QPushButton;
class QTextBrowser;
class QWidget;

namespace tonalux {

// The built-in help: a read-only rich-text view over the whole window and a
// "Fermer" button above it. Created last, so it covers every other child.
class HelpView {
public:
    explicit HelpView(QWidget* window);

    void Show();
    void Hide();

    QTextBrowser* Document() const { return text_; }
    QPushButton* CloseButton() const { return close_; }

private:
    QTextBrowser* text_;
    QPushButton* close_;
};

} // namespace tonalux
