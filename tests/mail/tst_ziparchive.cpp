/*
 * Tests ZipArchive's zip naming, its build of one flat archive from files, and its unpack into a
 * target folder under limits. The helpers write archives with libzip directly, so a test can hold
 * names, file modes and encryption that build never writes. ZipPatch functions then rewrite raw
 * header bytes to make entries that lie about their size or checksum. Data-driven slots pass
 * entries, patches and Limits through QTest columns. Each refusal test checks that the TMailError
 * message contains a phrase, then compares the sandbox tree with its state before the call, so a
 * refused build or unpack must leave nothing behind.
 */
#include "mail/MailMessages.h"
#include "mail/ZipArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include <functional>
#include <sys/stat.h>

namespace
{

// One entry of an archive made for a test.
struct TestEntry {
    // Raw bytes, so a name can hold backslashes, control characters, ".." parts or an absolute
    // path.
    QByteArray name;
    QByteArray data;
    // File type and permissions for the external attributes (Unix); 0 keeps libzip's default.
    quint32 unixMode = 0;
    // When above 0, the data is this many zero bytes, read from a sparse file.
    qint64 zeros = 0;
    // Encrypted with AES-256 under a fixed password, so unpack, which is given no password, has to
    // refuse it.
    bool encrypted = false;
};

// Changes the bytes of a finished archive.
using ZipPatch = std::function<void(QByteArray&)>;

// Something in the sandbox before an unpack: a file, a folder or a symbolic link to linkTo.
struct Existing {
    // For Link, linkTo is the link text as given; a relative text resolves from the link's own
    // folder.
    enum class Kind { File, Folder, Link };
    QString path;
    Kind kind = Kind::File;
    QString linkTo;
};

} // namespace

// QTest columns and QFETCH hold values in QVariant, so each custom column type needs a metatype
// declaration.
Q_DECLARE_METATYPE(QList<TestEntry>)
Q_DECLARE_METATYPE(ZipPatch)
Q_DECLARE_METATYPE(ZipArchive::Limits)
Q_DECLARE_METATYPE(QList<Existing>)

namespace
{

// Seeded with the size, so a given size gives the same bytes on every run; random bytes hardly
// compress, unlike the repeated README text.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Missing parent folders are made first, so callers can write nested paths such as
    // "src/one/notes.txt".
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Every file, folder and link below root, relative to it, sorted; links are not followed.
QStringList treeOf(const QString& root)
{
    QStringList paths;
    // Hidden and System are included so dot files, FIFOs and device files left by a bad unpack
    // still show; the iterator does not descend through symbolic links.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(QDir(root).relativeFilePath(it.next()));
    paths.sort();
    return paths;
}

// Writes an archive with libzip, which takes any name it is given.
void makeZip(const QString& path, const QList<TestEntry>& entries)
{
    // Holds the zero files until zip_close, which is when libzip reads the sources added below.
    QTemporaryDir scratch;
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (zip == nullptr)
        qFatal("cannot make %s", qPrintable(path));
    for (const TestEntry& entry : entries) {
        zip_source_t* source = nullptr;
        if (entry.zeros > 0) {
            // Named after the current entry count, so each file is distinct: the third entry gets
            // "2".
            const QString zeros = scratch.filePath(QString::number(zip_get_num_entries(zip, 0)));
            QFile file(zeros);
            // Resizing a new, empty file pads it with zeros, so a 300 MiB entry costs little disk.
            if (!file.open(QIODevice::WriteOnly) || !file.resize(entry.zeros))
                qFatal("cannot make %s", qPrintable(zeros));
            // Start 0 and length -1 take the whole file.
            source = zip_source_file(zip, QFile::encodeName(zeros).constData(), 0, -1);
        } else {
            // With freep 0, libzip does not own the buffer; entry.data must outlive zip_close,
            // which it does because `entries` belongs to the caller.
            source = zip_source_buffer(zip, entry.data.constData(), entry.data.size(), 0);
        }
        const zip_int64_t index = zip_file_add(zip, entry.name.constData(), source, 0);
        if (index < 0)
            qFatal("cannot add %s: %s", entry.name.constData(), zip_strerror(zip));
        if (entry.unixMode != 0 &&
            zip_file_set_external_attributes(zip, index, 0, ZIP_OPSYS_UNIX, entry.unixMode << 16))
            qFatal("cannot set the mode of %s", entry.name.constData());
        if (entry.encrypted && zip_file_set_encryption(zip, index, ZIP_EM_AES_256, "secret") != 0)
            qFatal("cannot encrypt %s", entry.name.constData());
    }
    if (zip_close(zip) != 0)
        qFatal("cannot write %s: %s", qPrintable(path), zip_strerror(zip));
}

// The names of the archive's entries, in order, and the compression of each.
QStringList entryNames(const QString& path, QList<int>* methods = nullptr)
{
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (zip == nullptr)
        return {QStringLiteral("(no zip archive)")};
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, zip_uint64_t(i), 0, &stat);
        names.append(QString::fromUtf8(stat.name));
        if (methods != nullptr)
            methods->append(stat.comp_method);
    }
    zip_discard(zip);
    return names;
}

