#include <QApplication>

#include "control/SyntheticTone.h"
#include "window/Form1.h"
#include "window/MessageBoxes.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    tonalux::MessageBoxes messages;
    // The sound source the window analyses.
    tonalux::SyntheticTone capture(442.0);
    tonalux::Form1 window(capture, messages);
    messages.SetParent(&window);
    window.show();
    return app.exec();
}
