/*
 * Implements VMime's socket over a non-blocking POSIX TCP descriptor. connect resolves the host
 * and tries each address in turn until one connects. Reads and writes wait with poll in
 * half-second slices and ask the time-out handler between slices; each byte that moves resets the
 * handler's clock. A closed peer or a socket error closes the descriptor and throws
 * socket_exception, so isConnected turns false. The factories hand VMime these sockets and
 * MailTimeoutHandler, whose clock measures time since the last progress and which never extends
 * the limit.
 */
#include "mail/MailSocket.h"

#include <vmime/exception.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace
{

// How long one wait lasts before the time-out handler is asked again.
constexpr int kWaitSliceMs = 500;

std::string errorText(int error)
{
    return std::strerror(error);
}

// EINTR counts as "try again" alongside EAGAIN, so an interrupted call is retried rather than
// treated as a failure.
bool wouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// Returns an empty string when getnameinfo fails; the connection still stands, only getPeerAddress
// is then empty.
std::string numericAddress(const addrinfo& info)
{
    char host[NI_MAXHOST] = {};
    if (getnameinfo(info.ai_addr, info.ai_addrlen, host, sizeof(host), nullptr, 0,
                    NI_NUMERICHOST) != 0)
        return {};
    return host;
}

} // namespace

MailSocket::MailSocket(vmime::shared_ptr<vmime::net::timeoutHandler> timeoutHandler)
    : mTimeoutHandler(std::move(timeoutHandler))
{
}

MailSocket::~MailSocket()
{
    disconnect();
}

