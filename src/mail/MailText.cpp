/*
 * Cleans text crossing the mail boundary: header values lose line breaks and NUL, received
 * attachment names become single, byte-limited file names with a free path in the target folder,
 * and HTML is reduced to plain text. The HTML converter walks the string once, skipping comments
 * and tags along with script and style bodies, turning breaks and block tags into newlines and
 * table cells into spaces, decoding character references and folding whitespace outside pre, then
 * tidies the lines. The helpers in the anonymous namespace do the byte trimming, entity lookup and
 * tag parsing.
 */
#include "mail/MailText.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace MailText
{

namespace
{

// Room is left below the usual 255-byte limit for the " (2)" that freeFilePath may add.
constexpr qsizetype kMaxFileNameBytes = 240;
// An extension longer than this is no extension but part of the name.
constexpr qsizetype kMaxExtensionLength = 16;

// Measured in UTF-8 bytes because file systems limit names in bytes: "é" counts two, one UTF-16
// unit.
qsizetype utf8Size(const QString& text)
{
    return text.toUtf8().size();
}

// Drops characters from the end of `text` until its UTF-8 form fits `bytes`, never splitting
// a surrogate pair.
QString cutToBytes(QString text, qsizetype bytes)
{
    // Chops one UTF-16 unit at a time; when that leaves a lone high surrogate it goes too, so a
    // character outside the BMP is dropped whole.
    while (!text.isEmpty() && utf8Size(text) > bytes) {
        text.chop(1);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

QString fitFileName(const QString& name)
{
    // A name within the limit comes back unchanged.
    if (utf8Size(name) <= kMaxFileNameBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a leading dot from counting as an extension; "report.pdf" keeps ".pdf" (4
    // units), while a last dot more than 16 units from the end means no extension and the whole
    // name is cut.
    const bool hasExtension = dot > 0 && name.size() - dot <= kMaxExtensionLength;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    const QString base = hasExtension ? name.left(dot) : name;
    // A 300-byte base with ".pdf" has its base cut to 236 bytes, 240 in all.
    return cutToBytes(base, kMaxFileNameBytes - utf8Size(extension)) + extension;
}

const QHash<QString, QString>& namedEntities()
{
    static const QHash<QString, QString> entities = {
        {QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},
        {QStringLiteral("nbsp"), QString(QChar(0xA0))},
        {QStringLiteral("copy"), QStringLiteral("©")},
        {QStringLiteral("reg"), QStringLiteral("®")},
        {QStringLiteral("euro"), QStringLiteral("€")},
        {QStringLiteral("hellip"), QStringLiteral("…")},
        {QStringLiteral("ndash"), QStringLiteral("–")},
        {QStringLiteral("mdash"), QStringLiteral("—")},
        {QStringLiteral("lsquo"), QStringLiteral("‘")},
        {QStringLiteral("rsquo"), QStringLiteral("’")},
        {QStringLiteral("ldquo"), QStringLiteral("“")},
        {QStringLiteral("rdquo"), QStringLiteral("”")},
    };
    return entities;
}

// The character reference starting at html[at] ("&...;"): its text and length, or an empty
// text when it is none.
QString decodeReference(const QString& html, qsizetype at, qsizetype& length)
{
    // The ';' must lie within 12 characters of the '&': "&#x1F600;" (8 apart) qualifies, while a
    // bare '&' with no ';' nearby yields no reference.
    const qsizetype end = html.indexOf(QLatin1Char(';'), at);
    if (end < 0 || end - at > 12)
        return {};
    const QString body = html.mid(at + 1, end - at - 1);
    // Set before the checks below, so length is filled in even when the text comes back empty;
    // textFromHtml then takes one character instead.
    length = end - at + 1;
    if (body.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const bool hex =
            body.size() > 1 && (body.at(1) == QLatin1Char('x') || body.at(1) == QLatin1Char('X'));
        // "&#233;" is read as decimal, "&#xE9;" as hex; zero, surrogate codes and values past
        // U+10FFFF count as no reference.
        const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        const char32_t character = code;
        return QString::fromUcs4(&character, 1);
    }
    // The name is looked up in lower case, so "&AMP;" gives "&"; an unknown name gives an empty
    // text.
    return namedEntities().value(body.toLower());
}

bool isBlockTag(const QString& name)
{
    static const QStringList blocks = {
        QStringLiteral("p"),       QStringLiteral("div"),        QStringLiteral("tr"),
        QStringLiteral("li"),      QStringLiteral("table"),      QStringLiteral("ul"),
        QStringLiteral("ol"),      QStringLiteral("blockquote"), QStringLiteral("pre"),
        QStringLiteral("hr"),      QStringLiteral("h1"),         QStringLiteral("h2"),
        QStringLiteral("h3"),      QStringLiteral("h4"),         QStringLiteral("h5"),
        QStringLiteral("h6"),      QStringLiteral("title"),      QStringLiteral("section"),
        QStringLiteral("article"), QStringLiteral("header"),     QStringLiteral("footer"),
    };
    return blocks.contains(name);
}

// The end of the tag that starts at html[at] (the index after its ">"), skipping quoted
// attribute values.
qsizetype tagEnd(const QString& html, qsizetype at)
{
    // A '>' inside a quoted attribute value does not end the tag; an unclosed tag runs to the end
    // of the document.
    QChar quote;
    for (qsizetype i = at + 1; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i + 1;
        }
    }
    return html.size();
}

QString tagName(const QString& tag)
{
    // Blanks are allowed after "<" or "</"; "<!DOCTYPE" and "<?xml" match no name.
    static const QRegularExpression name(QStringLiteral("^</?\\s*([A-Za-z][A-Za-z0-9]*)"));
    const QRegularExpressionMatch match = name.match(tag);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// Blanks at the ends of lines dropped, at most one blank line in a row, no blank lines at the
// start or end.
QString tidyLines(const QString& text)
{
    QStringList lines;
    // Starting as if after a blank line drops blank lines at the top.
    bool lastBlank = true;
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (line.isEmpty() && lastBlank)
            continue;
        lines.append(line);
        lastBlank = line.isEmpty();
    }
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString headerValue(const QString& value)
{
    QString clean = value;
    clean.remove(QLatin1Char('\r'));
    clean.remove(QLatin1Char('\n'));
    clean.remove(QChar(0));
    return clean;
}

QString attachmentFileName(const QString& name)
{
    const qsizetype slash =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    // With no slash, slash is -1 and mid(0) keeps the whole name.
    QString clean = name.mid(slash + 1);
    clean.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    clean = clean.trimmed();
    // With leading dots removed, the name can be neither "." nor ".." nor a hidden file.
    while (clean.startsWith(QLatin1Char('.')))
        clean.remove(0, 1);
    // Trimmed again because removing the dots can expose blanks, as in ". name".
    clean = fitFileName(clean.trimmed());
    return clean.isEmpty() ? QStringLiteral("attachment") : clean;
}

QString freeFilePath(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    QString path = dir.filePath(fileName);
    if (!QFileInfo::exists(path))
        return path;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A leading dot is no extension: ".profile" becomes ".profile (2)".
    const bool hasExtension = dot > 0;
    const QString base = hasExtension ? fileName.left(dot) : fileName;
    const QString extension = hasExtension ? fileName.mid(dot) : QString();
    // Counts up without bound until a name is free; with "a.txt" and "a (2).txt" taken, the result
    // is "a (3).txt".
    for (int number = 2;; ++number) {
        path = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(number).arg(extension));
        if (!QFileInfo::exists(path))
            return path;
    }
}

QString textFromHtml(const QString& html)
{
    QString text;
    text.reserve(html.size());
    int preformatted = 0;
    bool pendingSpace = false;
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html.at(i);
        const QChar next = i + 1 < html.size() ? html.at(i + 1) : QChar();
        // '<' opens markup only before a letter, '/', '!' or '?', so the '<' of "a < b" stays as
        // text.
        const bool startsMarkup = next.isLetter() || next == QLatin1Char('/') ||
                                  next == QLatin1Char('!') || next == QLatin1Char('?');
        if (c == QLatin1Char('<') && startsMarkup) {
            if (html.mid(i, 4) == QLatin1String("<!--")) {
                // A comment with no "-->" swallows the rest of the document.
                const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
                i = end < 0 ? html.size() : end + 3;
                continue;
            }
            const qsizetype end = tagEnd(html, i);
            const QString tag = html.mid(i, end - i);
            const QString name = tagName(tag);
            const bool closing = tag.startsWith(QLatin1String("</"));
            i = end;
            // Markup without a name, such as "<!DOCTYPE html>", vanishes and leaves no output.
            if (name.isEmpty()) {
                continue;
            }
            if (!closing && (name == QLatin1String("script") || name == QLatin1String("style"))) {
                // The body is skipped up to the closing tag, found regardless of case; without one
                // the rest of the document is dropped.
                const qsizetype close =
                    html.indexOf(QLatin1String("</") + name, i, Qt::CaseInsensitive);
                i = close < 0 ? html.size() : tagEnd(html, close);
                continue;
            }
            if (name == QLatin1String("pre"))
                preformatted = std::max(0, preformatted + (closing ? -1 : 1));
            // Opening and closing block tags alike add a newline; tidyLines later merges the blank
            // lines this produces.
            if (name == QLatin1String("br") || isBlockTag(name)) {
                text += QLatin1Char('\n');
                pendingSpace = false;
            } else if (name == QLatin1String("td") || name == QLatin1String("th")) {
                // Table cells only mark a space as due, so adjacent cells of a row stay apart on
                // one line.
                pendingSpace = true;
            }
            continue;
        }
        QString piece;
        if (c == QLatin1Char('&')) {
            qsizetype length = 0;
            piece = decodeReference(html, i, length);
            // Not a reference: the '&' is kept as text and the scan moves on by one character.
            if (piece.isEmpty()) {
                piece = c;
                length = 1;
            }
            i += length;
        } else {
            piece = c;
            ++i;
        }
        // Outside pre, any whitespace, newlines of the source included, only marks a space as due;
        // a non-breaking space counts as content.
        if (preformatted == 0 && piece.size() == 1 && piece.at(0).isSpace() &&
            piece.at(0) != QChar(0xA0)) {
            pendingSpace = true;
            continue;
        }
        // The due space is written only before the next visible piece and never at a line start,
        // so a run of blanks becomes one space.
        if (pendingSpace && !text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char(' ');
        pendingSpace = false;
        text += piece;
    }
    // Non-breaking spaces become plain spaces only after folding, so "a&nbsp;&nbsp;b" keeps both
    // spaces.
    text.replace(QChar(0xA0), QLatin1Char(' '));
    return tidyLines(text);
}

} // namespace MailText
