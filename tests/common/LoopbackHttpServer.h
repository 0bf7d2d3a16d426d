#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP/1.1 server on the loopback address for tests: serves the pages put into `pages`
// (path -> content type and body), answers 404 to anything else, and records every path asked.
// Interface thread only.
class LoopbackHttpServer : public QTcpServer
{
public:
    struct Page {
        QByteArray contentType;
        QByteArray body;
    };

    QHash<QString, Page> pages;
    QStringList requested;

    LoopbackHttpServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

    bool start() { return listen(QHostAddress::LocalHost); }

    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }

    // An answer with a body, and the connection closed.
    static void reply(QTcpSocket* socket, const QByteArray& status, const QByteArray& body,
                      const QByteArray& contentType = "text/plain")
    {
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + contentType +
                      "\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    static void redirect(QTcpSocket* socket, const QByteArray& location)
    {
        socket->write("HTTP/1.1 302 Found\r\nLocation: " + location +
                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
    }

protected:
    // Answers one request; tests that need other answers override it.
    virtual void answer(QTcpSocket* socket, const QString& path)
    {
        const auto page = pages.constFind(path);
        if (page == pages.cend())
            reply(socket, "404 Not Found", "missing");
        else
            reply(socket, "200 OK", page->body, page->contentType);
    }

private:
    void serve(QTcpSocket* socket)
    {
        QByteArray& request = mRequests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
        const QString path = line.size() >= 2 ? QString::fromLatin1(line.at(1)) : QString();
        request.clear();
        requested << path;
        answer(socket, path);
    }

    QHash<QTcpSocket*, QByteArray> mRequests;
};

// A server that takes every request, records it and never answers: a web address that hangs.
class SilentLoopbackHttpServer : public LoopbackHttpServer
{
protected:
    void answer(QTcpSocket*, const QString&) override {}
};