void MailSocket::connect(const vmime::string& address, const vmime::port_t port)
{
    // A socket reused for a new connection drops its old descriptor first.
    disconnect();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_ADDRCONFIG returns only the address families this machine has configured, so an IPv4-only
    // host is not offered IPv6 addresses.
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* addresses = nullptr;
    const std::string service = std::to_string(port);
    if (const int error = getaddrinfo(address.c_str(), service.c_str(), &hints, &addresses);
        error != 0)
        throw vmime::exceptions::connection_error("cannot find the host " + address + ": " +
                                                  gai_strerror(error));
    // Holds the error of the last address tried; it stays "no address" only when getaddrinfo
    // returned an empty list.
    std::string failure = "no address";
    // The loop ends at the first address that connected, because only a failure resets mDescriptor
    // to -1 through disconnect.
    for (addrinfo* info = addresses; info && mDescriptor < 0; info = info->ai_next) {
        const int descriptor = ::socket(
            info->ai_family, info->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, info->ai_protocol);
        if (descriptor < 0) {
            failure = errorText(errno);
            continue;
        }
        // Set before connecting so that wait, and disconnect on failure, act on this descriptor.
        mDescriptor = descriptor;
        // Each address gets the full time-out afresh.
        if (mTimeoutHandler)
            mTimeoutHandler->resetTimeOut();
        int error = 0;
        if (::connect(descriptor, info->ai_addr, info->ai_addrlen) != 0) {
            error = errno;
            // EINPROGRESS is the normal answer of a non-blocking connect; the outcome is read from
            // SO_ERROR once the socket becomes writable.
            if (error == EINPROGRESS) {
                try {
                    while (!wait(POLLOUT, kWaitSliceMs))
                        checkTimeout();
                } catch (...) {
                    // A time-out ends the whole attempt: the address list is freed, the descriptor
                    // closed, and no further addresses are tried.
                    freeaddrinfo(addresses);
                    disconnect();
                    throw;
                }
                socklen_t length = sizeof(error);
                if (getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                    error = errno;
            }
        }
        // A refused or unreachable address closes its descriptor, which resets mDescriptor to -1
        // so the loop moves on to the next address.
        if (error != 0) {
            failure = errorText(error);
            disconnect();
            continue;
        }
        mPeerAddress = numericAddress(*info);
    }
    freeaddrinfo(addresses);
    // Only the error of the last address tried reaches the message.
    if (mDescriptor < 0)
        throw vmime::exceptions::connection_error("cannot connect to " + address + ": " + failure);
    mPeerName = address;
    const int on = 1;
    // Commands and answers are short: they leave at once.
    setsockopt(mDescriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    // Keep-alive lets the kernel notice a peer that vanished while the connection sat idle.
    setsockopt(mDescriptor, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on));
}

void MailSocket::disconnect()
{
    if (mDescriptor >= 0) {
        ::shutdown(mDescriptor, SHUT_RDWR);
        ::close(mDescriptor);
        mDescriptor = -1;
    }
}

bool MailSocket::isConnected() const
{
    return mDescriptor >= 0;
}

// Returns false both when msecs pass and when poll was interrupted (EINTR), so callers treat an
// interruption as a slice that ran out.
bool MailSocket::wait(short events, int msecs)
{
    if (mDescriptor < 0)
        throw vmime::exceptions::socket_not_connected_exception();
    pollfd descriptor{mDescriptor, events, 0};
    const int ready = ::poll(&descriptor, 1, msecs);
    if (ready < 0 && errno != EINTR)
        throw vmime::exceptions::socket_exception(errorText(errno));
    // An error or hang-up counts as ready: the next read or write reports it.
    return ready > 0;
}

bool MailSocket::waitForRead(const int msecs)
{
    if (!wait(POLLIN, msecs))
        return false;
    // The end of the connection counts as "ready" too. The TLS layer above has then seen the
    // server's farewell and reads nothing more, so the protocols would wait for their time-out:
    // the end is reported here instead.
    char next = 0;
    // MSG_PEEK leaves the byte in the socket, so the TLS layer still reads it.
    const ssize_t peeked = ::recv(mDescriptor, &next, 1, MSG_PEEK);
    // recv gives 0 only at the end of the stream; a peek that would block or was interrupted is no
    // error.
    if (peeked == 0 || (peeked < 0 && !wouldBlock(errno))) {
        const int error = peeked == 0 ? 0 : errno;
        disconnect();
        throw vmime::exceptions::socket_exception(error ? errorText(error)
                                                        : "the server closed the connection");
    }
    return true;
}

bool MailSocket::waitForWrite(const int msecs)
{
    return wait(POLLOUT, msecs);
}

void MailSocket::checkTimeout()
{
    if (mTimeoutHandler && mTimeoutHandler->isTimeOut()) {
        if (!mTimeoutHandler->handleTimeOut())
            throw vmime::exceptions::operation_timed_out();
        mTimeoutHandler->resetTimeOut();
    }
}

void MailSocket::progressed()
{
    if (mTimeoutHandler)
        mTimeoutHandler->resetTimeOut();
}

size_t MailSocket::receiveRaw(vmime::byte_t* buffer, const size_t count)
{
    mStatus = 0;
    // Waits one slice at most; with nothing to read it returns 0 with STATUS_WOULDBLOCK, so VMime
    // calls again and the time-out is checked on every call.
    if (!wait(POLLIN, kWaitSliceMs)) {
        checkTimeout();
        mStatus |= STATUS_WOULDBLOCK;
        return 0;
    }
    // One recv, which may return fewer than count bytes.
    const ssize_t received = ::recv(mDescriptor, buffer, count, 0);
    if (received > 0) {
        progressed();
        if (mTracer)
            mTracer->traceReceiveBytes(size_t(received));
        return size_t(received);
    }
    if (received == 0) {
        disconnect();
        throw vmime::exceptions::socket_exception("the server closed the connection");
    }
    if (wouldBlock(errno)) {
        mStatus |= STATUS_WOULDBLOCK;
        return 0;
    }
    const int error = errno;
    disconnect();
    throw vmime::exceptions::socket_exception(errorText(error));
}

void MailSocket::receive(vmime::string& buffer)
{
    // Matches getBlockSize: one call yields at most one block, or an empty string with
    // STATUS_WOULDBLOCK set.
    char data[16384];
    const size_t count = receiveRaw(reinterpret_cast<vmime::byte_t*>(data), sizeof(data));
    buffer.assign(data, count);
}

size_t MailSocket::sendRawNonBlocking(const vmime::byte_t* buffer, const size_t count)
{
    mStatus = 0;
    if (mDescriptor < 0)
        throw vmime::exceptions::socket_not_connected_exception();
    // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of raising SIGPIPE,
    // which would end the process.
    const ssize_t sent = ::send(mDescriptor, buffer, count, MSG_NOSIGNAL);
    if (sent >= 0) {
        if (sent > 0) {
            progressed();
            if (mTracer)
                mTracer->traceSendBytes(size_t(sent));
        }
        return size_t(sent);
    }
    if (wouldBlock(errno)) {
        mStatus |= STATUS_WOULDBLOCK;
        return 0;
    }
    const int error = errno;
    disconnect();
    throw vmime::exceptions::socket_exception(errorText(error));
}

void MailSocket::sendRaw(const vmime::byte_t* buffer, const size_t count)
{
    // Resets the clock first, so the limit counts from the start of this send rather than from the
    // last activity.
    progressed();
    for (size_t done = 0; done < count;) {
        const size_t sent = sendRawNonBlocking(buffer + done, count - done);
        done += sent;
        // When nothing went out, waits up to one slice for room; the handler is asked only when
        // that wait ran out, so a stalled peer fails after the limit without progress.
        if (sent == 0 && !wait(POLLOUT, kWaitSliceMs))
            checkTimeout();
    }
    // Cleared because the last sendRawNonBlocking may have left STATUS_WOULDBLOCK although every
    // byte has now gone.
    mStatus = 0;
}

void MailSocket::send(const vmime::string& buffer)
{
    sendRaw(reinterpret_cast<const vmime::byte_t*>(buffer.data()), buffer.size());
}

void MailSocket::send(const char* str)
{
    sendRaw(reinterpret_cast<const vmime::byte_t*>(str), std::strlen(str));
}

vmime::shared_ptr<vmime::net::socket> MailSocketFactory::create()
{
    // Without a handler, waits never time out: checkTimeout and progressed do nothing.
    return vmime::make_shared<MailSocket>(nullptr);
}

vmime::shared_ptr<vmime::net::socket>
MailSocketFactory::create(vmime::shared_ptr<vmime::net::timeoutHandler> th)
{
    return vmime::make_shared<MailSocket>(th);
}

MailTimeoutHandler::MailTimeoutHandler(qint64 limitMs) : mLimitMs(limitMs)
{
    mTimer.start();
}

bool MailTimeoutHandler::isTimeOut()
{
    // True once more than mLimitMs passed since the last start or restart; with a limit of 30000,
    // after 30 seconds without progress.
    return mTimer.hasExpired(mLimitMs);
}

void MailTimeoutHandler::resetTimeOut()
{
    mTimer.restart();
}

vmime::shared_ptr<vmime::net::timeoutHandler> MailTimeoutHandlerFactory::create()
{
    return vmime::make_shared<MailTimeoutHandler>(mLimitMs);
}
