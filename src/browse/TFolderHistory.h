#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The folders the file list has shown, in visiting order, with a current entry, for Back and
// Forward. Entries are never removed: a folder reached after going back is appended at the end.
class TFolderHistory
{
public:
    // Appends a folder and makes it the current entry.
    void append(const QString& folder);

    // Steps to the previous or next entry and returns it; nullopt (and no step) when the current
    // entry is the first, or the last, or the history is empty.
    std::optional<QString> back();
    std::optional<QString> forward();

    bool canGoBack() const { return mCurrent > 0; }
    bool canGoForward() const { return mCurrent >= 0 && mCurrent < mEntries.size() - 1; }

    const QStringList& entries() const { return mEntries; }
    // Index of the current entry; -1 while the history is empty.
    int currentIndex() const { return static_cast<int>(mCurrent); }

private:
    QStringList mEntries;
    qsizetype mCurrent = -1;
};
