/*
 * Sends a list of outgoing mails one at a time through TMailService. When a zip path is given, it
 * first packs the first message's attachments into that zip on a worker thread and attaches only
 * the zip to every message. Each step is a QFuture watched by a QFutureWatcher whose finished
 * handler either moves to the next message or calls fail. mNext, the index of the message in
 * flight, is shared by sendNext, its handler and fail. Call start once; the job ends by emitting
 * finished and deleting itself later.
 */
#include "mail/EMailSendJob.h"

#include "mail/FutureFailure.h"
#include "mail/TMailService.h"
#include "mail/ZipArchive.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

TEMailSendJob::TEMailSendJob(TMailService& service, QList<TOutgoingMail> messages, QString zipPath,
                             QObject* parent)
    : QObject(parent), mService(service), mMessages(std::move(messages)),
      mZipPath(std::move(zipPath))
{
}

void TEMailSendJob::start()
{
    // With no messages, sendNext reports success at once.
    if (mZipPath.isEmpty() || mMessages.isEmpty()) {
        sendNext();
        return;
    }
    // The zip holds the first message's files, copied before the loop below replaces every
    // message's list with the zip.
    const QStringList files = mMessages.constFirst().attachmentPaths;
    for (TOutgoingMail& message : mMessages)
        message.attachmentPaths = {mZipPath};
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // Deleted later, not now, because this handler runs inside the watcher's own finished
        // signal.
        watcher->deleteLater();
        const QString reason = FutureFailure::of(watcher->future());
        // The empty recipient passed to fail marks a zip failure; mNext is still 0, so every
        // recipient is listed as unsent.
        if (reason.isEmpty())
            sendNext();
        else
            fail(QString(), reason);
    });
    // The worker captures copies, so it never reads the job's members.
    watcher->setFuture(
        QtConcurrent::run([files, zipPath = mZipPath] { ZipArchive::build(files, zipPath); }));
}

void TEMailSendJob::sendNext()
{
    // With 3 messages, the third success raises mNext to 3 and the job reports sent.
    if (mNext >= mMessages.size()) {
        emit finished(Result{true, {}, {}, {}});
        deleteLater();
        return;
    }
    const TOutgoingMail& message = mMessages.at(mNext);
    emit progress(mNext + 1, int(mMessages.size()), message.recipientAddress);
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QString reason = FutureFailure::of(watcher->future());
        if (!reason.isEmpty()) {
            // mNext is not yet advanced, so the failed message is at mNext.
            fail(mMessages.at(mNext).recipientAddress, reason);
            return;
        }
        ++mNext;
        sendNext();
    });
    watcher->setFuture(mService.send(message));
}

void TEMailSendJob::fail(const QString& recipient, const QString& reason)
{
    Result result;
    result.failedRecipient = recipient;
    result.reason = reason;
    // Starts at mNext, so the failed recipient is also listed as unsent.
    for (qsizetype i = mNext; i < mMessages.size(); ++i)
        result.unsent.append(mMessages.at(i).recipientAddress);
    emit finished(result);
    deleteLater();
}
