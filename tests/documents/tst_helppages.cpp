/*
 * Checks the shipped help pages without a GUI. initTestCase lists the *.htm files in the Help
 * folder beside the executable into mFiles, which all three tests use. linksOf reads one page as
 * UTF-8 and pulls out the relative href targets. The link test checks those targets on disk, and
 * the contents test compares the links in Index.htm with the file list.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrl>

// The help pages shipped in the program's Help folder: every page the program opens exists
// (matched without regard to letter case, as the help browser does), every link inside a page
// reaches a file, and the contents page lists every page.
class TestHelpPages : public QObject
{
    Q_OBJECT

    QDir mHelp;
    // Holds bare file names, as entryList returns them, not paths.
    QStringList mFiles;

    // A file that cannot be opened yields no links. The pattern captures the href value up to a
    // quote or '#', so any anchor is dropped. Empty targets, such as a pure "#top", are skipped,
    // and so is anything with a ':', such as "http:" or "mailto:". The rest is percent-decoded, so
    // "a%20b.htm" becomes "a b.htm".
    static QStringList linksOf(const QString& page)
    {
        QFile file(page);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString html = QString::fromUtf8(file.readAll());
        // Static, so the pattern is compiled once for all pages.
        static const QRegularExpression href(QStringLiteral(R"(href\s*=\s*"([^"#]*)(#[^"]*)?")"),
                                             QRegularExpression::CaseInsensitiveOption);
        QStringList links;
        for (const QRegularExpressionMatch& match : href.globalMatch(html)) {
            const QString target = match.captured(1);
            if (!target.isEmpty() && !target.contains(QLatin1Char(':')))
                links << QUrl::fromPercentEncoding(target.toUtf8());
        }
        return links;
    }

private slots:
    void initTestCase()
    {
        mHelp.setPath(QCoreApplication::applicationDirPath() + QStringLiteral("/Help"));
        QVERIFY2(mHelp.exists(), qPrintable(mHelp.path()));
        mFiles = mHelp.entryList({QStringLiteral("*.htm")}, QDir::Files);
    }

    void everyPageTheProgramOpensExists_data()
    {
        QTest::addColumn<QString>("page");
        // Page names in the letter case the program asks for them, one data row each. The row name
        // is the page name itself.
        for (const char* page : {"about vantorell virar izezar.htm",
                                 "adding text to pictures and images.htm",
                                 "altering a picture or image.htm",
                                 "altering picture and image colors.htm",
                                 "backup and restore organizer.htm",
                                 "capture screen.htm",
                                 "collapse folders.htm",
                                 "converting to another format.htm",
                                 "copying a batch of files.htm",
                                 "copying picture and multimediafiles.htm",
                                 "copying pictures and selecting areas.htm",
                                 "create a blank picture frame.htm",
                                 "creating a new folder.htm",
                                 "creating html pages from pictures.htm",
                                 "displaying pictures and multimedia files.htm",
                                 "e-mail address list.htm",
                                 "editing pictures and images.htm",
                                 "file properties.htm",
                                 "finding multimedia files.htm",
                                 "index.htm",
                                 "installation of vantorell virar izezar.htm",
                                 "joining_multimedia_files_with_va.htm",
                                 "loading another program for a file.htm",
                                 "playing multimedia files.htm",
                                 "printing picture files.htm",
                                 "quick view of pictures in a folder.htm",
                                 "receiving pictures.htm",
                                 "refreshing the file list selection.htm",
                                 "rename multimedia files.htm",
                                 "renaming a batch of files.htm",
                                 "run the slide show.htm",
                                 "saving multimedia files.htm",
                                 "searching_for_specific_text_in_files.htm",
                                 "select computer from network.htm",
                                 "selecting files for vantorell virar izezar.htm",
                                 "selecting folders fo a quick list.htm",
                                 "selecting picture files for the slide show.htm",
                                 "sending files over the internet.htm",
                                 "set program colors.htm",
                                 "setting vantorell media viewer options.htm",
                                 "setting vantorell virar izezar options.htm",
                                 "the multipicture viewer window.htm",
                                 "twain select and acquire.htm",
                                 "viewing images and pictures.htm",
                                 "viewing pictures and multimedia on the internet.htm",
                                 "viewing text files.htm",
                                 "welcome.htm"})
            QTest::newRow(page) << QString::fromLatin1(page);
    }

    void everyPageTheProgramOpensExists()
    {
        QFETCH(QString, page);
        // Counting instead of stopping at the first match demands exactly one file, so two files
        // whose names differ only in case fail the test.
        const auto matches =
            std::count_if(mFiles.cbegin(), mFiles.cend(), [&page](const QString& f) {
                return f.compare(page, Qt::CaseInsensitive) == 0;
            });
        QCOMPARE(matches, 1);
    }

    void linksReachTheirFiles()
    {
        // QVERIFY2 returns from the test on its first failure, so only the first missing link is
        // reported.
        for (const QString& file : mFiles) {
            // Each link is resolved relative to the help folder, and a link that names a subfolder
            // stays a relative path under it.
            for (const QString& link : linksOf(mHelp.filePath(file)))
                QVERIFY2(QFile::exists(mHelp.filePath(link)),
                         qPrintable(file + QStringLiteral(" links to a missing ") + link));
        }
    }

    void contentsPageListsEveryPage()
    {
        // Index.htm is opened by its exact name, and the links are compared with file names
        // case-sensitively. A link that spells a file name in a different case therefore counts as
        // not listed.
        QStringList linked = linksOf(mHelp.filePath(QStringLiteral("Index.htm")));
        const QSet<QString> listed(linked.cbegin(), linked.cend());
        for (const QString& file : mFiles) {
            // The contents page is not expected to link to itself.
            if (file.compare(QStringLiteral("Index.htm"), Qt::CaseInsensitive) != 0)
                QVERIFY2(listed.contains(file),
                         qPrintable(file + QStringLiteral(" is not listed")));
        }
    }
};

QTEST_GUILESS_MAIN(TestHelpPages)
#include "tst_helppages.moc"
