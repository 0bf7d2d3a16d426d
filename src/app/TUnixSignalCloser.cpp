#include "app/TUnixSignalCloser.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

int gSignalPipe[2] = {-1, -1};

// Runs in signal context: only async-signal-safe calls, and errno as it was found. When the
// channel is full a close is already waiting, and the byte is dropped.
void onSignal(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const auto written = ::write(gSignalPipe[0], &byte, 1);
    errno = savedErrno;
}

bool makeNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

void closeChannel()
{
    for (int& fd : gSignalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace

TUnixSignalCloser::TUnixSignalCloser(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0)
        return;
    if (!makeNonBlocking(gSignalPipe[0]) || !makeNonBlocking(gSignalPipe[1])) {
        closeChannel();
        return;
    }
    mNotifier = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, [this] {
        // Any number of signals since the last look ask for one close.
        char bytes[256];
        bool received = false;
        ssize_t count = 0;
        while ((count = ::read(gSignalPipe[1], bytes, sizeof bytes)) > 0 ||
               (count < 0 && errno == EINTR))
            received = received || count > 0;
        if (received)
            emit closeRequested();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
}

TUnixSignalCloser::~TUnixSignalCloser()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
    closeChannel();
}
