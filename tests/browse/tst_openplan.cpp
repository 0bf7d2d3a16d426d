/*
 * Checks two browser helpers on path strings. fileExtension takes the text from the last dot of
 * the final path segment. planOpenFile turns a path or web address into an optional TOpenPlan,
 * using a TFileKinds whose tables are built first. The plan test reads the returned plan's fields
 * and also the IsWebDocument flag left on the TFileKinds afterwards.
 */
#include "browse/FileNames.h"
#include "browse/OpenPlan.h"
#include "browse/TFileKinds.h"

#include <QTest>

// Registers std::optional<ChildKind> as a metatype so it can serve as a test-data column and be
// read back by QFETCH.
Q_DECLARE_METATYPE(std::optional<ChildKind>)

// How a path or address opens: which window, which icons, and what the kind flags read after.
class TstOpenPlan : public QObject
{
    Q_OBJECT

private slots:
    // Dots in a folder name are ignored. For an address, a trailing slash is skipped, so the
    // host's last label counts. A final segment with no dot gives an empty string, and a name
    // ending in a dot gives '.'.
    void extensions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::newRow("plain") << "/pics/a.jpg"
                               << ".jpg";
        QTest::newRow("last dot") << "/x/archive.tar.gz"
                                  << ".gz";
        QTest::newRow("dot in folder only") << "/a.b/readme"
                                            << "";
        QTest::newRow("ending in a dot") << "/x/name."
                                         << ".";
        QTest::newRow("address host") << "https://www.example.com"
                                      << ".com";
        QTest::newRow("address with trailing slash") << "https://www.example.com/"
                                                     << ".com";
        QTest::newRow("address path") << "https://x.org/wiki/Main_Page"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void extensions()
    {
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QCOMPARE(fileExtension(name), ext);
    }

    // Each row gives the expected plan: whether any plan comes back, the child window kind (which
    // may be none), the two icon numbers, the CD audio flag, and IsWebDocument as read from the
    // kinds object after planning.
    void plans_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<std::optional<ChildKind>>("window");
        QTest::addColumn<int>("tabIcon");
        QTest::addColumn<int>("historyIcon");
        QTest::addColumn<bool>("cdAudio");
        QTest::addColumn<bool>("webDocument");
        using K = ChildKind;
        const auto none = std::optional<ChildKind>();
        QTest::newRow("lower-case jpg")
            << "/p/a.jpg" << true << std::optional(K::Picture) << 1 << 1 << false << false;
        QTest::newRow("JPG") << "/p/A.JPG" << true << std::optional(K::Picture) << 1 << 1 << false
                             << false;
        // An address ending in lower-case '.com' opens as a web document, while '.COM' gets no
        // plan. Case matters for this address check, even though 'A.JPG' still opens as a picture.
        QTest::newRow(".com address") << "https://www.example.com" << true
                                      << std::optional(K::Document) << 4 << 4 << false << true;
        QTest::newRow(".COM address")
            << "https://www.EXAMPLE.COM" << false << none << 0 << 0 << false << false;
        // A picture extension on the address path wins over the '.com' host, and the web flag
        // stays off.
        QTest::newRow("picture on a .com host")
            << "https://img.example.com/a.png" << true << std::optional(K::Picture) << 1 << 1
            << false << false;
        QTest::newRow("video") << "/v/clip.avi" << true << std::optional(K::Media) << 2 << 2
                               << false << false;
        // Sound and video share the media window but differ in the history icon: 3 versus 2.
        QTest::newRow("sound") << "/m/song.mp3" << true << std::optional(K::Media) << 2 << 3
                               << false << false;
        // Among these rows, only '.cda' sets cdAudio.
        QTest::newRow("cda") << "/cd/Track01.cda" << true << std::optional(K::Media) << 2 << 2
                             << true << false;
        QTest::newRow("dat is text")
            << "/d/x.dat" << true << std::optional(K::Document) << 4 << 4 << false << false;
        QTest::newRow("htm") << "/d/page.htm" << true << std::optional(K::Document) << 4 << 4
                             << false << true;
        QTest::newRow("no extension") << "/d/README" << false << none << 0 << 0 << false << false;
        QTest::newRow("unknown") << "/d/a.zip" << false << none << 0 << 0 << false << false;
        // A name ending in a dot still yields a plan, but with no window and both icons zero.
        // 'README' and '.zip' yield no plan at all.
        QTest::newRow("ending in a dot") << "/d/name." << true << none << 0 << 0 << false << false;
    }

    void plans()
    {
        QFETCH(QString, path);
        QFETCH(bool, opens);
        QFETCH(std::optional<ChildKind>, window);
        QFETCH(int, tabIcon);
        QFETCH(int, historyIcon);
        QFETCH(bool, cdAudio);
        QFETCH(bool, webDocument);
        // A new TFileKinds for each row keeps an IsWebDocument value set by one path from reaching
        // the next row's check.
        TFileKinds kinds;
        kinds.BuildFileKindTables();
        const std::optional<TOpenPlan> plan = planOpenFile(path, kinds);
        QCOMPARE(plan.has_value(), opens);
        // Without a plan the remaining columns are placeholders and are not compared.
        if (!plan)
            return;
        QCOMPARE(plan->window, window);
        QCOMPARE(plan->tabIcon, tabIcon);
        QCOMPARE(plan->historyIcon, historyIcon);
        QCOMPARE(plan->cdAudio, cdAudio);
        QCOMPARE(kinds.IsWebDocument, webDocument);
    }
};

QTEST_GUILESS_MAIN(TstOpenPlan)
#include "tst_openplan.moc"
