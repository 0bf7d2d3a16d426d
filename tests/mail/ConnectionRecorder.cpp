/*
 * Records a loopback TCP conversation by standing between clients and a server on 127.0.0.1. The
 * constructor opens a stop pipe and a listening socket on a port the kernel picks, then starts
 * run() on its own thread. run() accepts clients and hands each one to relay(), which connects
 * onward to the target port and copies bytes both ways, appending them under the mutex to the
 * client and server records. The destructor writes to the pipe and closes its write end, which
 * wakes every poll in the thread, and joins the thread before closing the other descriptors.
 */
#include "ConnectionRecorder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    return address;
}

} // namespace

ConnectionRecorder::ConnectionRecorder(int targetPort) : mTargetPort(targetPort)
{
    // If the pipe cannot be made, mPort stays 0 and no thread starts, so port() reports the
    // failure.
    if (::pipe(mStopPipe) != 0)
        return;
    mListener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the kernel choose a free port, and getsockname() then reads the chosen port back
    // into address.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof(address);
    if (mListener < 0 ||
        ::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(mListener, 8) != 0 ||
        ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    mPort = ntohs(address.sin_port);
    // Started last, once mListener and mPort are set, because run() reads them from the new
    // thread.
    mThread = std::thread([this] { run(); });
}

ConnectionRecorder::~ConnectionRecorder()
{
    if (mStopPipe[1] >= 0 && ::write(mStopPipe[1], "x", 1) < 0) {
        // The thread is stopped by the closed pipe below at the latest.
    }
    // Closing the write end leaves the read end readable at end of file, so the thread sees the
    // stop even when the write above failed.
    if (mStopPipe[1] >= 0)
        ::close(mStopPipe[1]);
    // Joined before mListener and mStopPipe[0] are closed, because the thread still polls both.
    if (mThread.joinable())
        mThread.join();
    for (int fd : {mListener, mStopPipe[0]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

QByteArray ConnectionRecorder::clientBytes() const
{
    std::lock_guard lock(mMutex);
    return mClientBytes;
}

QByteArray ConnectionRecorder::serverBytes() const
{
    std::lock_guard lock(mMutex);
    return mServerBytes;
}

void ConnectionRecorder::run()
{
    for (;;) {
        pollfd fds[2] = {{mListener, POLLIN, 0}, {mStopPipe[0], POLLIN, 0}};
        // Any event on the stop pipe, including the hangup after its close, ends the loop, and so
        // does a failed poll.
        if (::poll(fds, 2, -1) < 0 || fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(mListener, nullptr, nullptr);
            if (client >= 0)
                relay(client);
        }
    }
}

// One connection at a time: the clients here make their connections one after another.
void ConnectionRecorder::relay(int client)
{
    // Each accepted client gets a fresh connection to the target, so each conversation is relayed
    // separately.
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(mTargetPort);
    if (server < 0 ||
        ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(client);
        if (server >= 0)
            ::close(server);
        return;
    }
    char buffer[16384];
    for (bool open = true; open;) {
        pollfd fds[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {mStopPipe[0], POLLIN, 0}};
        // The stop pipe ends a relay in mid-connection, so the destructor's join never waits on an
        // idle client.
        if (::poll(fds, 3, -1) < 0 || fds[2].revents)
            break;
        for (int i = 0; i < 2 && open; ++i) {
            if (!fds[i].revents)
                continue;
            // A read of 0 means that side has closed; either side closing ends the relay for both.
            const ssize_t count = ::read(fds[i].fd, buffer, sizeof(buffer));
            if (count <= 0) {
                open = false;
                break;
            }
            {
                // Recorded before forwarding, so by the time the other side has received these
                // bytes, clientBytes() or serverBytes() already holds them.
                std::lock_guard lock(mMutex);
                (i == 0 ? mClientBytes : mServerBytes).append(buffer, count);
            }
            const int to = i == 0 ? server : client;
            // send() may write less than asked, so it loops until the whole chunk is out;
            // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
            for (ssize_t sent = 0; sent < count;) {
                const ssize_t written =
                    ::send(to, buffer + sent, size_t(count - sent), MSG_NOSIGNAL);
                if (written <= 0) {
                    open = false;
                    break;
                }
                sent += written;
            }
        }
    }
    ::close(client);
    ::close(server);
}
