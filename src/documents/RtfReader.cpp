/*
 * Checks that the bytes open with "{\rtf" and only then builds the document from them.
 */
#include "documents/RtfReader.h"

#include "documents/RtfDocumentBuilder.h"

bool isRtf(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView("{\\rtf"));
}

bool readRtf(QByteArrayView bytes, QTextDocument& into)
{
    if (!isRtf(bytes))
        return false;
    RtfDocumentBuilder(into).build(bytes);
    return true;
}
