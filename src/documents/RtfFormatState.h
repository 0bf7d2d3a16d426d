#pragma once

#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class RtfColorTable;
class RtfFontTable;

// Character properties of rich text (RTF), as the control words set them.
struct RtfCharacterState {
    int font = -1; // \fN; -1: the default font (\deffN)
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    QTextCharFormat::VerticalAlignment script = QTextCharFormat::AlignNormal;
    int foreground = -1; // colour table index; -1: none given
    int background = -1;
};

// Paragraph properties; indents in twips (1/1440 inch).
struct RtfParagraphState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstLineIndent = 0;
};

// The character format of text written with `state`. Colours that are automatic or missing from
// the table, and fonts missing from the font table, are left unset so that the viewer's defaults
// apply. Sizes are clamped to 1 to 1638 points.
QTextCharFormat rtfCharFormat(const RtfCharacterState& state, int defaultFont,
                              const RtfFontTable& fonts, const RtfColorTable& colors);

// The character formats of one document, each made once for its state. Handing the document the
// same format again lets it find the one it holds by identity (and by the hash the format keeps)
// instead of building and comparing every property anew for each run of text. Clear it when the
// font or colour table changes.
class RtfCharFormatCache
{
public:
    const QTextCharFormat& format(const RtfCharacterState& state, int defaultFont,
                                  const RtfFontTable& fonts, const RtfColorTable& colors);
    void clear() { mFormats.clear(); }

private:
    // Everything of a state that the format depends on, the font resolved.
    struct Key {
        int font;
        int halfPoints;
        int flags; // bold, italic, underline, strike, and the script above them
        int foreground;
        int background;

        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed)
    {
        return qHashMulti(seed, key.font, key.halfPoints, key.flags, key.foreground,
                          key.background);
    }

    QHash<Key, QTextCharFormat> mFormats;
};

// The block format of a paragraph with `state`; margins are not negative, and all indents are
// limited to about a metre.
QTextBlockFormat rtfBlockFormat(const RtfParagraphState& state);
