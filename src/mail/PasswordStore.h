#pragma once

#include "mail/MailAccount.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace QKeychain
{
class Job;
}

// The mail password: in the user's keyring (Secret Service or KWallet, through QtKeychain) when
// the user asks to have it remembered and a keyring answers, and always kept in memory for the
// rest of the run once known, so that the user is asked at most once a run. It is never written
// to a file and never logged.
//
// The keyring answers asynchronously: the callbacks run later on the interface thread, never
// within the call, and not at all once their `context` object is gone. Whether a keyring exists
// is learnt from its first answer; when none does (no keyring service on the session bus), only
// the copy in memory is used. Interface thread only.
class TPasswordStore : public QObject
{
    Q_OBJECT

public:
    // `keyringService`: the name the passwords are filed under in the keyring.
    explicit TPasswordStore(QString keyringService = QStringLiteral("Vantorell Virar Izezar Mail"),
                            QObject* parent = nullptr);

    // The key of an account's password: user@incoming host.
    static QString keyFor(const TMailAccount& account);

    // Finds out whether a keyring answers (once a run; later calls answer from what was learnt).
    void checkKeyring(QObject* context, std::function<void(bool available)> done);
    // What checkKeyring() and the keyring's answers have found out; nullopt before any answer.
    std::optional<bool> keyringAvailable() const { return mKeyringAvailable; }

    // The password kept for this run, else the keyring's; nullopt when neither has one.
    void read(const QString& key, QObject* context,
              std::function<void(std::optional<QString> password)> done);
    // Keeps the password for this run. With `remember` it is written to the keyring too (a
    // failure there leaves only the copy in memory); without, a copy in the keyring is deleted.
    void store(const QString& key, const QString& password, bool remember);
    // Forgets the password: the copy in memory and the one in the keyring.
    void forget(const QString& key);

private:
    void learn(QKeychain::Job* job);
    void startDelete(const QString& key);

    QString mKeyringService;
    std::optional<bool> mKeyringAvailable;
    QHash<QString, QString> mRunPasswords;
};
