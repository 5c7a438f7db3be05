#include <QApplication>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

#include "capture/MakeCapture.h"
#include "files/SettingsFile.h"
#include "playback/MakePlayback.h"
#include "window/AnalyseCommand.h"
#include "window/CommandLine.h"
#include "window/EndSignals.h"
#include "window/Form1.h"
#include "window/Language.h"
#include "window/MessageBoxes.h"

namespace {

// The language of the settings and the locale, for a run that only prints: it
// reads the settings from where the window would, creating nothing.
void SpeakUsersLanguage()
{
    QCoreApplication::setApplicationName("Tonalux");
    const auto directory = tonalux::ReadOnlySettingsLocation(
        tonalux::ProgramDirectory(),
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());
    tonalux::UseLanguage(tonalux::StartLanguage(directory / tonalux::kSettingsFileName));
}

} // namespace

int main(int argc, char* argv[])
{
    // Answered before any window system is touched: --help and --version work
    // without a display, and a wrong option never opens the window.
    const tonalux::CommandRequest request = tonalux::ReadCommandLine(argc, argv);
    switch (request.action) {
    case tonalux::CommandAction::ShowHelp: {
        const QCoreApplication texts(argc, argv);
        SpeakUsersLanguage();
        std::fputs(tonalux::HelpText().c_str(), stdout);
        return 0;
    }
    case tonalux::CommandAction::ShowVersion:
        std::fputs(tonalux::VersionText(TONALUX_VERSION).c_str(), stdout);
        return 0;
    case tonalux::CommandAction::Refuse: {
        const QCoreApplication texts(argc, argv);
        SpeakUsersLanguage();
        std::fputs(tonalux::RefusalText(request).c_str(), stderr);
        return tonalux::kUsageExitStatus;
    }
    case tonalux::CommandAction::Analyse:
        return tonalux::RunAnalyseCommand(request);
    case tonalux::CommandAction::Run:
        break;
    }

    // Before anything else, so a signal that comes early still waits for the
    // window instead of ending the program unsaved.
    const bool catchingSignals = tonalux::EndSignals::Catch();

    QApplication app(argc, argv);
    // Names the user's configuration directory, where the files go when the
    // program's own directory cannot be written or is a system directory.
    QCoreApplication::setApplicationName("Tonalux");
    // Lets Wayland desktops match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(TONALUX_APP_ID);

    const auto filesDirectory = tonalux::SettingsLocation(
        tonalux::ProgramDirectory(),
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());

    // Before the first text is made: the capture names its recording.
    tonalux::UseLanguage(tonalux::StartLanguage(filesDirectory / tonalux::kSettingsFileName));

    tonalux::MessageBoxes messages;
    // Through the sound server when one answers, PortAudio otherwise.
    const std::unique_ptr<tonalux::Capture> capture = tonalux::MakeCapture(messages);
    // The reference tone goes out the way the sound comes in.
    const std::unique_ptr<tonalux::TonePlayer> player = tonalux::MakePlayback(
        tonalux::RecordsFromTheSoundServer(*capture) ? tonalux::PlaybackPath::SoundServer
                                                      : tonalux::PlaybackPath::PortAudio);
    tonalux::Form1 window(*capture, messages, filesDirectory);
    window.SetTonePlayer(player.get());
    messages.SetParent(&window);

    std::unique_ptr<QSocketNotifier> endSignal;
    if (catchingSignals) {
        endSignal = std::make_unique<QSocketNotifier>(tonalux::EndSignals::ReadEnd(), QSocketNotifier::Read);
        QObject::connect(endSignal.get(), &QSocketNotifier::activated, &window, [&window] {
            if (tonalux::EndSignals::Take())
                window.close();
        });
    }

    window.show();
    return app.exec();
}
