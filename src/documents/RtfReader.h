#pragma once

#include <QByteArrayView>

class QTextDocument;

// Reading rich text format (RTF) files into a QTextDocument for display. Widget-free; may run on
// any thread with a document that thread owns.

// Whether `bytes` are rich text: they start with "{\rtf".
bool isRtf(QByteArrayView bytes);

// Replaces the contents of `into` with the text of the RTF `bytes`, formatted: fonts, sizes, bold,
// italic, underline, strike-out, colours, alignment and indents. Pictures, objects, headers,
// footers, footnotes and document information are left out. Returns false and leaves `into`
// untouched when the bytes are not RTF (the caller then shows them as plain text). Malformed,
// truncated or hostile input gives the text read up to the fault, in time linear in its size.
bool readRtf(QByteArrayView bytes, QTextDocument& into);
