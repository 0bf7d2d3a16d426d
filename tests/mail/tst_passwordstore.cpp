// The password store without a keyring (no session bus, as in tests and CI): it finds out that
// no keyring answers and keeps each password in memory for the run, forgets it on request and
// answers only later and only while the asker lives.
#include "mail/PasswordStore.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace
{

// Reads `key` and waits for the answer.
std::optional<QString> readNow(TPasswordStore& store, const QString& key)
{
    QObject context;
    bool answered = false;
    std::optional<QString> password;
    store.read(key, &context, [&](std::optional<QString> found) {
        answered = true;
        password = std::move(found);
    });
    if (!QTest::qWaitFor([&] { return answered; }, 5000))
        qFatal("the password store did not answer");
    return password;
}

} // namespace

class TstPasswordStore : public QObject
{
    Q_OBJECT

private slots:
    void findsNoKeyring()
    {
        TPasswordStore store;
        QVERIFY(!store.keyringAvailable());
        QObject context;
        std::optional<bool> available;
        store.checkKeyring(&context, [&](bool answer) { available = answer; });
        QTRY_VERIFY(available.has_value());
        QCOMPARE(*available, false);
        QCOMPARE(store.keyringAvailable(), std::optional<bool>(false));
    }

    void keepsPasswordsForTheRun_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::newRow("to be remembered") << true;
        QTest::newRow("for this run") << false;
    }
    void keepsPasswordsForTheRun()
    {
        QFETCH(bool, remember);
        TPasswordStore store;
        const QString key = TPasswordStore::keyFor(TMailAccount{{},
                                                                TIncomingProtocol::Imap,
                                                                {QStringLiteral("in.example.org")},
                                                                QStringLiteral("jo"),
                                                                {}});
        QCOMPARE(key, QStringLiteral("jo@in.example.org"));
        QCOMPARE(readNow(store, key), std::nullopt);
        store.store(key, QStringLiteral("s3cret"), remember);
        store.store(QStringLiteral("other@in.example.org"), QStringLiteral("other"), remember);
        QCOMPARE(readNow(store, key), std::optional<QString>(QStringLiteral("s3cret")));
        store.forget(key);
        QCOMPARE(readNow(store, key), std::nullopt);
        QCOMPARE(readNow(store, QStringLiteral("other@in.example.org")),
                 std::optional<QString>(QStringLiteral("other")));
    }

    void answersLaterAndOnlyWhileTheAskerLives()
    {
        TPasswordStore store;
        store.store(QStringLiteral("k"), QStringLiteral("p"), false);
        int answers = 0;
        QObject kept;
        auto gone = std::make_unique<QObject>();
        store.read(QStringLiteral("k"), &kept, [&](const std::optional<QString>&) { ++answers; });
        store.read(QStringLiteral("k"), gone.get(),
                   [&](const std::optional<QString>&) { answers += 100; });
        QCOMPARE(answers, 0);
        gone.reset();
        QTRY_COMPARE(answers, 1);
        QTest::qWait(50);
        QCOMPARE(answers, 1);
    }
};

int main(int argc, char** argv)
{
    // No keyring: the session bus cannot be reached.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vvi-test-bus");
    QCoreApplication app(argc, argv);
    TstPasswordStore test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_passwordstore.moc"