// The bytes of the entry `name` read back with libzip.
QByteArray entryData(const QString& path, const QByteArray& name)
{
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    QByteArray data;
    zip_file_t* file = zip != nullptr ? zip_fopen(zip, name.constData(), 0) : nullptr;
    if (file != nullptr) {
        char buffer[4096];
        zip_int64_t count = 0;
        // Reads 4 KiB chunks until zip_fread gives 0 at the end or -1 on error; a failed read
        // leaves the data short, so the comparison fails.
        while ((count = zip_fread(file, buffer, sizeof buffer)) > 0)
            data.append(buffer, count);
        zip_fclose(file);
    }
    if (zip != nullptr)
        zip_discard(zip);
    return data;
}

// Little-endian, as ZIP header fields are stored.
void put32(QByteArray& bytes, qsizetype offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
}

// Sets a field of the entry `name` in its local header and in the central directory.
ZipPatch headerField(const QByteArray& name, int localOffset, int centralOffset, quint32 value)
{
    return [=](QByteArray& zip) {
        // Names start 30 bytes into a local file header and 46 bytes into a central directory
        // header; field offsets count from the header's start.
        const struct {
            QByteArray signature;
            int nameAt;
            int fieldAt;
        } headers[] = {{QByteArray("PK\x03\x04"), 30, localOffset},
                       {QByteArray("PK\x01\x02"), 46, centralOffset}};
        for (const auto& header : headers) {
            // Every occurrence of the signature is visited; matches inside compressed data are
            // skipped unless the entry's name follows at the name offset.
            for (qsizetype at = zip.indexOf(header.signature); at >= 0;
                 at = zip.indexOf(header.signature, at + 1)) {
                if (zip.mid(at + header.nameAt, name.size()) == name)
                    put32(zip, at + header.fieldAt, value);
            }
        }
    };
}

ZipPatch declaredSize(const QByteArray& name, quint32 size)
{
    // Uncompressed size: offset 22 in the local header, 24 in the central directory.
    return headerField(name, 22, 24, size);
}

ZipPatch checksum(const QByteArray& name, quint32 crc)
{
    // CRC-32: offset 14 in the local header, 16 in the central directory.
    return headerField(name, 14, 16, crc);
}

// Renames in the raw bytes, for names libzip would not take twice.
ZipPatch renamed(const QByteArray& from, const QByteArray& to)
{
    // Every occurrence is replaced, in both headers; `to` must be as long as `from`, or every
    // later offset moves.
    return [=](QByteArray& zip) {
        zip.replace(from, to);
    };
}

ZipArchive::Limits limitsOf(qint64 maxEntries, qint64 maxTotalBytes, double maxRatio)
{
    // Fields not set here, such as ratioExemptBytes, keep their defaults.
    ZipArchive::Limits limits;
    limits.maxEntries = maxEntries;
    limits.maxTotalBytes = maxTotalBytes;
    limits.maxRatio = maxRatio;
    return limits;
}

} // namespace

