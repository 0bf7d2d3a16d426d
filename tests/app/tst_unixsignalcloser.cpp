#include "app/TUnixSignalCloser.h"

#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <future>
#include <thread>

class TestUnixSignalCloser : public QObject
{
    Q_OBJECT

private slots:
    void burstOfSignalsNeitherBlocksNorChangesErrno_data();
    void burstOfSignalsNeitherBlocksNorChangesErrno();
};

void TestUnixSignalCloser::burstOfSignalsNeitherBlocksNorChangesErrno_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestUnixSignalCloser::burstOfSignalsNeitherBlocksNorChangesErrno()
{
    QFETCH(int, signalNumber);
    TUnixSignalCloser closer;
    QSignalSpy requested(&closer, &TUnixSignalCloser::closeRequested);

    // Far more signals than the notification channel holds, with no event loop running to
    // empty it. The handler runs on the thread that raises the signal.
    std::promise<int> errnoAfterBurst;
    std::future<int> burstDone = errnoAfterBurst.get_future();
    std::thread([signalNumber, done = std::move(errnoAfterBurst)]() mutable {
        for (int i = 0; i < 100000; ++i)
            ::raise(signalNumber);
        errno = EDOM;
        ::raise(signalNumber);
        done.set_value(errno);
    }).detach();
    if (burstDone.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // The raising thread is stuck in the handler for good; nothing else can end it.
        qCritical("The signal handler blocked");
        std::_Exit(EXIT_FAILURE);
    }
    QCOMPARE(burstDone.get(), EDOM);

    QTRY_COMPARE(requested.size(), 1);
    QTest::qWait(100);
    QCOMPARE(requested.size(), 1);
}

QTEST_GUILESS_MAIN(TestUnixSignalCloser)
#include "tst_unixsignalcloser.moc"
