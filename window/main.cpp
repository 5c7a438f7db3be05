#include <QApplication>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>

#include "capture/MakeCapture.h"
#include "files/SettingsFile.h"
#include "window/CommandLine.h"
#include "window/Form1.h"
#include "window/MessageBoxes.h"

namespace {

// SIGTERM (a session ending, `kill`), SIGINT (Ctrl+C) and SIGHUP close the
// window as the user would, so the settings are written before the program
// ends. The handler only writes a byte to a socket pair; the event loop reads
// it and closes the window.
int endSignalSockets[2] = {-1, -1};

void OnEndSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(endSignalSockets[1], &byte, 1);
    errno = savedErrno;
}

bool CatchEndSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, endSignalSockets) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // Answered before any window system is touched: --help and --version work
    // without a display, and a wrong option never opens the window.
    const tonalux::CommandRequest request = tonalux::ReadCommandLine(argc, argv);
    switch (request.action) {
    case tonalux::CommandAction::ShowHelp:
        std::fputs(tonalux::HelpText().c_str(), stdout);
        return 0;
    case tonalux::CommandAction::ShowVersion:
        std::fputs(tonalux::VersionText(TONALUX_VERSION).c_str(), stdout);
        return 0;
    case tonalux::CommandAction::Refuse:
        std::fputs(tonalux::RefusalText(request.refused).c_str(), stderr);
        return tonalux::kUsageExitStatus;
    case tonalux::CommandAction::Run:
        break;
    }

    // Before anything else, so a signal that comes early still waits for the
    // window instead of ending the program unsaved.
    const bool catchingSignals = CatchEndSignals();

    QApplication app(argc, argv);
    // Names the user's configuration directory, where the files go when the
    // program's own directory cannot be written or is a system directory.
    QCoreApplication::setApplicationName("Tonalux");
    // Lets Wayland desktops match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(TONALUX_APP_ID);

    const auto filesDirectory = tonalux::SettingsLocation(
        tonalux::ProgramDirectory(),
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());

    tonalux::MessageBoxes messages;
    // Through the sound server when one answers, PortAudio otherwise.
    const std::unique_ptr<tonalux::Capture> capture = tonalux::MakeCapture(messages);
    tonalux::Form1 window(*capture, messages, filesDirectory);
    messages.SetParent(&window);

    std::unique_ptr<QSocketNotifier> endSignal;
    if (catchingSignals) {
        endSignal = std::make_unique<QSocketNotifier>(endSignalSockets[0], QSocketNotifier::Read);
        QObject::connect(endSignal.get(), &QSocketNotifier::activated, &window, [&window] {
            char byte;
            [[maybe_unused]] const ssize_t read = ::read(endSignalSockets[0], &byte, 1);
            window.close();
        });
    }

    window.show();
    return app.exec();
}
