#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct DataFileError;

// What one press of the folder-list button asks for.
struct TQuickFolderStep {
    enum class Kind {
        Empty,       // the list has no entry: tell the user how to make one
        NoSeparator, // the current line holds no " - ": nothing happens
        Move,        // select the filter row (when there is one), then show the folder
    };
    Kind kind = Kind::Empty;
    QString folder;
    std::optional<int> row;
};

// The quick folder list: lines of FldrList.Ini, each "folder - filter caption - filter row",
// and the entry the folder-list button shows next. There is no current entry until the button
// is first pressed. Plain data work on the interface thread.
class TQuickFolderList
{
public:
    // Told to the user when the button is pressed on an empty list.
    static QString emptyListMessage();

    // Clears the list and adds each line of the file as one entry, in file order. Returns true
    // when the file was read; a missing or unreadable file leaves the list empty, and `error`
    // (when given) says which, as readDataLines() does.
    bool LoadFolderList(const QString& path, DataFileError* error = nullptr);

    // Replaces the entries (as the folder list editor does); no entry is current afterwards.
    void setEntries(const QStringList& entries);
    const QStringList& entries() const { return mEntries; }
    std::optional<int> currentIndex() const { return mCurrent; }

    // One press of the button: the first entry becomes current if none is, its line is read, and
    // unless the line has no " - " the next entry (after the last, the first) becomes current.
    // A row is given only when it lies in 0 .. filterCount - 1.
    TQuickFolderStep next(int filterCount);

    // The text before the first " - "; nullopt when the line has none.
    static std::optional<QString> folderOf(const QString& line);
    // The line's last two characters, trimmed, read as an optional sign and the digits up to the
    // first other character; 0 when they do not begin with a number.
    static int rowOf(const QString& line);

private:
    QStringList mEntries;
    std::optional<int> mCurrent;
};
