/*
 * Maps the program's image numbers to SVG icons in the resources, and loads button pictures from
 * disk. Bitmaps without an alpha channel get their bottom-left colour made transparent.
 * mainImage() and programIcon() go through toolIcon(). bmpsPicture() and bmpsPictureOrReport()
 * resolve a file in the Bmps folder and load it through buttonPicture().
 */
#include "components/TImageList.h"

#include "base/CaseInsensitivePath.h"
#include "components/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

#include <algorithm>
#include <array>

namespace TImageList
{

namespace
{

struct MainImageEntry {
    int index;
    const char* name;
};

// The indexes are the numbers the rest of the program uses; the list has gaps.
constexpr std::array mainImages{
    MainImageEntry{0, "folder"},     MainImageEntry{1, "picture"},
    MainImageEntry{2, "video"},      MainImageEntry{3, "sound"},
    MainImageEntry{4, "text"},       MainImageEntry{5, "day"},
    MainImageEntry{8, "today"},      MainImageEntry{47, "thumbnails"},
    MainImageEntry{81, "repeat-on"}, MainImageEntry{83, "repeat-off"},
};

} // namespace

QIcon mainImage(int index)
{
    // Linear search of the ten entries; an unlisted index such as 6 falls through to an empty
    // icon.
    const auto entry = std::find_if(mainImages.begin(), mainImages.end(),
                                    [index](const MainImageEntry& e) { return e.index == index; });
    if (entry == mainImages.end())
        return {};
    return toolIcon(QLatin1String(entry->name));
}

QIcon toolIcon(const QString& name)
{
    // A name is one file of the icon folder, never a path out of it.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    // For example, "day" becomes ":/icons/day.svg".
    const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
    // QIcon accepts a missing file and only fails when painted: check first.
    if (!QFile::exists(path))
        return {};
    return QIcon(path);
}

QIcon programIcon()
{
    return toolIcon(QStringLiteral("vvi"));
}

QIcon buttonPicture(const QString& path)
{
    QImageReader reader(path);
    // A missing or unreadable file gives a null image here, which becomes the empty icon.
    const QImage picture = reader.read();
    if (picture.isNull())
        return {};
    return QIcon(QPixmap::fromImage(withTransparentKeyColour(picture)));
}

namespace
{
QString bmpsPath(const QString& resourceFolder, const QString& name)
{
    return resolveCaseInsensitive(resourceFolder + QLatin1String("/Bmps"), name);
}
} // namespace

QIcon bmpsPicture(const QString& resourceFolder, const QString& name)
{
    return buttonPicture(bmpsPath(resourceFolder, name));
}

QIcon bmpsPictureOrReport(QWidget* parent, const QString& resourceFolder, const QString& name)
{
    // The path is resolved once, so the error box names the same file that failed to load.
    const QString path = bmpsPath(resourceFolder, name);
    QIcon picture = buttonPicture(path);
    if (picture.isNull())
        showError(parent,
                  QCoreApplication::translate("TImageList", "Cannot load the button picture %1.")
                      .arg(QDir::toNativeSeparators(path)));
    return picture;
}

QImage withTransparentKeyColour(const QImage& picture)
{
    if (picture.isNull() || picture.hasAlphaChannel())
        return picture;
    // Converting to ARGB32 gives every pixel a 32-bit QRgb with an alpha byte. That is what lets
    // each scan line be treated as QRgb and makes transparency possible.
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = result.pixel(0, result.height() - 1);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        // The comparison covers the whole QRgb value. After the conversion every pixel's alpha is
        // 0xff, so pixels of the key colour match exactly.
        std::replace(line, line + result.width(), key, qRgba(0, 0, 0, 0));
    }
    return result;
}

} // namespace TImageList
