#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

// Backup sets of the organizer: the four organizer files copied byte for byte to four ".Poz"
// files that share a base name.

// The four names of a backup set chosen as `chosen`: the base B is `chosen` less its last four
// characters (its ".Poz", or whatever four characters end it), so the set is `chosen`,
// B + "D.Poz", B + "2.Poz" and B + "D2.Poz", copies of the play list file, the play list item
// file, the album file and the album item file. The cut never reaches into the folder part:
// a file name of fewer than four characters leaves the folder as the base.
struct TOrganizerBackupNames {
    QString playLists;
    QString playListItems;
    QString albums;
    QString albumItems;
};
TOrganizerBackupNames organizerBackupNames(const QString& chosen);

// One file to copy over another.
struct TOrganizerCopy {
    QString source;
    QString target;
};

// What a run of copies did. A source that does not exist is skipped and its target left as it
// was; it is neither copied nor failed.
struct TOrganizerCopyResult {
    QStringList copied;   // targets written
    QStringList failures; // one readable line per copy that failed, naming its files
};

// Copies each source over its target in turn, through the data file writer: a target is replaced
// whole or, when the copy fails, stays as it was. Blocking file I/O, any thread.
TOrganizerCopyResult copyOrganizerFiles(const QList<TOrganizerCopy>& copies);

// The copies below run on the organizer thread (organizerPool()), in the order asked for among
// the reads and writes of the organizer files: a load asked for after a restore reads the
// restored files. Wait for them through a QFutureWatcher or waitForOrganizerWrites(): a thread
// that waits on a future whose copy has not started yet runs that copy itself, at once, ahead of
// the work queued before it.

// Copies the four organizer files of `programFolder` to the backup set `chosen`.
QFuture<TOrganizerCopyResult> backupOrganizer(const QString& programFolder, const QString& chosen);
// Copies the play list half of the backup set `chosen` over the organizer files of
// `programFolder`.
QFuture<TOrganizerCopyResult> restoreOrganizerPlayLists(const QString& programFolder,
                                                        const QString& chosen);
// The same for the album half.
QFuture<TOrganizerCopyResult> restoreOrganizerAlbums(const QString& programFolder,
                                                     const QString& chosen);
