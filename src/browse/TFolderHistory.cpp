/*
 * Moves a cursor over the visited folders; back and forward step it only when their can-go checks
 * allow, so it stays in range.
 */
#include "browse/TFolderHistory.h"

void TFolderHistory::append(const QString& folder)
{
    mEntries.append(folder);
    mCurrent = mEntries.size() - 1;
}

std::optional<QString> TFolderHistory::back()
{
    if (!canGoBack())
        return std::nullopt;
    return mEntries.at(--mCurrent);
}

std::optional<QString> TFolderHistory::forward()
{
    if (!canGoForward())
        return std::nullopt;
    return mEntries.at(++mCurrent);
}
