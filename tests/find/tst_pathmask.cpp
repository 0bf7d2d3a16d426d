/*
 * Table-driven Qt Test for TPathMask. Each row gives a mask, a path and whether matches accepts
 * it, and the round trip through text() must return the mask unchanged. The rows show the rules
 * the matcher keeps. The mask is laid over the whole path, and "*" spans slashes. "?" takes one
 * character: a whole UTF-8 sequence, or one stray byte. Case folds for ASCII only, brackets are
 * plain characters, "*.*" matches any path, and an empty mask matches only an empty path.
 */
#include "find/TPathMask.h"

#include <QTest>

#include <string>

class TestPathMask : public QObject
{
    Q_OBJECT

private slots:
    void matches_data()
    {
        QTest::addColumn<QByteArray>("mask");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("expected");

        // Extensions, as the kinds of the find dialog give them.
        QTest::newRow("extension, other case")
            << QByteArray("*.JPG") << QByteArray("/a/b.jpg") << true;
        QTest::newRow("extension, mixed case")
            << QByteArray("*.jpg") << QByteArray("/a/B.JpG") << true;
        QTest::newRow("longer extension")
            << QByteArray("*.JPG") << QByteArray("/a/b.jpeg") << false;
        QTest::newRow("not the last extension")
            << QByteArray("*.JPG") << QByteArray("/a/b.jpg.bak") << false;
        // The mask need not hold a dot: "*J2K" matches any path ending in those three letters, in
        // any case.
        QTest::newRow("extension without its dot")
            << QByteArray("*J2K") << QByteArray("/pics/scanj2k") << true;
        // Without a leading slash or more characters, "jpeg" is too short to hold the mask's dot.
        QTest::newRow("path shorter than the mask")
            << QByteArray("*.JPEG") << QByteArray("jpeg") << false;

        // "*" spans folders; the mask is laid over the whole path.
        QTest::newRow("star spans slashes")
            << QByteArray("/home/*.txt") << QByteArray("/home/ann/notes/a.txt") << true;
        QTest::newRow("prefix name, folder")
            << QByteArray("*/holi*") << QByteArray("/home/Holiday/p.txt") << true;
        QTest::newRow("prefix name, file")
            << QByteArray("*/holi*") << QByteArray("/home/x/HOLI.png") << true;
        QTest::newRow("prefix name inside a name")
            << QByteArray("*/holi*") << QByteArray("/home/aholi.txt") << false;
        // A mask with no wildcard must equal the whole path, not just its last name.
        QTest::newRow("name alone is not the path")
            << QByteArray("photo.jpg") << QByteArray("/a/photo.jpg") << false;
        QTest::newRow("whole path without wildcard")
            << QByteArray("/a/photo.jpg") << QByteArray("/A/PHOTO.JPG") << true;
        // Needs backtracking: the first stars must take "/x" and "y" so that later stars can still
        // reach a final "c".
        QTest::newRow("several stars, backtracking")
            << QByteArray("*a*b*c") << QByteArray("/xaybzacbc") << true;
        QTest::newRow("several stars, order matters")
            << QByteArray("*a*b*c") << QByteArray("/cba") << false;
        // "*" first takes "/", so "a" matches, but "b" fails against the second "a". Retried with
        // "/a", the rest "ab" matches.
        QTest::newRow("star retried one character on")
            << QByteArray("*ab") << QByteArray("/aab") << true;
        QTest::newRow("double star") << QByteArray("**.jpg") << QByteArray("/a.jpg") << true;
        QTest::newRow("trailing star matches nothing more")
            << QByteArray("/a/*") << QByteArray("/a/") << true;

        // "?" is one character.
        QTest::newRow("one-character name") << QByteArray("*/?") << QByteArray("/a/b") << true;
        QTest::newRow("two-character name") << QByteArray("*/?") << QByteArray("/a/bc") << false;
        QTest::newRow("question mark needs a character")
            << QByteArray("/a/?") << QByteArray("/a/") << false;
        // The two-byte sequence is taken by a single "?".
        QTest::newRow("question mark takes a UTF-8 letter")
            << QByteArray("*/?.txt") << QByteArray("/a/\xC3\xA9.txt") << true;
        QTest::newRow("question mark takes a 4-byte sequence")
            << QByteArray("*/?") << QByteArray("/a/\xF0\x9F\x98\x80") << true;
        // A lone byte that starts no valid sequence still counts as one character.
        QTest::newRow("question mark takes a stray byte")
            << QByteArray("*/?.txt") << QByteArray("/a/\xE9.txt") << true;
        // The two bytes form one character, so a second "?" has nothing left to take.
        QTest::newRow("two question marks, one UTF-8 letter")
            << QByteArray("*/??.txt") << QByteArray("/a/\xC3\xA9.txt") << false;
        // The star takes nothing and "?" takes the leading slash.
        QTest::newRow("question mark before the tail")
            << QByteArray("*?.jpg") << QByteArray("/.jpg") << true;
        QTest::newRow("question mark before the tail, nothing left")
            << QByteArray("*?.jpg") << QByteArray(".jpg") << false;

        // Case: ASCII only.
        QTest::newRow("non-ASCII letters compare exactly")
            << QByteArray("*\xC3\x89.txt") << QByteArray("/\xC3\xA9.txt") << false;
        QTest::newRow("non-ASCII letter, ASCII rest folded")
            << QByteArray("*\xC3\xA9.TXT") << QByteArray("/\xC3\xA9.txt") << true;

        // Plain characters and the special masks.
        QTest::newRow("bracket is a plain character")
            << QByteArray("*[1].jpg") << QByteArray("/x[1].jpg") << true;
        QTest::newRow("bracket is no class")
            << QByteArray("*[1].jpg") << QByteArray("/x1.jpg") << false;
        QTest::newRow("star matches all") << QByteArray("*") << QByteArray("/a/b") << true;
        // No dot appears in the path, yet it matches, so "*.*" is treated as matching everything,
        // as "*" is.
        QTest::newRow("star dot star, path without dot")
            << QByteArray("*.*") << QByteArray("/home/ann/Makefile") << true;
        QTest::newRow("empty mask, empty path") << QByteArray("") << QByteArray("") << true;
        QTest::newRow("empty mask") << QByteArray("") << QByteArray("/a") << false;
    }

    void matches()
    {
        QFETCH(QByteArray, mask);
        QFETCH(QByteArray, path);
        QFETCH(bool, expected);
        // Built with an explicit size so every byte reaches the matcher, including the non-ASCII
        // test bytes.
        const TPathMask pathMask(std::string(mask.constData(), mask.size()));
        QCOMPARE(pathMask.matches(std::string(path.constData(), path.size())), expected);
        // text() must give back the mask byte for byte.
        QCOMPARE(QByteArray::fromStdString(pathMask.text()), mask);
    }
};

QTEST_GUILESS_MAIN(TestPathMask)
#include "tst_pathmask.moc"
