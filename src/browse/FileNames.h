#pragma once

#include <QString>

// The extension of a file name or web address: a dot followed by the characters after the last
// dot of the name part (after the last "/"); "." for a name ending in a dot; empty when the name
// part has no dot. A web address ending in "/" ("https://www.example.com/") takes its extension
// from the part before the final slashes, so that a bare host name still has one.
QString fileExtension(const QString& pathOrAddress);

// The part after the last "/" (the whole text when there is none).
QString fileNamePart(const QString& path);

// The folder part, up to and not including the last "/" (empty when there is none).
QString folderPart(const QString& path);

// A file size for the status bar: "###,###,### Bytes", with thousands separators.
QString fileSizeText(qint64 bytes);
