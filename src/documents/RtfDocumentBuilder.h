#pragma once

#include "documents/RtfCodepages.h"
#include "documents/RtfFormatState.h"
#include "documents/RtfKeywords.h"
#include "documents/RtfTables.h"
#include "documents/RtfTokenizer.h"

#include <QByteArray>
#include <QString>
#include <QTextCursor>

#include <vector>

class QTextDocument;

// Writes the text of a rich text (RTF) stream into a QTextDocument with its character and
// paragraph formatting. Groups save and restore the formatting on a stack of their own (no
// recursion), nested at most kMaxDepth deep; deeper groups are dropped with their contents.
// Reading ends at the end of the outermost group or of the input, whichever comes first, so
// truncated and unbalanced input yields what was read so far. Runs in linear time. Widget-free;
// use from one thread at a time.
class RtfDocumentBuilder
{
public:
    static constexpr int kMaxDepth = 1000;

    explicit RtfDocumentBuilder(QTextDocument& document);

    // Replaces the document's contents with those of `rtf`, which starts with its first group.
    // Call once per builder.
    void build(QByteArrayView rtf);

private:
    enum class Destination { Body, FontTable, ColorTable, Skipped };

    struct GroupState {
        Destination destination = Destination::Body;
        RtfCharacterState character;
        RtfParagraphState paragraph;
        int unicodeSkip = 1; // \ucN: fallback characters that follow each \uN
    };

    void handle(RtfToken token);
    bool skipUnicodeFallback(RtfToken& token);
    void beginGroup();
    void endGroup();
    void controlWord(const RtfToken& token);
    void controlSymbol(char symbol);
    void fontTableWord(RtfKeyword keyword, int parameter);
    void colorTableWord(RtfKeyword keyword, int parameter);
    void bodyWord(const RtfKeywordEntry& entry, const RtfToken& token);
    void bodyBytes(QByteArrayView bytes);
    void appendCharacter(char32_t character);
    void appendUnicode(int parameter);
    void flushBytes();
    void flushText();
    void endParagraph();
    int textCodepage() const;
    GroupState& state() { return mStack.back(); }

    QTextDocument& mDocument;
    QTextCursor mCursor;
    RtfTextDecoder mDecoder;
    RtfFontTable mFonts{mDecoder};
    RtfColorTable mColors;
    RtfCharFormatCache mCharFormats;
    std::vector<GroupState> mStack;
    int mOverflowDepth = 0; // groups opened beyond kMaxDepth and not yet closed
    bool mFinished = false; // the outermost group has ended
    int mDocumentCodepage = kRtfDefaultCodepage;
    int mDefaultFont = 0;
    int mFallbackToSkip = 0;  // characters after a \uN that stand in for it
    QByteArray mPendingBytes; // body text not yet decoded, in textCodepage()
    QString mPendingText;     // decoded text not yet written, in the current format
};
