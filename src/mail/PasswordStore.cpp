/*
 * Keeps mail passwords in the desktop keyring through QtKeychain, with an in-memory map for this
 * run in front of it. mKeyringAvailable is unknown until a keyring job finishes and learn sets it;
 * once it holds false, reads answer from the map alone and writes and deletes skip the keyring.
 * Each callback reaches `context` through the event loop even when the answer is already known, so
 * callers always get it later, never during the call.
 */
#include "mail/PasswordStore.h"

#include <qt6keychain/keychain.h>

#include <QTimer>

namespace
{

// The key read to find out whether a keyring answers; nothing is ever stored under it.
const QLatin1String kProbeKey("keyring check");

} // namespace

TPasswordStore::TPasswordStore(QString keyringService, QObject* parent)
    : QObject(parent), mKeyringService(std::move(keyringService))
{
}

QString TPasswordStore::keyFor(const TMailAccount& account)
{
    // User name plus incoming host, so one user name on two servers keeps two separate entries.
    return account.user + QLatin1Char('@') + account.incoming.host;
}

void TPasswordStore::learn(QKeychain::Job* job)
{
    // A keyring that answered, even "no such entry", is there; any other failure (no service
    // on the bus, no bus, access refused) means working without it for this run.
    const QKeychain::Error error = job->error();
    // Once true it stays true; a failure sets false only while nothing was known yet.
    if (error == QKeychain::NoError || error == QKeychain::EntryNotFound)
        mKeyringAvailable = true;
    else if (!mKeyringAvailable)
        mKeyringAvailable = false;
}

void TPasswordStore::checkKeyring(QObject* context, std::function<void(bool available)> done)
{
    if (mKeyringAvailable) {
        // Already known: the answer is still queued rather than given at once.
        QTimer::singleShot(0, context, [done = std::move(done), available = *mKeyringAvailable] {
            done(available);
        });
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(mKeyringService, this);
    job->setKey(kProbeKey);
    // Connected before the `done` handler, so when both run on this thread learn has set the state
    // before `done` reads it.
    connect(job, &QKeychain::Job::finished, this, &TPasswordStore::learn);
    connect(job, &QKeychain::Job::finished, context,
            [this, done = std::move(done)] { done(mKeyringAvailable.value_or(false)); });
    job->start();
}

void TPasswordStore::read(const QString& key, QObject* context,
                          std::function<void(std::optional<QString> password)> done)
{
    const auto kept = mRunPasswords.constFind(key);
    // mKeyringAvailable == false holds only when the optional holds false; an unknown state still
    // asks the keyring.
    if (kept != mRunPasswords.cend() || mKeyringAvailable == false) {
        std::optional<QString> password;
        if (kept != mRunPasswords.cend())
            password = *kept;
        QTimer::singleShot(0, context, [done = std::move(done), password] { done(password); });
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(mKeyringService, this);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [this, key](QKeychain::Job* finished) {
        learn(finished);
        // Only a successful read is cached; a missing entry or a failure reaches `done` as
        // nullopt.
        if (finished->error() == QKeychain::NoError)
            mRunPasswords.insert(key,
                                 static_cast<QKeychain::ReadPasswordJob*>(finished)->textData());
    });
    connect(job, &QKeychain::Job::finished, context, [this, key, done = std::move(done)] {
        const auto found = mRunPasswords.constFind(key);
        done(found != mRunPasswords.cend() ? std::optional<QString>(*found) : std::nullopt);
    });
    job->start();
}

void TPasswordStore::store(const QString& key, const QString& password, bool remember)
{
    // Kept for this run whether or not it is remembered, so later reads find it without the
    // keyring.
    mRunPasswords.insert(key, password);
    if (mKeyringAvailable == false)
        return;
    if (!remember) {
        // Not to be remembered: any entry stored earlier under this key is deleted.
        startDelete(key);
        return;
    }
    auto* job = new QKeychain::WritePasswordJob(mKeyringService, this);
    job->setKey(key);
    job->setTextData(password);
    connect(job, &QKeychain::Job::finished, this, &TPasswordStore::learn);
    job->start();
}

void TPasswordStore::forget(const QString& key)
{
    mRunPasswords.remove(key);
    // Attempted while the keyring is available or still unknown.
    if (mKeyringAvailable != false)
        startDelete(key);
}

void TPasswordStore::startDelete(const QString& key)
{
    auto* job = new QKeychain::DeletePasswordJob(mKeyringService, this);
    job->setKey(key);
    job->start();
}
