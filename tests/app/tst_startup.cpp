/*
 * Checks the start-up helpers that need no window, each through a free function. parseCommandLine
 * turns arguments into an action and a file list, and resolveProgramLocations and
 * createDataSubFolders choose and prepare the data folders. resolveCaseInsensitive finds shipped
 * files by name, TStepSequence runs registered steps, and clockText formats the clock. Five tests
 * build real files in a QTemporaryDir, and one changes the process's current folder and restores
 * it before comparing.
 */
#include "app/ClockText.h"
#include "app/CommandLine.h"
#include "app/ProgramLocations.h"
#include "app/StartupSteps.h"
#include "app/TStepSequence.h"
#include "base/CaseInsensitivePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Start-up pieces that need no window: command line, data folders, step order, clock text.
class TstStartup : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data()
    {
        // The action is carried as an int and compared with int(parsed.action), so the column
        // holds a plain int rather than the enum.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("files");
        using A = TCommandLine::Action;
        // Files keep the order they were given in, and a web address passes through untouched
        // alongside local names.
        QTest::newRow("files in order")
            << QStringList({"b.jpg", "https://x.org/a.png", "a.avi"}) << int(A::Run)
            << QStringList({"b.jpg", "https://x.org/a.png", "a.avi"});
        QTest::newRow("none") << QStringList() << int(A::Run) << QStringList();
        // An option anywhere takes over from files: --help after a.jpg still gives Help with an
        // empty file list.
        QTest::newRow("help") << QStringList({"a.jpg", "--help"}) << int(A::Help) << QStringList();
        QTest::newRow("version") << QStringList({"--version"}) << int(A::Version) << QStringList();
        // An unknown double-dash option gives Error instead of being taken as a file name.
        QTest::newRow("unknown option")
            << QStringList({"--bogus"}) << int(A::Error) << QStringList();
        // Everything after -- is a file, even names that look like options.
        QTest::newRow("after --") << QStringList({"--", "--help", "-x"}) << int(A::Run)
                                  << QStringList({"--help", "-x"});
        // A lone dash and a name that starts with one dash are both files, not options.
        QTest::newRow("single dash is a file")
            << QStringList({"-", "-name.jpg"}) << int(A::Run) << QStringList({"-", "-name.jpg"});
    }

    void relativeFilesBecomeAbsolute()
    {
        // A relative name that looks like a day line of the history must still reopen.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = QStringLiteral("## 01 Jan 1999.png");
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The parse has to run with the temporary folder current so the relative name resolves
        // there, so the old folder is kept for restoring.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const TCommandLine parsed =
            parseCommandLine({name, QStringLiteral("missing.jpg"), QStringLiteral("www.x.com")});
        // Restored before QCOMPARE, because a failing comparison returns from the test at once and
        // would leave later tests in the temporary folder.
        QDir::setCurrent(before);
        QCOMPARE(parsed.files, QStringList({QFileInfo(dir.filePath(name)).absoluteFilePath(),
                                            "missing.jpg", "www.x.com"}));
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QStringList, files);
        const TCommandLine parsed = parseCommandLine(arguments);
        QCOMPARE(int(parsed.action), action);
        QCOMPARE(parsed.files, files);
        // Only the Version action carries a message to check, and its text ends with a newline.
        if (parsed.action == TCommandLine::Action::Version)
            QCOMPARE(parsed.message, QStringLiteral("Vantorell Virar Izezar 4.1\n"));
    }

    // When the executable's folder can be written, it serves as both program and resource folder
    // and the user folder is never created.
    void writableExecutableFolderHoldsEverything()
    {
        QTemporaryDir dir;
        const TProgramLocations at = resolveProgramLocations(dir.path(), dir.filePath("user"));
        QCOMPARE(at.programFolder, dir.path());
        QCOMPARE(at.resourceFolder, dir.path());
        QVERIFY(!QFileInfo::exists(dir.filePath("user")));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()); // no probe left
    }

    void installedCopyKeepsDataInTheUserFolder()
    {
        QTemporaryDir dir;
        // A regular file where the folder would be: nothing can be written "inside" it, even
        // by root.
        QFile blocker(dir.filePath("prefix/bin"));
        // mkpath makes prefix first, which lets the blocker file be created at prefix/bin;
        // resources are then expected in the share folder beside it.
        QVERIFY(QDir().mkpath(dir.filePath("prefix/share/vvi")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const TProgramLocations at =
            resolveProgramLocations(dir.filePath("prefix/bin"), dir.filePath("user/data"));
        // The unwritable program folder sends data to the user folder, which the call creates.
        QCOMPARE(at.programFolder, dir.filePath("user/data"));
        QCOMPARE(at.resourceFolder, dir.filePath("prefix/share/vvi"));
        QVERIFY(QFileInfo(dir.filePath("user/data")).isDir());
    }

    // An existing Help folder is no error: the result is empty and the other two folders are made
    // beside it.
    void dataSubFolders()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkdir(dir.filePath("Help")));
        QVERIFY(createDataSubFolders(dir.path()).isEmpty());
        for (const char* name : {"Pictures", "Help", "BackUpOrganizer"})
            QVERIFY(QFileInfo(dir.filePath(QLatin1String(name))).isDir());

        QFile file(dir.filePath("notAFolder"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Under a regular file no folder can be made, and the result holds one entry for each of
        // the three names.
        QCOMPARE(createDataSubFolders(file.fileName()).size(), 3);
    }

    void shippedFilesAreFoundWithoutRegardToCase()
    {
        QTemporaryDir dir;
        // Each file is created empty and closed when its QFile leaves the loop body.
        for (const char* name : {"Undo.Bmp", "welcome.htm", "Welcome.htm"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(resolveCaseInsensitive(dir.path(), "Undo.bmp"), dir.filePath("Undo.Bmp"));
        QCOMPARE(resolveCaseInsensitive(dir.path(), "UNDO.BMP"), dir.filePath("Undo.Bmp"));
        // Both Welcome.htm and welcome.htm exist, and the exact spelling wins over the other case
        // variant.
        QCOMPARE(resolveCaseInsensitive(dir.path(), "Welcome.htm"), dir.filePath("Welcome.htm"));
        // A name with no match at all comes back joined to the folder unchanged.
        QCOMPARE(resolveCaseInsensitive(dir.path(), "missing.htm"), dir.filePath("missing.htm"));
    }

    // Steps assigned in reverse still run in step order, and a step never assigned reports false
    // from hasStep.
    void stepsRunInTheirOrderWhateverTheOrderOfAssignment()
    {
        TStepSequence<StartupStep> sequence;
        QStringList ran;
        sequence.setStep(StartupStep::HideSplash, [&ran] { ran << "21"; });
        sequence.setStep(StartupStep::LoadHistory, [&ran] { ran << "15"; });
        sequence.setStep(StartupStep::MarkStartingUp, [&ran] { ran << "1"; });
        sequence.run();
        QCOMPARE(ran, QStringList({"1", "15", "21"}));
        QVERIFY(!sequence.hasStep(StartupStep::LoadOrganizer));
    }

    void clockShowsNineBlanksDateAndTimeWithoutZone()
    {
        // A fixed United States English locale makes the 12-hour time and the PM suffix
        // independent of the machine's settings.
        const QLocale locale(QLocale::English, QLocale::UnitedStates);
        const QDateTime moment(QDate(2026, 12, 16), QTime(14, 5, 9));
        const QString text = clockText(moment, locale);
        // Nine spaces, then the locale's short date; the time follows with seconds and no zone, so
        // 14:05:09 shows as 2:05:09 and the text ends at PM.
        QVERIFY(text.startsWith(QString(9, QLatin1Char(' ')) +
                                locale.toString(moment.date(), QLocale::ShortFormat)));
        QVERIFY2(text.contains(QStringLiteral("2:05:09")), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("PM")), qPrintable(text));
    }
};

// QTEST_GUILESS_MAIN gives a core application only, which is enough because none of these pieces
// needs a window.
QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"
