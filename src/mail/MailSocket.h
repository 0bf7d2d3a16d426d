#pragma once

#include <QElapsedTimer>

#include <vmime/net/socket.hpp>
#include <vmime/net/timeoutHandler.hpp>
#include <vmime/net/tracer.hpp>

// The TCP connection under VMime's protocols (and their TLS): tries every address of the host
// name, waits for data without spinning, and reports a connection the server closed at once
// (VMime's own socket waits for its time-out instead). Waits longer than the time-out handler
// allows without any progress fail with operation_timed_out.
class MailSocket : public vmime::net::socket
{
public:
    explicit MailSocket(vmime::shared_ptr<vmime::net::timeoutHandler> timeoutHandler);
    ~MailSocket() override;

    void connect(const vmime::string& address, const vmime::port_t port) override;
    void disconnect() override;
    bool isConnected() const override;

    bool waitForRead(const int msecs = 30000) override;
    bool waitForWrite(const int msecs = 30000) override;

    void receive(vmime::string& buffer) override;
    size_t receiveRaw(vmime::byte_t* buffer, const size_t count) override;
    void send(const vmime::string& buffer) override;
    void send(const char* str) override;
    void sendRaw(const vmime::byte_t* buffer, const size_t count) override;
    size_t sendRawNonBlocking(const vmime::byte_t* buffer, const size_t count) override;

    size_t getBlockSize() const override { return 16384; }
    unsigned int getStatus() const override { return mStatus; }
    const vmime::string getPeerName() const override { return mPeerName; }
    const vmime::string getPeerAddress() const override { return mPeerAddress; }

    vmime::shared_ptr<vmime::net::timeoutHandler> getTimeoutHandler() override
    {
        return mTimeoutHandler;
    }
    void setTracer(vmime::shared_ptr<vmime::net::tracer> tracer) override { mTracer = tracer; }
    vmime::shared_ptr<vmime::net::tracer> getTracer() override { return mTracer; }

private:
    bool wait(short events, int msecs);
    // Throws operation_timed_out when the time-out handler gives up.
    void checkTimeout();
    void progressed();

    int mDescriptor = -1;
    unsigned int mStatus = 0;
    vmime::string mPeerName;
    vmime::string mPeerAddress;
    vmime::shared_ptr<vmime::net::timeoutHandler> mTimeoutHandler;
    vmime::shared_ptr<vmime::net::tracer> mTracer;
};

// The time-out of a connection: operations fail with operation_timed_out after `limitMs`
// without any progress.
class MailTimeoutHandler : public vmime::net::timeoutHandler
{
public:
    explicit MailTimeoutHandler(qint64 limitMs);

    bool isTimeOut() override;
    void resetTimeOut() override;
    // Gives up.
    bool handleTimeOut() override { return false; }

private:
    qint64 mLimitMs;
    QElapsedTimer mTimer;
};

class MailTimeoutHandlerFactory : public vmime::net::timeoutHandlerFactory
{
public:
    explicit MailTimeoutHandlerFactory(qint64 limitMs) : mLimitMs(limitMs) {}
    vmime::shared_ptr<vmime::net::timeoutHandler> create() override;

private:
    qint64 mLimitMs;
};

class MailSocketFactory : public vmime::net::socketFactory
{
public:
    vmime::shared_ptr<vmime::net::socket> create() override;
    vmime::shared_ptr<vmime::net::socket>
    create(vmime::shared_ptr<vmime::net::timeoutHandler> th) override;
};
