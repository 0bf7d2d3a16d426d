/*
 * Runs TFileCommands against real files in a temporary folder, with ScriptedDialogs answering
 * every dialog. Its answers are fixed in advance, and it records each question, message, filter
 * list and suggested name. The commands read the current file from TGlobals and file kinds from
 * TFileKinds, whose tables init rebuilds before each test; init also resets the dialog script.
 * Picture saves and property display go to callbacks the tests install, so only those calls are
 * counted.
 */
#include "base/TGlobals.h"
#include "browse/TFileCommands.h"
#include "browse/TFileKinds.h"
#include "components/TUserDialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Answers the commands' dialogs from a script and remembers what was asked.
class ScriptedDialogs : public TUserDialogs
{
public:
    // Answers returned from the open and save dialogs, where an empty string is taken as Cancel.
    QString openAnswer;
    QString saveAnswer;
    bool yesAnswer = false;

    // Records of every call, so tests can check what a command asked, showed and offered.
    QStringList asked;
    QStringList shown;
    QStringList saveFilters;
    QString saveSuffix;
    QString saveStartName;
    QStringList openFilters;

    QString openFileName(QWidget*, const QString&, const QString&, const QString&,
                         const QStringList& filters) override
    {
        openFilters = filters;
        return openAnswer;
    }
    QString saveFileName(QWidget*, const QString&, const QString& fileName,
                         const QStringList& filters, const QString& suffix) override
    {
        saveStartName = fileName;
        saveFilters = filters;
        saveSuffix = suffix;
        return saveAnswer;
    }
    bool askYesNo(QWidget*, const QString& question) override
    {
        asked << question;
        return yesAnswer;
    }
    void showInformation(QWidget*, const QString& text) override { shown << text; }
};

