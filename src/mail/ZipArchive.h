#pragma once

#include <QString>
#include <QStringList>

// Zip files of e-mail attachments: one zip built from a list of files, and a received zip unpacked
// into a folder. The functions block while they read and write files (run them off the interface
// thread), share no state and may run on several threads at once. Every failure is thrown as a
// TMailError (MailMessages.h) whose text names the file and the reason.
namespace ZipArchive
{

// The zip path for a list of attachments, from the first one's path: when its file name (after
// the last "/") holds a ".", the path up to that name's first "." followed by ".Zip"; otherwise
// the whole path followed by ".Zip". "/a/beach.jpg" gives "/a/beach.Zip", "/a/b.c/file" gives
// "/a/b.c/file.Zip" and "/a/.hidden" gives "/a/.Zip".
QString zipPathFor(const QString& firstPath);

// Writes zipPath holding `files` in order, each deflated and stored under its file name without
// folders. The zip is written to a temporary file in the same folder that replaces zipPath only
// once it is complete, so a failed build leaves no partial zip and an existing zipPath as it
// was. Refuses an empty list, a path that is not a readable file, and two files whose names are
// equal without regard to case (they would overwrite each other when unpacked).
void build(const QStringList& files, const QString& zipPath);

// What unpack accepts of an archive.
struct Limits {
    qint64 maxEntries = 10000;
    // Sum of the entries' sizes once unpacked.
    qint64 maxTotalBytes = 1LL << 30;
    // Unpacked size over packed size, of each entry and of the whole archive.
    double maxRatio = 200.0;
    // Entries (and archives) unpacking to no more than this are not held to maxRatio: a small
    // file of blanks packs far better than 200 to 1 and is harmless.
    qint64 ratioExemptBytes = 1LL << 20;
};

// Unpacks every entry of zipPath into targetFolder (created, with missing parents, if needed) and
// returns the full paths of the files written, in archive order; directory entries only create
// folders. The whole archive is checked before anything is written, and refused when it holds
// more than maxEntries entries, declares more than maxTotalBytes, packs an entry or the whole
// beyond maxRatio, or holds an entry that is encrypted, uses an unknown compression, is a
// symbolic link or special file, or whose name is absolute, holds a "..", "." or empty part, a
// backslash or a control character, equals another entry's name without regard to case, or names
// something that already exists in targetFolder (existing folders excepted; nothing is
// overwritten). While writing, the bytes really unpacked are counted, and an entry that holds
// more or less than it declares fails the unpack, so the real sizes stay within the limits too.
// Files are created without following symbolic links, so nothing is written outside targetFolder.
// On any failure everything written so far, and any folder created, is removed again.
QStringList unpack(const QString& zipPath, const QString& targetFolder, const Limits& limits = {});

} // namespace ZipArchive
