#pragma once

#include <QString>

// Texts that go into or come out of mail messages, made safe for their place.
namespace MailText
{

// The value for a header field (subject, display name, address) or a received one shown to the
// user: without carriage returns, line feeds and NUL characters, so that it can never end the
// field and start another.
QString headerValue(const QString& value);

// A received attachment's name as a file name: the part after the last "/" or "\", without
// control characters, leading dots and surrounding blanks, at most 255 bytes in UTF-8 (the
// extension kept); "attachment" when nothing is left.
QString attachmentFileName(const QString& name);

// The path for a new file named `fileName` in `folder` that no file takes yet: the name itself,
// else "name (2).ext", "name (3).ext", ...
QString freeFilePath(const QString& folder, const QString& fileName);

// The readable text of an HTML document: tags and comments dropped (with the content of
// script and style elements), line breaks for <br> and the ends of blocks, character
// references decoded, runs of blank lines reduced to one.
QString textFromHtml(const QString& html);

} // namespace MailText
