/*
 * Pure rules of the help window: each takes stored settings or an address and returns a new value,
 * and they share no state, so they can be called in any order.
 */
#include "documents/HelpWindowRules.h"

#include <QUrl>

namespace
{

constexpr std::int32_t kFarPosition = 1000;
constexpr std::int32_t kPositionInstead = 100;
constexpr std::int32_t kLargeSize = 2000;
constexpr std::int32_t kSizeInstead = 250;

std::int32_t limited(std::int32_t value, std::int32_t highest, std::int32_t instead)
{
    // Only values above the limit are replaced: a left of 1000 stays 1000, while 1001 becomes 100.
    return value > highest ? instead : value;
}

} // namespace

HelpWindowGeometry correctedHelpWindowGeometry(const HelpWindowGeometry& stored)
{
    return {limited(stored.left, kFarPosition, kPositionInstead),
            limited(stored.top, kFarPosition, kPositionInstead),
            limited(stored.height, kLargeSize, kSizeInstead),
            limited(stored.width, kLargeSize, kSizeInstead)};
}

QString helpWindowCaption(const QString& pagePath)
{
    // A path of fewer than four characters gives just "Help with ", because qMax stops the count
    // at zero.
    return QStringLiteral("Help with ") + pagePath.left(qMax(qsizetype(0), pagePath.size() - 4));
}

QString helpAddressOf(const QUrl& url)
{
    if (!url.isLocalFile())
        return url.toString(QUrl::FullyEncoded);
    QString address = url.toLocalFile();
    if (url.hasFragment())
        address += QLatin1Char('#') + url.fragment(QUrl::FullyDecoded);
    return address;
}