class TestZipArchive : public QObject
{
    Q_OBJECT

private slots:
    void zipPathFor_data()
    {
        QTest::addColumn<QString>("firstPath");
        QTest::addColumn<QString>("expected");

        // The name up to its first dot gets ".Zip", in the first file's folder:
        // "photos.2023.tar.gz" becomes "photos.Zip", ".hidden" becomes ".Zip", and a dot in a
        // folder name is ignored.
        QTest::newRow("extension") << "/a/b.c/beach.jpg"
                                   << "/a/b.c/beach.Zip";
        QTest::newRow("no dot in the name") << "/a/b.c/file"
                                            << "/a/b.c/file.Zip";
        QTest::newRow("up to the first dot") << "/a/photos.2023.tar.gz"
                                             << "/a/photos.Zip";
        QTest::newRow("upper case kept") << "/a/BEACH.JPG"
                                         << "/a/BEACH.Zip";
        QTest::newRow("name begins with a dot") << "/a/.hidden"
                                                << "/a/.Zip";
        QTest::newRow("name ends with a dot") << "/a/name."
                                              << "/a/name.Zip";
        QTest::newRow("no folder") << "beach.jpg"
                                   << "beach.Zip";
        QTest::newRow("blank in the name") << "/a/my beach.jpg"
                                           << "/a/my beach.Zip";
    }

    void zipPathFor()
    {
        QFETCH(QString, firstPath);
        QFETCH(QString, expected);
        QCOMPARE(ZipArchive::zipPathFor(firstPath), expected);
    }

    // Names without folders, in order, the contents unchanged through build and unpack.
    void roundTrip()
    {
        QTemporaryDir sandbox;
        const QList<QPair<QString, QByteArray>> sources = {
            {QStringLiteral("src/one/notes.txt"), QByteArray("hello\n")},
            {QStringLiteral("src/two/beach photo.jpg"), randomBytes(200000)},
            {QStringLiteral("src/two/README"), QByteArray("a line of text\n").repeated(4000)},
            {QStringLiteral("src/Ünïcødé.txt"), QByteArray("unicode")},
            {QStringLiteral("src/empty.dat"), QByteArray()},
        };
        QStringList files;
        QStringList names;
        for (const auto& [path, bytes] : sources) {
            writeFile(sandbox.filePath(path), bytes);
            files.append(sandbox.filePath(path));
            names.append(QFileInfo(path).fileName());
        }
        const QString zipPath = sandbox.filePath(QStringLiteral("out.Zip"));

        // The files come from different folders, but the entries carry bare file names.
        ZipArchive::build(files, zipPath);

        QList<int> methods;
        QCOMPARE(entryNames(zipPath, &methods), names);
        // Only README, 60000 bytes of repeated text, is required to be deflated.
        QCOMPARE(methods[names.indexOf(QStringLiteral("README"))], ZIP_CM_DEFLATE);

        const QString target = sandbox.filePath(QStringLiteral("received/out"));
        const QStringList written = ZipArchive::unpack(zipPath, target);
        QStringList expected;
        for (const QString& name : std::as_const(names))
            expected.append(target + QLatin1Char('/') + name);
        // Paths come back in entry order under the target, which did not exist and is made
        // together with its parent "received".
        QCOMPARE(written, expected);
        for (qsizetype i = 0; i < sources.size(); ++i)
            QCOMPARE(readFile(written[i]), sources[i].second);
        // One item per file and no folders, since the entries carry no folders.
        QCOMPARE(treeOf(target).size(), names.size());
        // No temporary files are left beside the zip.
        QCOMPARE(QDir(sandbox.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"out.Zip"});
    }

    void buildReplacesExistingZip_data()
    {
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<bool>("zipIsAttached");

        // An empty value means a real older zip is built first.
        QTest::newRow("an older zip") << QByteArray() << false;
        QTest::newRow("a file that is no zip") << QByteArray("not a zip") << false;
        QTest::newRow("the zip is one of the files") << QByteArray("attached") << true;
    }

