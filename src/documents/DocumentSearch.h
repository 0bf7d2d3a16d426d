#pragma once

#include <QString>

class QTextDocument;

// The place of the first `text` at or after `start` in `document`, ignoring letter case and
// matching inside words; -1 when there is none or `text` is empty. A start outside the text
// finds nothing after it.
int findInDocument(const QTextDocument& document, int start, const QString& text);
