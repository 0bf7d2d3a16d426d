/*
 * Tests PictureFetcher, which downloads a picture over HTTP and reports a single
 * TPictureReadResult through its finished signal. TLoopbackServer answers fixed paths on the local
 * host with a PNG, a TGA, a web page, chains of redirects, redirects to other schemes, oversized
 * bodies and a stalled reply, and its requested list shows how many requests reached it.
 * initTestCase must run first: it turns the proxy off on the shared QNetworkAccessManager, starts
 * the server and makes the two picture bodies. Each fetch case builds its own fetcher on that
 * manager, starts a fetch and waits on a QSignalSpy, while redirectRules checks redirectRefusal on
 * its own, with no network.
 */
#include "PictureSamples.h"
#include "common/LoopbackHttpServer.h"

#include "pictures/MagickCodec.h"
#include "pictures/PictureFetcher.h"

#include <QBuffer>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace
{

// The loopback server answering each path the way a fetch test needs.
class TLoopbackServer : public LoopbackHttpServer
{
public:
    // Response bodies for /picture.png and /picture.tga, filled in by initTestCase and empty until
    // then.
    QByteArray png;
    QByteArray tga;

protected:
    // Chooses the reply from the path alone; any path not listed gets a 404 whose body is
    // "missing".
    void answer(QTcpSocket* socket, const QString& path) override
    {
        if (path == QLatin1String("/picture.png"))
            reply(socket, "200 OK", png);
        else if (path == QLatin1String("/picture.tga"))
            reply(socket, "200 OK", tga);
        else if (path == QLatin1String("/page.html"))
            reply(socket, "200 OK", "<html><body>not a picture</body></html>");
        else if (path.startsWith(QLatin1String("/hop/"))) {
            // The number after "/hop/", five characters in, counts the hops still to go: /hop/4
            // redirects to /hop/3, then /hop/2, /hop/1, /hop/0 and finally /picture.png, five
            // redirects and six requests in all. A number that doesn't parse reads as 0 and goes
            // straight to the picture.
            const int left = path.mid(5).toInt();
            redirect(socket, left == 0 ? QByteArray("/picture.png")
                                       : "/hop/" + QByteArray::number(left - 1));
        } else if (path == QLatin1String("/to-file"))
            redirect(socket, "file:///etc/passwd");
        else if (path == QLatin1String("/to-ftp"))
            redirect(socket, "ftp://127.0.0.1/picture.png");
        else if (path == QLatin1String("/big-declared"))
            reply(socket, "200 OK", QByteArray(10000, 'x'));
        else if (path == QLatin1String("/big-undeclared")) {
            // No Content-Length here, unlike /big-declared, which goes through reply(): the 10000
            // bytes end only when the connection closes, so their size shows only as they arrive.
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(10000, 'x'));
            socket->disconnectFromHost();
        } else if (path == QLatin1String("/stall")) {
            // Promises 100 bytes, sends ten, then nothing more.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
        } else
            reply(socket, "404 Not Found", "missing");
    }
};

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

} // namespace

// The server and the network manager serve every case and live for the whole run; fetches and
// onlyWebAddressesAreFetched clear the server's request list before they count requests.
class TestPictureFetcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void fetches_data();
    void fetches();
    void redirectRules_data();
    void redirectRules();
    void onlyWebAddressesAreFetched_data();
    void onlyWebAddressesAreFetched();
    void abortedFetchReportsNothing();
    void destroyedWhileLoadingIsSafe();

private:
    TLoopbackServer mServer;
    QNetworkAccessManager mNetwork;
};

// preparePictureReading comes before any picture is encoded or fetched. listen picks a free port
// on the local host, and mServer.url builds each address from it.
void TestPictureFetcher::initTestCase()
{
    preparePictureReading();
    // Straight to the loopback server, whatever proxy the environment names.
    mNetwork.setProxy(QNetworkProxy::NoProxy);
    QVERIFY(mServer.listen(QHostAddress::LocalHost));
    mServer.png = pngOf(samples::picture());
    QString error;
    // The TGA body comes from the picture library's encoder; an empty result stops the run with
    // the encoder's error text.
    mServer.tga = magickEncode(samples::picture(), "TGA", &error);
    QVERIFY2(!mServer.tga.isEmpty(), qPrintable(error));
}