    void buildReplacesExistingZip()
    {
        QFETCH(QByteArray, existing);
        QFETCH(bool, zipIsAttached);
        QTemporaryDir sandbox;
        const QString zipPath = sandbox.filePath(QStringLiteral("out.Zip"));
        const QString oldFile = sandbox.filePath(QStringLiteral("old.txt"));
        const QString newFile = sandbox.filePath(QStringLiteral("new.txt"));
        writeFile(oldFile, "old");
        writeFile(newFile, "new");
        if (existing.isEmpty())
            ZipArchive::build({oldFile}, zipPath);
        else
            writeFile(zipPath, existing);

        QStringList files = {newFile};
        if (zipIsAttached)
            files.append(zipPath);
        ZipArchive::build(files, zipPath);

        QStringList names = {QStringLiteral("new.txt")};
        if (zipIsAttached)
            names.append(QStringLiteral("out.Zip"));
        QCOMPARE(entryNames(zipPath), names);
        QCOMPARE(entryData(zipPath, "new.txt"), QByteArray("new"));
        // When the zip is among the inputs, its entry holds the bytes it had before this build.
        if (zipIsAttached)
            QCOMPARE(entryData(zipPath, "out.Zip"), existing);
        // old.txt is untouched and the new zip alone takes the old one's place.
        QCOMPARE(treeOf(sandbox.path()), QStringList({"new.txt", "old.txt", "out.Zip"}));
    }

    void buildFailureLeavesNothing_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("zipName");
        QTest::addColumn<QString>("reason");

