#pragma once

namespace tonalux {

// SIGTERM (a session ending, `kill`), SIGINT (Ctrl+C) and SIGHUP close the
// window as the user would, so the settings are written before the program
// ends.
//
// The handler only writes a byte to a socket whose write end never blocks:
// a burst of signals, or signals that come once the event loop has stopped
// reading (while the program ends), are dropped once a byte is waiting
// instead of stopping the process inside the handler. A signal the program
// was started with ignored (`nohup tonalux &` ignores SIGHUP) stays ignored.
class EndSignals {
public:
    // Installs the handlers. Called before anything else, so a signal that
    // comes early waits for the window instead of ending the program
    // unsaved. False when the socket cannot be made: the signals then end
    // the program as they would any other.
    static bool Catch();

    // The read end: readable once an end signal has come.
    static int ReadEnd();

    // Reads every byte waiting on the read end; true when there was one.
    static bool Take();
};

} // namespace tonalux