// error is a piece the error text must contain, compared without regard to case; an empty piece
// matches any text, so "not a picture" only needs some error. requests is how many requests the
// server has recorded once finished arrives.
void TestPictureFetcher::fetches_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("error"); // a part of the error text
    QTest::addColumn<int>("requests");  // how many requests reach the server

    QTest::newRow("picture") << "/picture.png" << true << "" << 1;
    QTest::newRow("kind known by the address's name") << "/picture.tga" << true << "" << 1;
    QTest::newRow("404") << "/missing.png" << false << "404" << 1;
    QTest::newRow("not a picture") << "/page.html" << false << "" << 1;
    QTest::newRow("5 redirects are followed") << "/hop/4" << true << "" << 6;
    // /hop/5 makes six requests, /hop/5 down to /hop/0, and the sixth redirect, to /picture.png,
    // is refused without a seventh request.
    QTest::newRow("6 redirects are too many") << "/hop/5" << false << "redirect" << 6;
    // Only the first request reaches the server; the redirect leaves HTTP and is refused.
    QTest::newRow("redirect to a file") << "/to-file" << false << "not http" << 1;
    QTest::newRow("redirect to ftp") << "/to-ftp" << false << "not http" << 1;
    // Both oversized bodies are 10000 bytes, against the 6000-byte cap set in fetches.
    QTest::newRow("announced body over the cap") << "/big-declared" << false << "larger" << 1;
    QTest::newRow("unannounced body over the cap") << "/big-undeclared" << false << "larger" << 1;
    QTest::newRow("stalled server") << "/stall" << false << "No data" << 1;
}

// Every row gets a fresh fetcher with a 6000-byte cap and a 2-second stall timeout; the fetcher is
// busy from fetch() until finished, which must come exactly once, and a picture that opens must
// match the sample with no tolerance, PNG and TGA both being lossless.
void TestPictureFetcher::fetches()
{
    QFETCH(QString, path);
    QFETCH(bool, opens);
    QFETCH(QString, error);
    QFETCH(int, requests);

    mServer.requested.clear();
    PictureFetcher fetcher(&mNetwork);
    TPictureFetchLimits limits;
    limits.maxBytes = 6000; // the samples are smaller
    // Long enough that a busy machine does not look like a stalled server.
    limits.stallTimeout = std::chrono::milliseconds(2000);
    fetcher.setLimits(limits);
    QSignalSpy finished(&fetcher, &PictureFetcher::finished);
    fetcher.fetch(QUrl(mServer.url(path)));
    // Busy is checked straight after fetch(), before the event loop runs, so a fetch counts as
    // started even in a row that fails.
    QVERIFY(fetcher.isBusy());
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.size(), 1);
    QVERIFY(!fetcher.isBusy());

    // The result is the first argument of the first emission, carried in a QVariant.
    const auto result = finished.first().first().value<TPictureReadResult>();
    QCOMPARE(result.ok(), opens);
    if (opens) {
        QCOMPARE(result.image.size(), QSize(samples::kWidth, samples::kHeight));
        const QString mismatch = samples::samplesMismatch(result.image, samples::Colours::Exact, 0);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    } else {
        QVERIFY(!result.error.isEmpty());
        QVERIFY2(result.error.contains(error, Qt::CaseInsensitive), qPrintable(result.error));
    }
    // The request count is read only after the result, so every redirect followed before it has
    // been recorded.
    QCOMPARE(mServer.requested.size(), requests);
    // Nothing more arrives later.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
}