void writeFile(const QString& path, const QByteArray& contents)
{
    // QFile closes the file on leaving scope, so its contents are complete before a command reads
    // them.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TstFileCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    TGlobals mGlobals;
    TFileKinds mKinds;
    ScriptedDialogs mDialogs;

    // Joins a name to the shared temporary folder, which lives as long as the test object.
    QString path(const char* name) const { return mDir.filePath(QLatin1String(name)); }

private slots:
    void init()
    {
        mKinds.BuildFileKindTables();
        // Clears answers and records left by the previous test.
        mDialogs = ScriptedDialogs();
    }

    void saveAsCopiesOtherKindsByteForByte()
    {
        // The explicit length keeps the embedded zero byte, which a plain C string would cut off.
        const QByteArray sound("RIFF\0\x01\x02WAVE", 12);
        writeFile(path("tune.wav"), sound);
        // The target already holds other bytes, and the byte-for-byte copy replaces them.
        writeFile(path("copy.wav"), "older");
        mDialogs.saveAnswer = path("copy.wav");
        TFileCommands commands(mGlobals, mKinds, mDialogs, nullptr);
        commands.SaveFileAs(path("tune.wav"));
        QCOMPARE(readFile(path("copy.wav")), sound);
        // The dialog gets the upper-cased extension as its suffix, one filter listing both cases,
        // and the source path as the starting name.
        QCOMPARE(mDialogs.saveSuffix, QStringLiteral("WAV"));
        QCOMPARE(mDialogs.saveFilters, QStringList({"File Type - WAV (*.WAV *.wav)"}));
        QCOMPARE(mDialogs.saveStartName, path("tune.wav"));
        QVERIFY(mDialogs.shown.isEmpty());
    }

    void saveAsWithoutWindowOrOnCancelDoesNothing()
    {
        TFileCommands commands(mGlobals, mKinds, mDialogs, nullptr);
        // An empty file name means there is no window to save from, so no dialog opens.
        commands.SaveFileAs(QString());
        QVERIFY(mDialogs.saveFilters.isEmpty());
        writeFile(path("notes.txt"), "text");
        commands.SaveFileAs(path("notes.txt")); // Cancel: empty answer
        // One filter shows that the dialog opened once, and the empty answer then ends the command
        // without a message.
        QCOMPARE(mDialogs.saveFilters.size(), 1);
        QVERIFY(mDialogs.shown.isEmpty());
    }

    void saveAsOfAPictureGoesToThePictureWindow()
    {
        int pictureSaves = 0;
        TFileCommands commands(mGlobals, mKinds, mDialogs, nullptr);
        commands.setPictureSaveAs([&pictureSaves] { ++pictureSaves; });
        // A picture extension skips the save dialog and calls the picture callback once instead.
        commands.SaveFileAs(path("photo.JPG"));
        QCOMPARE(pictureSaves, 1);
        QVERIFY(mDialogs.saveFilters.isEmpty());
    }

    void renameCancelledDoesNothing()
    {
        mGlobals.CurrentFile = path("a.txt");
        TFileCommands commands(mGlobals, mKinds, mDialogs, nullptr);
        commands.RenameFile(mDir.path());
        // The open dialog gets the first 37 of the 38 filter rows, and the empty open answer stops
        // the command before any save dialog.
        QCOMPARE(mDialogs.openFilters.size(), 37); // rows 0 to 36, not "All Files"
        QVERIFY(mDialogs.saveFilters.isEmpty());
        QVERIFY(mDialogs.shown.isEmpty());
    }

    void renameMovesAndAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("moved");
        QTest::newRow("new name") << false << false << true;
        QTest::newRow("existing, keep it") << true << false << false;
        QTest::newRow("existing, replace it") << true << true << true;
    }

    // Renaming moves the file into another folder; replacing an existing target needs a yes, and
    // otherwise both files stay as they were.
    void renameMovesAndAsksBeforeReplacing()
    {
        QFETCH(bool, targetExists);
        QFETCH(bool, answerYes);
        QFETCH(bool, moved);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("other"));
        const QString from = dir.filePath("old.mp3");
        const QString to = dir.filePath("other/new.mp3");
        writeFile(from, "music");
        if (targetExists)
            writeFile(to, "precious");
        mDialogs.openAnswer = from;
        mDialogs.saveAnswer = to;
        mDialogs.yesAnswer = answerYes;
        TFileCommands commands(mGlobals, mKinds, mDialogs, nullptr);
        commands.RenameFile(dir.path());
        QCOMPARE(mDialogs.saveSuffix, QStringLiteral("MP3"));
        // The question is asked only when the target already exists.
        QCOMPARE(mDialogs.asked.size(), targetExists ? 1 : 0);
        QCOMPARE(QFile::exists(from), !moved);
        QCOMPARE(readFile(to), moved ? QByteArray("music") : QByteArray("precious"));
    }

    // A move into a folder that does not exist fails, and the fixed error text is shown while the
    // source keeps its contents.
    void renameFailureIsReported()
    {
        writeFile(path("x.txt"), "x");
        mDialogs.openAnswer = path("x.txt");
        mDialogs.saveAnswer = path("missing-folder/x.txt");
        TFileCommands commands(mGlobals, mKinds, mDialogs, nullptr);
        commands.RenameFile(mDir.path());
        QCOMPARE(mDialogs.shown, QStringList({"Error Copying File - File not Copied."}));
        QCOMPARE(readFile(path("x.txt")), QByteArray("x"));
    }

    // Each row gives the active window's file (empty when there is none), the current file, the
    // file the viewer should get and its kind; the kind is ignored when nothing is shown.
    void propertiesOfTheActiveWindowOrCurrentFile_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("currentFile");
        QTest::addColumn<QString>("shown"); // empty: nothing is shown
        QTest::addColumn<int>("kind");
        const int picture = int(TPropertiesKind::Picture);
        const int text = int(TPropertiesKind::TextOrDocument);
        const int other = int(TPropertiesKind::Other);
        // The active window's file wins over the current file.
        QTest::newRow("the active window's picture") << "/photos/beach.JPG"
                                                     << "/notes/old.txt"
                                                     << "/photos/beach.JPG" << picture;
        QTest::newRow("no window: the file last selected") << ""
                                                           << "/notes/old.txt"
                                                           << "/notes/old.txt" << text;
        // A web document is shown with the text-or-document kind.
        QTest::newRow("web document") << "/site/index.htm"
                                      << ""
                                      << "/site/index.htm" << text;
        QTest::newRow("video") << "/films/clip.avi"
                               << ""
                               << "/films/clip.avi" << other;
        QTest::newRow("sound") << ""
                               << "/sounds/ring.wav"
                               << "/sounds/ring.wav" << other;
        QTest::newRow("an unknown extension") << ""
                                              << "/data/table.xyz"
                                              << "/data/table.xyz" << other;
        // Kinds are decided by the upper-cased extension.
        QTest::newRow("lower case picture") << "/photos/sun.png"
                                            << ""
                                            << "/photos/sun.png" << picture;
        // Without an extension nothing is shown, yet the window's file still becomes the current
        // file.
        QTest::newRow("no extension: nothing") << "/docs/README"
                                               << ""
                                               << "" << 0;
        // Only a dot in the last part of the path counts as the start of an extension.
        QTest::newRow("a dot in a folder only: nothing") << ""
                                                         << "/a.b/README"
                                                         << "" << 0;
        QTest::newRow("no window and no file: nothing") << ""
                                                        << ""
                                                        << "" << 0;
    }
    void propertiesOfTheActiveWindowOrCurrentFile()
    {
        QFETCH(QString, caption);
        QFETCH(QString, currentFile);
        QFETCH(QString, shown);
        QFETCH(int, kind);
        mGlobals.CurrentFile = currentFile;
        QStringList viewed;
        QList<int> kinds;
        TFileCommands commands(mGlobals, mKinds, mDialogs, nullptr);
        // Records each call instead of opening a viewer.
        commands.setPropertiesViewer([&](const QString& file, TPropertiesKind shownKind) {
            viewed << file;
            kinds << int(shownKind);
        });
        commands.ShowFileProperties(caption);
        // An open window's file becomes the current file, whatever is shown.
        QCOMPARE(mGlobals.CurrentFile, caption.isEmpty() ? currentFile : caption);
        // At most one viewer call is made for each command.
        QCOMPARE(viewed, shown.isEmpty() ? QStringList() : QStringList{shown});
        QCOMPARE(kinds, shown.isEmpty() ? QList<int>() : QList<int>{kind});
    }
};

QTEST_MAIN(TstFileCommands)
#include "tst_filecommands.moc"
