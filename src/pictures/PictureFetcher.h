#pragma once

#include "pictures/PictureReader.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

// Loading a picture from a web address ("http" or "https" only). The download is bounded: at
// most a few redirects and never from https to plain http (nor to any other scheme), a size cap
// checked on the announced length and again while the bytes arrive, and a stall time-out that
// gives up when no byte has come for a while. The bytes are decoded in memory by the picture
// reader on a worker thread. Every failure ends in finished() with a null picture and an error.

struct TPictureFetchLimits {
    int maxRedirects = 5;
    qint64 maxBytes = qint64(200) * 1000 * 1000;
    std::chrono::milliseconds stallTimeout{30000};
    TPictureReadLimits read;
};

// Whether an address may be fetched at all: http or https with a host.
bool isFetchableAddress(const QUrl& url);

// Why following a redirect from `from` to `to` (already resolved against `from`) is refused when
// `redirectsSoFar` redirects were followed before it; empty when it may be followed.
QString redirectRefusal(const QUrl& from, const QUrl& to, int redirectsSoFar, int maxRedirects);

// One download at a time. Lives in, and is used from, one thread with an event loop (the
// interface thread); nothing blocks it.
class PictureFetcher : public QObject
{
    Q_OBJECT

public:
    // `network` is used when given (it must outlive this object); otherwise one of our own.
    explicit PictureFetcher(QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);
    ~PictureFetcher() override;

    void setLimits(const TPictureFetchLimits& limits);
    const TPictureFetchLimits& limits() const { return mLimits; }

    // Starts loading `url`. A load still under way is abandoned without its finished().
    // finished() always comes later, from the event loop, never from inside this call.
    void fetch(const QUrl& url);

    // Abandons the load under way, if any, without finished().
    void abort();

    bool isBusy() const { return mBusy; }

signals:
    void finished(const TPictureReadResult& result);

private:
    void request(const QUrl& url);
    void followRedirect(const QUrl& target, int status);
    void onMetaDataChanged();
    void onReadyRead();
    void onReplyFinished();
    void onStalled();
    void fail(const QString& error);
    void deliver(const TPictureReadResult& result);
    void dropReply();

    QNetworkAccessManager* mNetwork = nullptr;
    TPictureFetchLimits mLimits;
    QPointer<QNetworkReply> mReply;
    QTimer mStallTimer;
    QUrl mCurrentUrl;
    QByteArray mBody;
    int mRedirects = 0;
    bool mBusy = false;
    // Counts loads, so that a decode finishing after abort() or a newer fetch() is dropped.
    quint64 mGeneration = 0;
};