// sofar is how many redirects have already been followed; with the limit of 5 that redirectRules
// passes, 4 so far still allows one more and 5 refuses the sixth. Leaving https for http is
// refused whatever the case of the scheme, as are file and data targets.
void TestPictureFetcher::redirectRules_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("sofar");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("http to http") << "http://a.example/x"
                                  << "http://b.example/y" << 0 << true;
    QTest::newRow("http to https") << "http://a.example/x"
                                   << "https://a.example/x" << 0 << true;
    QTest::newRow("https to https") << "https://a.example/x"
                                    << "https://b.example/y" << 4 << true;
    QTest::newRow("https to http") << "https://a.example/x"
                                   << "http://a.example/x" << 0 << false;
    QTest::newRow("HTTPS to http") << "HTTPS://a.example/x"
                                   << "http://a.example/x" << 0 << false;
    QTest::newRow("http to file") << "http://a.example/x"
                                  << "file:///etc/passwd" << 0 << false;
    QTest::newRow("http to data") << "http://a.example/x"
                                  << "data:image/png;base64,AA" << 0 << false;
    QTest::newRow("sixth redirect") << "http://a.example/x"
                                    << "http://a.example/y" << 5 << false;
}

void TestPictureFetcher::redirectRules()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, sofar);
    QFETCH(bool, allowed);
    // redirectRefusal gives an empty text when the redirect is allowed and a reason otherwise.
    QCOMPARE(redirectRefusal(QUrl(from), QUrl(to), sofar, 5).isEmpty(), allowed);
}

void TestPictureFetcher::onlyWebAddressesAreFetched_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("file") << "file:///etc/passwd";
    QTest::newRow("ftp") << "ftp://127.0.0.1/picture.png";
    QTest::newRow("no host") << "http:///picture.png";
    QTest::newRow("relative") << "picture.png";
}

// Addresses that are not http with a host are refused before any request: the server must record
// nothing, and the error must mention "http".
void TestPictureFetcher::onlyWebAddressesAreFetched()
{
    QFETCH(QString, address);
    mServer.requested.clear();
    PictureFetcher fetcher(&mNetwork);
    QSignalSpy finished(&fetcher, &PictureFetcher::finished);
    fetcher.fetch(QUrl(address));
    // The refusal is not emitted from inside fetch(), so a slot connected right after the call
    // still receives it once the event loop runs.
    QCOMPARE(finished.size(), 0); // never from inside fetch()
    QVERIFY(finished.wait(5000));
    const auto result = finished.first().first().value<TPictureReadResult>();
    QVERIFY(!result.ok());
    QVERIFY(result.error.contains(QLatin1String("http")));
    QVERIFY(mServer.requested.isEmpty());
}

// QTRY_COMPARE runs the event loop until the server has the /stall request, so abort() meets an
// open connection with part of a body read; afterwards the fetcher is idle and finished stays
// silent for 300 ms.
void TestPictureFetcher::abortedFetchReportsNothing()
{
    PictureFetcher fetcher(&mNetwork);
    QSignalSpy finished(&fetcher, &PictureFetcher::finished);
    fetcher.fetch(QUrl(mServer.url(QStringLiteral("/stall"))));
    QTRY_COMPARE(mServer.requested.count(QStringLiteral("/stall")), 1);
    fetcher.abort();
    QVERIFY(!fetcher.isBusy());
    QVERIFY(!finished.wait(300));
}

// Ten fetchers, each deleted 0, 4, 8 and on up to 36 ms after fetch(); the final 200 ms wait keeps
// the event loop running while late results for the deleted fetchers come in.
void TestPictureFetcher::destroyedWhileLoadingIsSafe()
{
    // Destroyed at different moments of a load: while connecting, while downloading, while the
    // picture is decoded on the worker thread. A result that arrives for a destroyed fetcher
    // must go nowhere (a crash here fails the test).
    for (int delay = 0; delay < 40; delay += 4) {
        auto* fetcher = new PictureFetcher(&mNetwork);
        fetcher->fetch(QUrl(mServer.url(QStringLiteral("/picture.tga"))));
        QTest::qWait(delay);
        delete fetcher;
    }
    QTest::qWait(200);
}

QTEST_GUILESS_MAIN(TestPictureFetcher)
#include "tst_picturefetcher.moc"
