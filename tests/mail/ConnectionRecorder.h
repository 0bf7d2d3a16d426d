#pragma once

#include <QByteArray>

#include <atomic>
#include <mutex>
#include <thread>

// A loopback relay that records what passes: clients connect to port(), and every connection is
// joined to the target port on 127.0.0.1, the bytes copied both ways unchanged. Shows what a
// client really sent to a server. The relay runs on a thread of its own until destroyed.
class ConnectionRecorder
{
public:
    explicit ConnectionRecorder(int targetPort);
    ~ConnectionRecorder();
    ConnectionRecorder(const ConnectionRecorder&) = delete;
    ConnectionRecorder& operator=(const ConnectionRecorder&) = delete;

    // 0 when no port could be opened.
    int port() const { return mPort; }
    // Everything the clients sent so far, and everything the server answered.
    QByteArray clientBytes() const;
    QByteArray serverBytes() const;

private:
    void run();
    void relay(int client);

    int mTargetPort;
    int mPort = 0;
    int mListener = -1;
    int mStopPipe[2] = {-1, -1};
    mutable std::mutex mMutex;
    QByteArray mClientBytes;
    QByteArray mServerBytes;
    std::thread mThread;
};