        const QString zip = QStringLiteral("out.Zip");
        QTest::newRow("missing file") << QStringList{"src/a.txt", "src/missing.txt"} << zip
                                      << "src/missing.txt\" does not exist";
        QTest::newRow("folder") << QStringList{"src/a.txt", "src/folder"} << zip
                                << "src/folder\" does not exist or is not a file";
        QTest::newRow("same name in two folders")
            << QStringList{"src/a.txt", "other/a.txt"} << zip << "named \"a.txt\"";
        QTest::newRow("same name but for case")
            << QStringList{"src/a.txt", "other/A.TXT"} << zip << "named \"A.TXT\"";
        QTest::newRow("no files") << QStringList() << zip << "no files";
        QTest::newRow("zip folder missing") << QStringList{"src/a.txt"} << "missing/out.Zip"
                                            << "missing/out.Zip\" cannot be made";
    }

    void buildFailureLeavesNothing()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, zipName);
        QFETCH(QString, reason);
        QTemporaryDir sandbox;
        // Each file holds its own path, so out.Zip still reading "out.Zip" afterwards shows the
        // existing zip was not replaced.
        for (const char* path : {"src/a.txt", "other/a.txt", "other/A.TXT", "out.Zip"})
            writeFile(sandbox.filePath(QLatin1String(path)), path);
        QDir(sandbox.path()).mkpath(QStringLiteral("src/folder"));
        const QStringList before = treeOf(sandbox.path());
        for (QString& file : files)
            file = sandbox.filePath(file);

        try {
            ZipArchive::build(files, sandbox.filePath(zipName));
            QFAIL("the zip was built");
        } catch (const TMailError& error) {
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
        }
        // A failed build leaves no partial zip or temporary file and changes no file in the
        // sandbox.
        QCOMPARE(treeOf(sandbox.path()), before);
        QCOMPARE(readFile(sandbox.filePath(QStringLiteral("out.Zip"))), QByteArray("out.Zip"));
    }

    // Folder entries make folders; folders already in the target are used as they are.
    void unpackFolders()
    {
        QTemporaryDir sandbox;
        const QString zipPath = sandbox.filePath(QStringLiteral("in.zip"));
        // Names ending in "/" are folder entries.
        makeZip(zipPath,
                {{"docs/", ""}, {"docs/a.txt", "a"}, {"empty/", ""}, {"deep/er/b.txt", "b"}});
        const QString target = sandbox.filePath(QStringLiteral("target"));
        writeFile(target + QStringLiteral("/docs/keep.txt"), "keep");

        const QStringList written = ZipArchive::unpack(zipPath, target);

        // Folder entries yield no path in the returned list; "deep/er" is made only for b.txt.
        QCOMPARE(written, QStringList({target + QStringLiteral("/docs/a.txt"),
                                       target + QStringLiteral("/deep/er/b.txt")}));
        // "empty" comes from its folder entry alone; keep.txt in the existing docs folder stays.
        QCOMPARE(treeOf(target), QStringList({"deep", "deep/er", "deep/er/b.txt", "docs",
                                              "docs/a.txt", "docs/keep.txt", "empty"}));
        QCOMPARE(readFile(target + QStringLiteral("/docs/keep.txt")), QByteArray("keep"));
        QCOMPARE(readFile(written[1]), QByteArray("b"));
    }

    void limitBoundaries_data()
    {
        QTest::addColumn<QList<TestEntry>>("entries");
        QTest::addColumn<ZipArchive::Limits>("limits");
        QTest::addColumn<bool>("accepted");

        const QList<TestEntry> three = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
        // limitsOf takes the entry count, the total bytes and the ratio, in that order.
        QTest::newRow("entries at the limit") << three << limitsOf(3, 100, 200) << true;
        QTest::newRow("one entry too many") << three << limitsOf(2, 100, 200) << false;
        const QList<TestEntry> kilobyte = {{"a", randomBytes(600)}, {"b", randomBytes(400)}};
        // 600 + 400 = 1000 bytes: a limit of 1000 is met, 999 is exceeded by one byte.
        QTest::newRow("size at the limit") << kilobyte << limitsOf(10, 1000, 200) << true;
        QTest::newRow("one byte too many") << kilobyte << limitsOf(10, 999, 200) << false;
        // Zeros compress very tightly; at exactly ratioExemptBytes the default limits still accept
        // them, one byte more is refused.
        const qint64 exempt = ZipArchive::Limits().ratioExemptBytes;
        QTest::newRow("tight but small")
            << QList<TestEntry>{{"zeros", {}, 0, exempt}} << ZipArchive::Limits() << true;
        QTest::newRow("tight, one byte larger")
            << QList<TestEntry>{{"zeros", {}, 0, exempt + 1}} << ZipArchive::Limits() << false;
    }

    void limitBoundaries()
    {
        QFETCH(QList<TestEntry>, entries);
        QFETCH(ZipArchive::Limits, limits);
        QFETCH(bool, accepted);
        QTemporaryDir sandbox;
        const QString zipPath = sandbox.filePath(QStringLiteral("in.zip"));
        makeZip(zipPath, entries);
        const QString target = sandbox.filePath(QStringLiteral("out"));

        bool unpacked = false;
        try {
            // Accepted only when every entry is written; a thrown error leaves this false.
            unpacked = ZipArchive::unpack(zipPath, target, limits).size() == entries.size();
        } catch (const TMailError& error) {
            qInfo("%s", qPrintable(error.message()));
        }
        QCOMPARE(unpacked, accepted);
        // A refused unpack must not even make the target folder.
        QCOMPARE(QFileInfo::exists(target), accepted);
    }

    void hostileArchives_data()
    {
        QTest::addColumn<QList<TestEntry>>("entries");
        QTest::addColumn<ZipPatch>("patch");
        QTest::addColumn<ZipArchive::Limits>("limits");
        QTest::addColumn<QString>("reason");

        // Every archive holds a harmless first entry, which must not be written either.
        const TestEntry first{"first.txt", "fine"};
        const ZipPatch none;
        // Each row gets `first` in front and, unless given, no patch and default limits.
        const auto row = [&](const char* name, QList<TestEntry> entries, const QString& reason,
                             const ZipPatch& patch = {}, const ZipArchive::Limits& limits = {}) {
            entries.prepend(first);
            QTest::newRow(name) << entries << patch << limits << reason;
        };

        row("parent folder", {{"../escaped.txt", "x"}}, "leads out");
        row("parent folder further in", {{"a/../../escaped.txt", "x"}}, "leads out");
        // The sandbox's path is put in place of %SANDBOX% when the archive is made.
        row("absolute", {{"%SANDBOX%/absolute.txt", "x"}}, "is absolute");
        row("backslash", {{"a\\b.txt", "x"}}, "backslash");
        row("backslash parent folder", {{"..\\escaped.txt", "x"}}, "backslash");
        row("control character",
            {{"a\x01"
              "b.txt",
              "x"}},
            "control character");
        row("line feed", {{"a\nb.txt", "x"}}, "control character");
        row("empty part", {{"a//b.txt", "x"}}, "malformed");
        row("dot part", {{"./b.txt", "x"}}, "malformed");
        // A symbolic link entry's data is the link's target text.
        row("symbolic link", {{"link", "../../escaped", S_IFLNK | 0777}}, "symbolic link");
        row("device", {{"device", "", S_IFCHR | 0600}}, "special file");
        row("FIFO", {{"fifo", "", S_IFIFO | 0600}}, "special file");
        // libzip refuses a second "x.txt", so the entry is added as "y.txt" and renamed in the raw
        // bytes; both names have five bytes.
        row("same name", {{"x.txt", "1"}, {"y.txt", "2"}}, "share", renamed("y.txt", "x.txt"));
        row("same name but for case", {{"Photo.jpg", "1"}, {"photo.JPG", "2"}}, "share");
        row("file, then folder of that name", {{"a", "1"}, {"A/b.txt", "2"}}, "share");
        row("folder, then file of that name", {{"a/b.txt", "1"}, {"A", "2"}}, "share");
        row("folder entry twice", {{"d/", ""}, {"D/", ""}}, "share");
        row("password", {{"secret.txt", "x", 0, 0, true}}, "password");
        // The whole archive is replaced by bytes that only begin like a zip.
        row("not a zip", {}, "Not a zip archive", [](QByteArray& zip) { zip = "PK no zip"; });

        QList<TestEntry> many;
        // Entries f1 to f10000 plus the first entry make 10001, the count the expected message
        // names.
        for (int i = 1; i < 10001; ++i)
            many.append({"f" + QByteArray::number(i), ""});
        row("10,001 entries", many, "10001 entries");
        // 3 << 20 is 3 MiB of zeros against a limit of 1 << 20 = 1048576 bytes; a ratio limit of
        // 1e9 leaves only the size rule to refuse it.
        row("bomb over a low size limit", {{"zeros", {}, 0, 3 << 20}}, "more than 1048576 bytes",
            none, limitsOf(10, 1 << 20, 1e9));
        row("bomb", {{"zeros", {}, 0, 3 << 20}}, "\"zeros\" is packed too tightly");
        QList<TestEntry> smallBombs;
        for (int i = 0; i < 8; ++i)
            smallBombs.append({"zeros" + QByteArray::number(i), {}, 0, 900 << 10});
        row("bomb of small entries", smallBombs, "it is packed too tightly");
        row("300 MB bomb", {{"zeros", {}, 0, 300 << 20}}, "packed too tightly");

        // Entries whose headers lie fail while they are written; what was written goes again.
        const TestEntry liar{"liar.bin", randomBytes(100000)};
        // It declares 1000 bytes but holds 100000.
        row("holds more than it declares", {liar}, "holds more than it declares",
            declaredSize("liar.bin", 1000));
        // It declares 100100 bytes, 100 more than it holds.
        row("holds less than it declares", {liar}, "holds less than it declares",
            declaredSize("liar.bin", 100100));
        // The declared 1000 bytes fit a 50000 byte limit; the expected message is about the lie
        // rather than the limit, so bytes must be counted as they are written.
        row("declares a lower size than the limit", {liar}, "holds more than it declares",
            declaredSize("liar.bin", 1000), limitsOf(10, 50000, 200));
        // The stored CRC no longer matches the data.
        row("wrong checksum", {liar}, "\"liar.bin\" cannot be read", checksum("liar.bin", 1234));
    }

    // Each archive is refused, and nothing is written: neither in the target folder, which is not
    // even made, nor anywhere else in the sandbox.
    void hostileArchives()
    {
        QFETCH(QList<TestEntry>, entries);
        QFETCH(ZipPatch, patch);
        QFETCH(ZipArchive::Limits, limits);
        QFETCH(QString, reason);
        QTemporaryDir sandbox;
        for (TestEntry& entry : entries)
            entry.name.replace("%SANDBOX%", QFile::encodeName(sandbox.path()));
        const QString zipPath = sandbox.filePath(QStringLiteral("in.zip"));
        makeZip(zipPath, entries);
        // Rows without a patch hold an empty std::function, which tests false.
        if (patch) {
            QByteArray bytes = readFile(zipPath);
            patch(bytes);
            writeFile(zipPath, bytes);
        }

        try {
            // The target is two levels deep; neither "out" nor "out/files" may appear.
            ZipArchive::unpack(zipPath, sandbox.filePath(QStringLiteral("out/files")), limits);
            QFAIL("the archive was unpacked");
        } catch (const TMailError& error) {
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
        }
        QCOMPARE(treeOf(sandbox.path()), QStringList{"in.zip"});
    }

    void existingTargetContent_data()
    {
        QTest::addColumn<QList<Existing>>("existing");
        QTest::addColumn<QByteArray>("entryName");
        QTest::addColumn<QString>("reason");

        using Kind = Existing::Kind;
        // A sibling of the target, so "../outside" from inside the target reaches it.
        const Existing outside{QStringLiteral("outside"), Kind::Folder, {}};
        QTest::newRow("file of that name")
            << QList<Existing>{{"target/a.txt", Kind::File, {}}} << QByteArray("a.txt")
            << "target/a.txt\" already exists";
        QTest::newRow("folder where the file goes")
            << QList<Existing>{{"target/a.txt", Kind::Folder, {}}} << QByteArray("a.txt")
            << "target/a.txt\" already exists";
        QTest::newRow("file where a folder goes")
            << QList<Existing>{{"target/d", Kind::File, {}}} << QByteArray("d/a.txt")
            << "target/d\" already exists";
        QTest::newRow("link to a folder outside")
            << QList<Existing>{outside, {"target/link", Kind::Link, "../outside"}}
            << QByteArray("link/a.txt") << "target/link\" is a symbolic link";
        QTest::newRow("link to a missing file outside")
            << QList<Existing>{outside, {"target/a.txt", Kind::Link, "../outside/a.txt"}}
            << QByteArray("a.txt") << "target/a.txt\" is a symbolic link";
        QTest::newRow("target is a file") << QList<Existing>{{"target", Kind::File, {}}}
                                          << QByteArray("a.txt") << "target\" is not a folder";
        // A dangling link stands at the target's own path.
        QTest::newRow("target is a link to nowhere")
            << QList<Existing>{{"target", Kind::Link, "nowhere"}} << QByteArray("a.txt")
            << "target\" is not a folder";
    }

    // Nothing in the target folder is replaced, and no link there leads the unpack elsewhere.
    void existingTargetContent()
    {
        QFETCH(QList<Existing>, existing);
        QFETCH(QByteArray, entryName);
        QFETCH(QString, reason);
        QTemporaryDir sandbox;
        const QString zipPath = sandbox.filePath(QStringLiteral("in.zip"));
        // The harmless entry comes first, so the check requires the conflict to be found before
        // anything is written.
        makeZip(zipPath, {{"first.txt", "fine"}, {entryName, "new"}});
        for (const Existing& item : std::as_const(existing)) {
            const QString path = sandbox.filePath(item.path);
            // Parent folders first, e.g. "target" for "target/a.txt".
            QDir().mkpath(QFileInfo(path).path());
            if (item.kind == Existing::Kind::File)
                writeFile(path, "old");
            else if (item.kind == Existing::Kind::Folder)
                QVERIFY(QDir().mkpath(path));
            else
                QVERIFY(QFile::link(item.linkTo, path));
        }
        const QStringList before = treeOf(sandbox.path());

        try {
            ZipArchive::unpack(zipPath, sandbox.filePath(QStringLiteral("target")));
            QFAIL("the archive was unpacked");
        } catch (const TMailError& error) {
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
        }
        // The refused unpack changes nothing in the sandbox.
        QCOMPARE(treeOf(sandbox.path()), before);
        for (const Existing& item : std::as_const(existing)) {
            if (item.kind == Existing::Kind::File)
                QCOMPARE(readFile(sandbox.filePath(item.path)), QByteArray("old"));
        }
    }
};

// Runs the tests with a QCoreApplication, needing no GUI.
QTEST_GUILESS_MAIN(TestZipArchive)
#include "tst_ziparchive.moc"
