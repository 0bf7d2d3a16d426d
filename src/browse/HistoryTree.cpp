#include "browse/HistoryTree.h"

#include <QDate>
#include <QLocale>

namespace
{

const QLatin1String kEntrySeparator(" - ");

} // namespace

QString historyEntryText(const QString& path)
{
    return path + kEntrySeparator;
}

QString historyEntryTarget(const QString& entryText)
{
    // The program writes the remainder empty, so the last separator ends the path: a path may
    // hold " - " itself ("Beach - 2019.jpg").
    const qsizetype separator = entryText.lastIndexOf(kEntrySeparator);
    return separator < 0 ? entryText : entryText.left(separator);
}

QString historyDateText(const QDate& date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

int findHistoryDay(const THistory& history, const QString& dateText)
{
    for (qsizetype row = 0; row < history.size(); ++row) {
        if (history.at(row).text.compare(dateText, Qt::CaseInsensitive) == 0)
            return static_cast<int>(row);
    }
    return -1;
}

int historyNodeCount(const THistory& history)
{
    qsizetype count = history.size();
    for (const THistoryNode& node : history)
        count += node.entries.size();
    return static_cast<int>(count);
}
