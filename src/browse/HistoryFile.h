#pragma once

#include "browse/HistoryTree.h"

#include <QStringList>

#include <optional>

struct DataFileError;

// History.Ini: one node per line in tree order. A day is written as "## " and its text, an
// entry as its text alone, each day followed by its entries.

// Builds the tree from the lines of a history file. A line starting with "## " is a day (icon
// HistoryIcon::Day); any other line is an entry of the last day before it, or a level-0 node of
// its own when no day came yet. Nodes read from other lines get HistoryIcon::ByKind: their icon
// follows from the kind of their path (historyEntryIcon).
THistory parseHistoryLines(const QStringList& lines);

// The lines of a history file for the tree: "## " + text for every level-0 node, whatever it
// came from, and the text alone for every entry.
QStringList historyFileLines(const THistory& history);

// Reads and parses a history file; nullopt when there is no file or it cannot be read, and
// `error` (when given) says which, as readDataLines() does.
std::optional<THistory> readHistoryFile(const QString& path, DataFileError* error = nullptr);

// Replaces the file with the tree's lines through the data-file writer; false when it failed
// (the previous file then stays as it was).
bool writeHistoryFile(const QString& path, const THistory& history, QString* error = nullptr);
