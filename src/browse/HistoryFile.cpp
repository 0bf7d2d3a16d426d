/*
 * Converts the history tree to and from the lines of its file, which go through the program's
 * data-file reader and writer. parseHistoryLines and historyFileLines are the two directions.
 * readHistoryFile and writeHistoryFile only add the file step around them.
 */
#include "browse/HistoryFile.h"

#include "base/DataFileReader.h"
#include "base/DataFileWriter.h"

namespace
{

const QLatin1String kDayPrefix("## ");

} // namespace

THistory parseHistoryLines(const QStringList& lines)
{
    THistory history;
    THistoryNode* day = nullptr;
    for (const QString& line : lines) {
        if (line.startsWith(kDayPrefix)) {
            // mid() strips the prefix, so "## Monday" gives a day node with text "Monday" and no
            // entries yet.
            history.append(THistoryNode{line.mid(kDayPrefix.size()), HistoryIcon::Day, {}});
            day = &history.last();
        } else if (day) {
            day->entries.append(THistoryEntry{line, HistoryIcon::ByKind});
        } else {
            // Only a day line sets `day`, so appending here cannot leave it dangling.
            history.append(THistoryNode{line, HistoryIcon::ByKind, {}});
        }
    }
    return history;
}

QStringList historyFileLines(const THistory& history)
{
    QStringList lines;
    // Nodes of both levels match the lines written one for one, so the list never grows past this.
    lines.reserve(historyNodeCount(history));
    for (const THistoryNode& node : history) {
        // A level-0 node parsed from a line before any day also gets "## " here, so after a reread
        // it comes back as a day with HistoryIcon::Day instead of ByKind.
        lines.append(kDayPrefix + node.text);
        for (const THistoryEntry& entry : node.entries)
            lines.append(entry.text);
    }
    return lines;
}

std::optional<THistory> readHistoryFile(const QString& path, DataFileError* error)
{
    const std::optional<QStringList> lines = readDataLines(path, error);
    if (!lines)
        return std::nullopt;
    return parseHistoryLines(*lines);
}

bool writeHistoryFile(const QString& path, const THistory& history, QString* error)
{
    // encodeDataLines() turns the lines into the file's bytes; writeDataFile() then writes them to
    // path.
    return writeDataFile(path, encodeDataLines(historyFileLines(history)), error);
}
