/*
 * Carries out the File menu's Save File As, Rename File and File Properties. Each command works
 * out the file's extension, classifies it with the shared TFileKinds, asks the user through
 * TUserDialogs, and then copies or moves the file through the transfer helpers or passes it to a
 * handler the owner installs. Save File As and File Properties clear CdAudioActive in the shared
 * globals and leave the kind flags set for the file's extension. When no picture or properties
 * handler is installed, those paths do nothing.
 */
#include "browse/TFileCommands.h"

#include "base/TGlobals.h"
#include "browse/FileNames.h"
#include "browse/FileTransfer.h"
#include "browse/TFileKinds.h"
#include "components/TUserDialogs.h"

#include <QFileInfo>

namespace
{

// The last filter row Rename offers: every row but "All Files".
constexpr int kLastRenameRow = 36;

// A dialog filter offering one extension, in both letter cases since Linux names are
// case-sensitive.
QString singleExtensionFilter(const QString& caption, const QString& ext)
{
    // The extension arrives with its dot and is offered in both cases; for example caption "File
    // Type - JPG" and ext ".JPG" give "File Type - JPG (*.JPG *.jpg)".
    return QStringLiteral("%1 (*%2 *%3)").arg(caption, ext.toUpper(), ext.toLower());
}

} // namespace

TFileCommands::TFileCommands(TGlobals& globals, TFileKinds& kinds, TUserDialogs& dialogs,
                             QWidget* parent)
    : mGlobals(globals), mKinds(kinds), mDialogs(dialogs), mParent(parent)
{
}

bool TFileCommands::confirmReplace(const QString& target) const
{
    // Only Rename File asks this, and only when the target already exists.
    return mDialogs.askYesNo(mParent,
                             QStringLiteral("Do You want to Replace File - %1?").arg(target));
}

void TFileCommands::SaveFileAs(const QString& activeWindowCaption)
{
    const QString file = activeWindowCaption;
    const QString ext = fileExtension(file).toUpper();
    // A name without an extension, or with only blanks after the dot, saves nothing.
    if (ext.trimmed().isEmpty())
        return;
    mGlobals.CdAudioActive = false;
    // Classification must come first, because the picture test and the kind test below read the
    // flags it leaves in the shared TFileKinds.
    mKinds.ClassifyFileName(ext);
    if (mKinds.IsPicture) {
        if (mPictureSaveAs)
            mPictureSaveAs();
        return;
    }
    // Drops the leading dot, so ".JPG" becomes "JPG", which serves as the filter caption's tail
    // and the dialog's default suffix.
    const QString bareExt = ext.mid(1);
    const QString chosen = mDialogs.saveFileName(
        mParent, QStringLiteral("Save File As"), file,
        {singleExtensionFilter(QStringLiteral("File Type - ") + bareExt, ext)}, bareExt);
    // An empty name means the dialog was cancelled. Only text, media and other kinds are copied,
    // so an extension found in no list gets the dialog but no copy.
    if (chosen.isEmpty() || !(mKinds.IsText || mKinds.IsMedia || mKinds.IsOther))
        return;
    QString error;
    if (!copyFileReplacing(file, chosen, &error))
        mDialogs.showInformation(mParent, QStringLiteral("The file was not saved.\n%1").arg(error));
}

void TFileCommands::RenameFile(const QString& listFolder)
{
    // Joins rows 0 to 36 as "caption|mask|..." and leaves out row 37, All Files. The trailing "|"
    // is chopped so the pairs stay aligned for toQtDialogFilters.
    QString rows;
    for (int row = 0; row <= kLastRenameRow; ++row)
        rows += mKinds.filterCaption(row) + QLatin1Char('|') + mKinds.filterMask(row) +
                QLatin1Char('|');
    rows.chop(1);
    // The dialog starts in the list's folder with the current file preselected.
    const QString old =
        mDialogs.openFileName(mParent, QStringLiteral("Rename File"), listFolder,
                              mGlobals.CurrentFile, TFileKinds::toQtDialogFilters(rows));
    if (old.isEmpty())
        return;

    const QString ext = fileExtension(old).toUpper();
    // An ext longer than its dot, such as ".TXT", gives ".TXT (*.TXT *.txt)". A name with no
    // extension gets a filter listing every file.
    const QString filter =
        ext.size() > 1 ? singleExtensionFilter(ext, ext) : QStringLiteral("All Files (*)");
    const QString target =
        mDialogs.saveFileName(mParent, QStringLiteral("Rename File"), old, {filter}, ext.mid(1));
    // Choosing the same file, compared as files rather than as raw strings, does nothing.
    if (target.isEmpty() || QFileInfo(target) == QFileInfo(old))
        return;
    if (QFileInfo::exists(target) && !confirmReplace(target))
        return;
    QString error;
    if (!moveFileReplacing(old, target, &error))
        mDialogs.showInformation(mParent, QStringLiteral("Error Copying File - File not Copied."));
}

void TFileCommands::ShowFileProperties(const QString& activeWindowCaption)
{
    // A non-empty caption replaces the shared CurrentFile, so later commands see this file.
    if (!activeWindowCaption.isEmpty())
        mGlobals.CurrentFile = activeWindowCaption;
    const QString file = mGlobals.CurrentFile;
    const QString ext = fileExtension(file).toUpper();
    if (file.isEmpty() || ext.trimmed().isEmpty())
        return;
    mGlobals.CdAudioActive = false;
    mKinds.ClassifyFileName(ext);
    // Picture is tested before text, and everything else falls to Other, media included. For
    // example ".MP3" gives Other and ".HTM" gives TextOrDocument.
    const TPropertiesKind kind = mKinds.IsPicture ? TPropertiesKind::Picture
                                 : mKinds.IsText  ? TPropertiesKind::TextOrDocument
                                                  : TPropertiesKind::Other;
    if (mPropertiesViewer)
        mPropertiesViewer(file, kind);
}
