/*
 * Downloads one picture over http or https with bounded size, redirects and idle time, then
 * decodes it away from the interface thread. fetch() resets state through abort() and calls
 * request(). The reply then drives onMetaDataChanged, onReadyRead and onReplyFinished, each of
 * which restarts the stall timer, and a 3xx status loops back through followRedirect into
 * request(). Every outcome passes through fail() or deliver(), which call abort() before emitting
 * finished(), so the fetcher is idle inside that slot. Each abort() bumps mGeneration, so a queued
 * failure or decode result from an abandoned load is dropped.
 */
#include "pictures/PictureFetcher.h"

#include <QFuture>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace
{

// Decoding downloads runs here, away from the interface thread.
QThreadPool& decodePool()
{
    static QThreadPool pool;
    return pool;
}

bool isHttps(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

QString httpStatusText(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means no HTTP status was received, so Qt's own error text is used instead.
    if (status == 0)
        return reply->errorString();
    const QString reason =
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
    // trimmed() drops the trailing space when the reason phrase is empty: "HTTP 404 " becomes
    // "HTTP 404".
    return QStringLiteral("HTTP %1 %2").arg(status).arg(reason).trimmed();
}

} // namespace

bool isFetchableAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString redirectRefusal(const QUrl& from, const QUrl& to, int redirectsSoFar, int maxRedirects)
{
    // The count is checked first. With maxRedirects 5, the sixth redirect arrives with
    // redirectsSoFar 5 and is refused.
    if (redirectsSoFar >= maxRedirects)
        return QStringLiteral("Too many redirects (more than %1)").arg(maxRedirects);
    if (!isFetchableAddress(to))
        return QStringLiteral("Redirect to an address that is not http or https: ") +
               to.toDisplayString();
    // Only the previous hop is compared, so http to https and https to https both pass.
    if (isHttps(from) && !isHttps(to))
        return QStringLiteral("Redirect from https to plain http refused: ") + to.toDisplayString();
    return QString();
}

PictureFetcher::PictureFetcher(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), mNetwork(network ? network : new QNetworkAccessManager(this))
{
    mStallTimer.setSingleShot(true);
    connect(&mStallTimer, &QTimer::timeout, this, &PictureFetcher::onStalled);
}

PictureFetcher::~PictureFetcher()
{
    dropReply();
}

void PictureFetcher::setLimits(const TPictureFetchLimits& limits)
{
    mLimits = limits;
}

void PictureFetcher::fetch(const QUrl& url)
{
    abort();
    mBusy = true;
    mCurrentUrl = url;
    if (!isFetchableAddress(url)) {
        // finished() is promised to come from the event loop.
        const quint64 generation = mGeneration;
        // Queued so that the failure arrives after fetch() returns. The captured generation drops
        // it if abort() or another fetch() runs first.
        QMetaObject::invokeMethod(
            this,
            [this, generation, url] {
                if (generation == mGeneration)
                    fail(QStringLiteral("Only http and https addresses are loaded: ") +
                         url.toDisplayString());
            },
            Qt::QueuedConnection);
        return;
    }
    request(url);
}

void PictureFetcher::request(const QUrl& url)
{
    // Redirects are followed here, one request at a time, rather than by Qt: each target is
    // checked before anything is sent to it.
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    mReply = mNetwork->get(request);
    connect(mReply, &QNetworkReply::metaDataChanged, this, &PictureFetcher::onMetaDataChanged);
    connect(mReply, &QNetworkReply::readyRead, this, &PictureFetcher::onReadyRead);
    connect(mReply, &QNetworkReply::finished, this, &PictureFetcher::onReplyFinished);
    mStallTimer.start(mLimits.stallTimeout);
}

void PictureFetcher::abort()
{
    ++mGeneration;
    dropReply();
    mStallTimer.stop();
    mBody.clear();
    mRedirects = 0;
    mBusy = false;
}

void PictureFetcher::onMetaDataChanged()
{
    mStallTimer.start(mLimits.stallTimeout);
    const QVariant length = mReply->header(QNetworkRequest::ContentLengthHeader);
    // An announced length over the cap fails before any body is buffered. A missing header leaves
    // the check to onReadyRead.
    if (length.isValid() && length.toLongLong() > mLimits.maxBytes)
        fail(QStringLiteral("The picture is larger than %1 bytes").arg(mLimits.maxBytes));
}

void PictureFetcher::onReadyRead()
{
    mStallTimer.start(mLimits.stallTimeout);
    mBody += mReply->readAll();
    if (mBody.size() > mLimits.maxBytes)
        fail(QStringLiteral("The picture is larger than %1 bytes").arg(mLimits.maxBytes));
}

void PictureFetcher::followRedirect(const QUrl& target, int status)
{
    if (!target.isValid() || target.isEmpty()) {
        fail(QStringLiteral("HTTP %1 without a place to go").arg(status));
        return;
    }
    // Relative targets such as "/next.png" resolve against the current hop. mCurrentUrl then moves
    // on, so the next https check and the final file name use the latest address.
    const QUrl resolved = mCurrentUrl.resolved(target);
    const QString refusal =
        redirectRefusal(mCurrentUrl, resolved, mRedirects, mLimits.maxRedirects);
    if (!refusal.isEmpty()) {
        fail(refusal);
        return;
    }
    ++mRedirects;
    mCurrentUrl = resolved;
    // The old reply is dropped first because request() overwrites mReply, and the redirect's body
    // is discarded.
    dropReply();
    mBody.clear();
    request(resolved);
}

void PictureFetcher::onStalled()
{
    fail(QStringLiteral("No data came for %1 seconds").arg(mLimits.stallTimeout.count() / 1000.0));
}

void PictureFetcher::onReplyFinished()
{
    QNetworkReply* reply = mReply;
    // Returns at once when the reply was already dropped and mReply is null.
    if (!reply)
        return;
    mStallTimer.stop();
    if (reply->error() != QNetworkReply::NoError) {
        fail(httpStatusText(reply));
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400) {
        followRedirect(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl(),
                       status);
        return;
    }
    // Collects any bytes that onReadyRead has not yet taken.
    mBody += reply->readAll();
    const QString fileName = mCurrentUrl.fileName();
    // Copies are taken before dropReply() and clear(), so the worker works only on its own inputs.
    const QByteArray body = mBody;
    const TPictureReadLimits readLimits = mLimits.read;
    dropReply();
    mBody.clear();

    // The promise is shared by the worker lambda and the future, so it lives until both are done.
    // Passing `this` as context runs the continuation in this object's thread.
    auto promise = std::make_shared<QPromise<TPictureReadResult>>();
    QFuture<TPictureReadResult> future = promise->future();
    const quint64 generation = mGeneration;
    future.then(this, [this, guard = QPointer<PictureFetcher>(this),
                       generation](const TPictureReadResult& result) {
        // The guard covers deletion of the fetcher. The generation check drops the result of a
        // load abandoned while it decoded.
        if (guard && generation == mGeneration)
            deliver(result);
    });
    decodePool().start([promise, body, fileName, readLimits] {
        promise->start();
        promise->addResult(readPictureData(body, fileName, readLimits));
        promise->finish();
    });
}

void PictureFetcher::fail(const QString& error)
{
    TPictureReadResult result;
    result.error = error;
    deliver(result);
}

void PictureFetcher::deliver(const TPictureReadResult& result)
{
    abort();
    emit finished(result);
}

void PictureFetcher::dropReply()
{
    if (!mReply)
        return;
    QNetworkReply* reply = mReply;
    mReply = nullptr;
    // Disconnecting first keeps the reply's signals, including any that abort() emits, from
    // reaching this fetcher. deleteLater is used because this may run inside one of that reply's
    // own slots.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}
