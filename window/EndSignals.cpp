/*
 * Turns end signals into bytes on a socket pair, so they are handled outside the signal handler.
 * Catch makes the pair and installs the handler, which writes to sockets[1]; ReadEnd gives
 * sockets[0] to watch, and Take empties it.
 */
#include "window/EndSignals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace tonalux {

namespace {

int sockets[2] = {-1, -1};

void OnEndSignal(int)
{
    // write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(sockets[1], &byte, 1);
    errno = savedErrno;
}

bool NonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

} // namespace

bool EndSignals::Catch()
{
    if (sockets[0] >= 0)
        return true;
    int made[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, made) != 0)
        return false;
    if (!NonBlocking(made[0]) || !NonBlocking(made[1])) {
        ::close(made[0]);
        ::close(made[1]);
        return false;
    }
    // Stored before any handler is installed, since the handler writes to sockets[1].
    sockets[0] = made[0];
    sockets[1] = made[1];
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction inherited = {};
        if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
    return true;
}

int EndSignals::ReadEnd() { return sockets[0]; }

bool EndSignals::Take()
{
    bool any = false;
    char bytes[64];
    ssize_t got;
    // The read end does not block, so read gives -1 once it is empty and the loop ends.
    while ((got = ::read(sockets[0], bytes, sizeof bytes)) > 0)
        any = true;
    return any;
}

} // namespace tonalux
