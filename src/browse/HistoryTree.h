#pragma once

#include "browse/HistoryIcons.h"

#include <QList>
#include <QString>

class QDate;

// The viewing history as plain data: a list of level-0 nodes (days), each with its entries.
// An entry's text is the opened path or address, " - ", and a remainder that the program leaves
// empty but keeps when a history file has one.
struct THistoryEntry {
    QString text;
    int icon = HistoryIcon::Default;
};

struct THistoryNode {
    QString text;
    int icon = HistoryIcon::Day;
    QList<THistoryEntry> entries;
};

using THistory = QList<THistoryNode>;

// The text of the entry recorded for an opened path or address.
QString historyEntryText(const QString& path);

// What an entry reopens: its text before the last " - ", or all of it when there is none.
QString historyEntryTarget(const QString& entryText);

// The text of a day node: the date in the system's short date format.
QString historyDateText(const QDate& date);

// Row of the first level-0 node whose text equals `dateText` ignoring letter case; -1 if none.
int findHistoryDay(const THistory& history, const QString& dateText);

// Nodes of both levels.
int historyNodeCount(const THistory& history);
