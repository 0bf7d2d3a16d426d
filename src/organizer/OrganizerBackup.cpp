/*
 * Builds the four names of a backup set from one chosen path, and copies the organizer's play list
 * and album files to that set or back from it. backupOrganizer sends all four file pairs, while
 * each restore sends only its own half with source and target swapped. Each of them hands its list
 * of copies to copyOnOrganizerThread, which runs copyOrganizerFiles on organizerPool() and returns
 * a future of the result. copyOrganizerFiles skips sources that are absent and gathers the targets
 * it wrote and one readable line per failed copy.
 */
#include "organizer/OrganizerBackup.h"

#include "browse/FileTransfer.h"
#include "organizer/OrganizerFiles.h"
#include "organizer/OrganizerStorage.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>

#include <algorithm>

namespace
{

// The number of characters taken off the end of the chosen name to form the base, limited to the
// length of the file name.
constexpr qsizetype kCutFromChosenName = 4;

QFuture<TOrganizerCopyResult> copyOnOrganizerThread(QList<TOrganizerCopy> copies)
{
    // The list is moved into the task, so the task owns its copies after the caller has returned.
    return QtConcurrent::run(&organizerPool(),
                             [copies = std::move(copies)] { return copyOrganizerFiles(copies); });
}

} // namespace

TOrganizerBackupNames organizerBackupNames(const QString& chosen)
{
    // The cut stays within the file name, so that no piece of the set lands in another folder.
    const qsizetype nameLength = QFileInfo(chosen).fileName().size();
    // For example, "C:/b/Save.Poz" has a file name of 8 characters, so 4 are cut and the base is
    // "C:/b/Save". A file name "ab" loses only its 2 characters, giving "C:/b/D.Poz" and so on.
    const QString base = chosen.chopped(std::min(kCutFromChosenName, nameLength));
    return {chosen, base + QLatin1String("D.Poz"), base + QLatin1String("2.Poz"),
            base + QLatin1String("D2.Poz")};
}

TOrganizerCopyResult copyOrganizerFiles(const QList<TOrganizerCopy>& copies)
{
    TOrganizerCopyResult result;
    for (const TOrganizerCopy& copy : copies) {
        // A piece that is not there is no failure: its target keeps what it holds.
        if (!QFileInfo::exists(copy.source))
            continue;
        QString error;
        // Only targets that were written enter `copied`, so a caller can tell a skipped source
        // from a copied one.
        if (copyFileReplacing(copy.source, copy.target, &error)) {
            result.copied << copy.target;
        } else {
            // Native separators keep the paths in the message in the form the platform shows.
            result.failures << QStringLiteral("%1 to %2: %3")
                                   .arg(QDir::toNativeSeparators(copy.source),
                                        QDir::toNativeSeparators(copy.target), error);
        }
    }
    return result;
}

QFuture<TOrganizerCopyResult> backupOrganizer(const QString& programFolder, const QString& chosen)
{
    const TOrganizerFilePair playLists = playListFiles(programFolder);
    const TOrganizerFilePair albums = albumFiles(programFolder);
    const TOrganizerBackupNames set = organizerBackupNames(chosen);
    // The copies run in this order, and each pairs a live organizer file with its member of the
    // set.
    return copyOnOrganizerThread({{playLists.listFile, set.playLists},
                                  {playLists.itemFile, set.playListItems},
                                  {albums.listFile, set.albums},
                                  {albums.itemFile, set.albumItems}});
}

QFuture<TOrganizerCopyResult> restoreOrganizerPlayLists(const QString& programFolder,
                                                        const QString& chosen)
{
    const TOrganizerFilePair playLists = playListFiles(programFolder);
    const TOrganizerBackupNames set = organizerBackupNames(chosen);
    // The direction is reversed here, so the set's files overwrite the live play list files and
    // the album files are left alone.
    return copyOnOrganizerThread(
        {{set.playLists, playLists.listFile}, {set.playListItems, playLists.itemFile}});
}

QFuture<TOrganizerCopyResult> restoreOrganizerAlbums(const QString& programFolder,
                                                     const QString& chosen)
{
    const TOrganizerFilePair albums = albumFiles(programFolder);
    const TOrganizerBackupNames set = organizerBackupNames(chosen);
    // Like the play list restore, this copies only the album half and leaves the play list files
    // untouched.
    return copyOnOrganizerThread(
        {{set.albums, albums.listFile}, {set.albumItems, albums.itemFile}});
}
