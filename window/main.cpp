#include <QApplication>
#include <QStandardPaths>

#include "capture/Audio.h"
#include "files/SettingsFile.h"
#include "window/Form1.h"
#include "window/MessageBoxes.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Names the user's configuration directory, where the files go when the
    // program's own directory cannot be written.
    QCoreApplication::setApplicationName("Tonalux");

    const auto filesDirectory = tonalux::SettingsLocation(
        tonalux::ProgramDirectory(),
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());

    tonalux::MessageBoxes messages;
    tonalux::Audio capture(messages);
    tonalux::Form1 window(capture, messages, filesDirectory);
    messages.SetParent(&window);
    window.show();
    return app.exec();
}
