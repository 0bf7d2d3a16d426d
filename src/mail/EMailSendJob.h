#pragma once

#include "mail/MailMessages.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class TMailService;

// One press of Send: builds the zip of the attachments when they go zipped, then sends the
// messages one after the other through the mail service. The first failure ends the job (the
// messages after it are not sent); finished() says which recipient failed and why. Interface
// thread only; the zip is built on a worker thread. The job deletes itself after finished().
class TEMailSendJob : public QObject
{
    Q_OBJECT

public:
    struct Result {
        bool sent = false;
        // When not sent: the recipient whose message failed (empty when the zip failed) and
        // the reason.
        QString failedRecipient;
        QString reason;
        // The recipients whose messages were not sent.
        QStringList unsent;
    };

    // messages: one per recipient, each listing the files to attach. zipPath: empty to attach
    // the files as they are; otherwise the files are packed into it first and it alone is
    // attached.
    TEMailSendJob(TMailService& service, QList<TOutgoingMail> messages, QString zipPath,
                  QObject* parent = nullptr);

    void start();

signals:
    // Before each message: its number from 1, the count and the recipient.
    void progress(int number, int count, const QString& recipient);
    void finished(const TEMailSendJob::Result& result);

private:
    void sendNext();
    void fail(const QString& recipient, const QString& reason);

    TMailService& mService;
    QList<TOutgoingMail> mMessages;
    QString mZipPath;
    int mNext = 0;
};
