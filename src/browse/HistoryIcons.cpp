/*
 * Maps kind flags, left by classifying an extension, to history icon numbers; the path and entry
 * variants first narrow their input down to an extension.
 */
#include "browse/HistoryIcons.h"

#include "browse/FileNames.h"
#include "browse/HistoryTree.h"
#include "browse/TFileKinds.h"

#include <QString>

int historyIconForKinds(const TFileKinds& kinds)
{
    int icon = HistoryIcon::Default;
    // There is no else between the tests, so with several flags set the last match wins: a name
    // flagged both picture and text gets Text.
    if (kinds.IsPicture)
        icon = HistoryIcon::Picture;
    if (kinds.IsMedia)
        icon = kinds.IsVideo ? HistoryIcon::Video : HistoryIcon::Sound;
    if (kinds.IsText)
        icon = HistoryIcon::Text;
    if (kinds.IsOther)
        icon = HistoryIcon::Other;
    return icon;
}

int historyIconForPath(const QString& path, TFileKinds& kinds)
{
    const QString ext = fileExtension(path).toUpper();
    // An extension of blanks alone counts as none, and `kinds` then keeps the flags of its
    // previous classification.
    if (ext.trimmed().isEmpty())
        return HistoryIcon::Default;
    kinds.ClassifyFileName(ext);
    return historyIconForKinds(kinds);
}

int historyEntryIcon(const QString& entryText, TFileKinds& kinds)
{
    return historyIconForPath(historyEntryTarget(entryText), kinds);
}
