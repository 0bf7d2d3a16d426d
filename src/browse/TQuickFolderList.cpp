/*
 * Holds the folder list lines and steps through them one button press at a time. next() reads the
 * current line, cuts its folder at the first " - " and reads its row from the last two characters.
 * It then advances, wrapping from the last entry to the first. Loading or replacing the entries
 * drops the current position.
 */
#include "browse/TQuickFolderList.h"

#include "base/DataFileReader.h"

namespace
{

// The spaces belong to the separator, so a hyphen inside a folder name does not split the line.
const QString kSeparator = QStringLiteral(" - ");

// An optional sign followed by digits, read up to the first character that is no digit.
int leadingNumber(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    // A lone sign reads as 0, and "-0" as 0.
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int value = 0;
    // Callers pass at most two characters, so the value cannot overflow.
    for (; i < text.size() && text[i].isDigit(); ++i)
        value = value * 10 + text[i].digitValue();
    return negative ? -value : value;
}

} // namespace

QString TQuickFolderList::emptyListMessage()
{
    return QStringLiteral("Folder List Empty - Use Set Folder List on the Utilities Menu.");
}

bool TQuickFolderList::LoadFolderList(const QString& path, DataFileError* error)
{
    mEntries.clear();
    mCurrent.reset();
    const std::optional<QStringList> lines = readDataLines(path, error);
    if (!lines)
        return false;
    mEntries = *lines;
    return true;
}

void TQuickFolderList::setEntries(const QStringList& entries)
{
    mEntries = entries;
    mCurrent.reset();
}

std::optional<QString> TQuickFolderList::folderOf(const QString& line)
{
    const qsizetype at = line.indexOf(kSeparator);
    if (at < 0)
        return std::nullopt;
    return line.left(at);
}

int TQuickFolderList::rowOf(const QString& line)
{
    // "C:\Pics - JPEG - 12" gives "12" and so 12, and "... - 3" gives " 3", trimmed to 3. "... -
    // 123" gives "23", and "... - -1" gives -1, which next() then drops.
    return leadingNumber(QStringView(line).right(2).trimmed());
}

TQuickFolderStep TQuickFolderList::next(int filterCount)
{
    TQuickFolderStep step;
    if (mEntries.isEmpty())
        return step;
    if (!mCurrent || *mCurrent >= mEntries.size())
        mCurrent = 0;

    const QString& line = mEntries.at(*mCurrent);
    const std::optional<QString> folder = folderOf(line);
    // The current entry is not advanced here, so every press lands on the same line again.
    if (!folder) {
        step.kind = TQuickFolderStep::Kind::NoSeparator;
        return step;
    }
    step.kind = TQuickFolderStep::Kind::Move;
    step.folder = *folder;
    const int row = rowOf(line);
    if (row >= 0 && row < filterCount)
        step.row = row;
    // With 3 entries, index 2 wraps to 0.
    mCurrent = (*mCurrent + 1) % static_cast<int>(mEntries.size());
    return step;
}
