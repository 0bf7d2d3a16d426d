/*
 * Supplies icons and type texts from file names alone. Roots, folders and the fallback file icon
 * are fixed once in the constructor. Other files get an icon cached per lower-cased suffix, found
 * the first time through the MIME type the extension suggests. A desktop theme icon is used when
 * the theme has one, otherwise one of the program's own drawn icons.
 */
#include "browse/TFileIconProvider.h"

#include "components/TImageList.h"

#include <QApplication>
#include <QFileInfo>
#include <QMimeDatabase>

namespace
{

// The desktop's icon, or our own where its theme has none. Our icons are drawings: unlike the
// style's bitmaps they need no picture format plugin, which keeps them cheap at start.
QIcon themeIcon(const QString& name, const QIcon& fallback)
{
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : fallback;
}

// The program's own icon is built only when the theme lacks the name.
QIcon themeIcon(const QString& name, const char* ownIcon)
{
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name)
                                     : TImageList::toolIcon(QLatin1String(ownIcon));
}

} // namespace

TFileIconProvider::TFileIconProvider()
{
    mFolderIcon = themeIcon(QStringLiteral("folder"), "folder");
    mFileIcon = themeIcon(QStringLiteral("text-x-generic"), "text");
    // Drives fall back to the program's folder drawing.
    mDriveIcon = themeIcon(QStringLiteral("drive-harddisk"), "folder");
}

QIcon TFileIconProvider::icon(IconType type) const
{
    switch (type) {
    case Computer:
    case Drive:
    case Network:
        return mDriveIcon;
    case Folder:
        return mFolderIcon;
    case Desktop:
    case Trashcan:
    case File:
        // Desktop, trash and plain files all share the generic file icon.
        break;
    }
    return mFileIcon;
}

QIcon TFileIconProvider::icon(const QFileInfo& info) const
{
    // Checked before isDir, because a root is also a folder.
    if (info.isRoot())
        return mDriveIcon;
    if (info.isDir())
        return mFolderIcon;
    const QString suffix = info.suffix().toLower();
    if (suffix.isEmpty())
        return mFileIcon;

    // The lock covers both the lookup and the insert. Keys are lower case, so "a.JPG" and "b.jpg"
    // share one lookup.
    const QMutexLocker lock(&mMutex);
    const auto found = mBySuffix.constFind(suffix);
    if (found != mBySuffix.constEnd())
        return *found;
    // MatchExtension decides from the name only, without opening the file.
    const QMimeType mime =
        QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    // Tries the type's own icon name first, then its generic icon name, then the plain file icon.
    QIcon icon = themeIcon(mime.iconName(), themeIcon(mime.genericIconName(), mFileIcon));
    mBySuffix.insert(suffix, icon);
    return icon;
}

QString TFileIconProvider::type(const QFileInfo& info) const
{
    if (info.isDir())
        return QStringLiteral("File Folder");
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return QStringLiteral("File");
    // The suffix after the last dot is upper-cased: "photo.jpg" gives "JPG File" and "a.tar.gz"
    // gives "GZ File".
    return suffix.toUpper() + QStringLiteral(" File");
}
