/*
 * Wraps QTextDocument::find with its default flags, giving the match's start, or -1 for empty
 * text, negative start or no match.
 */
#include "documents/DocumentSearch.h"

#include <QTextCursor>
#include <QTextDocument>

int findInDocument(const QTextDocument& document, int start, const QString& text)
{
    if (text.isEmpty() || start < 0)
        return -1;
    const QTextCursor found = document.find(text, start);
    return found.isNull() ? -1 : found.selectionStart();
}
