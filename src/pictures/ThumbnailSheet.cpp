/*
 * Turns the thumbnail-size option into a side in pixels, a view width into a column count, and a
 * folder into the sorted list of full paths that the thumbnail window lays out. The three
 * functions share no state, and each can be called on its own.
 */
#include "pictures/ThumbnailSheet.h"

#include "browse/FileNames.h"
#include "browse/TMaskMatcher.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace
{

constexpr double kPixelsPerCentimetre = 40.0;
constexpr double kSmallestCentimetres = 0.5;
constexpr double kLargestCentimetres = 5.0;

} // namespace

int thumbnailPixels(double centimetres)
{
    // NaN fails every comparison and so ends at the small end.
    const double taken = centimetres >= kSmallestCentimetres
                             ? std::min(centimetres, kLargestCentimetres)
                             : kSmallestCentimetres;
    // Worked values: 2.5 cm gives 100 pixels, 0.3 cm is raised to 0.5 and gives 20, and 7 cm is
    // lowered to 5 and gives 200.
    return int(std::lround(taken * kPixelsPerCentimetre));
}

int thumbnailColumns(int viewWidth, int thumbnailWidth)
{
    // A zero or negative width would divide by zero below.
    if (thumbnailWidth <= 0)
        return 1;
    // For example, a view 500 wide with thumbnails 100 wide gives 5 − 1 = 4 columns, and a view
    // 120 wide gives lround(1.2) − 1 = 0, which the next line raises to 1.
    const int columns = int(std::lround(double(viewWidth) / thumbnailWidth)) - 1;
    return std::max(1, columns);
}

QStringList thumbnailFiles(const QString& folder, const QString& masks)
{
    const TMaskMatcher matcher(masks);
    QStringList names;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (!matcher.matches(name))
            continue;
        const QString extension = fileExtension(name).toUpper().trimmed();
        if (extension.isEmpty() || extension == QLatin1String(".ZIP"))
            continue;
        names << name;
    }
    QCollator collator;
    // Numeric mode puts "img2" before "img10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        // Names that differ only in case keep one order between runs.
        return order != 0 ? order < 0 : a < b;
    });
    // The separator is added only when it is missing, so the root "/" does not become "//".
    QString prefix = QDir(folder).absolutePath();
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : std::as_const(names))
        paths << prefix + name;
    return paths;
}
