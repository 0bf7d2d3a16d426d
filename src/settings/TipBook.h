#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// The texts of the tips window: getting-started tips by topic from StartTip.Txt and quick tips
// from TipHelp.Txt. Widget-free.

// A getting-started topic: the TipTopic code a window sets, the lines of StartTip.Txt it shows
// (numbered from 1) and the number of its heading (tipHeading()).
struct TipTopicLines {
    int first = 0;
    int last = 0;
    int heading = 0;
};

// The code that asks for a quick tip instead of a topic.
inline constexpr quint16 kQuickTipTopic = 88;

// The lines of the topic `code`; std::nullopt for a code that names no topic (88 included).
std::optional<TipTopicLines> tipTopicLines(quint16 code);

// Heading 1 to 8; empty for any other number.
QString tipHeading(int number);

// The paragraphs a tip line shows, one text line each: the pieces between "|". A quick tip puts
// two empty lines before each piece.
QStringList tipParagraphs(const QString& line, bool quickTip);

// Up to 70 tip lines of the file last loaded, and the place in the current topic.
class TipBook
{
public:
    static constexpr int kMaxLines = 70;

    // Reads up to 70 lines of `path` into lines 1 onward; lines beyond the file's end keep what
    // an earlier load put there. Returns the number of lines read (0 when the file is missing or
    // unreadable). Text is UTF-8, or the Western code page when it is not valid UTF-8.
    int load(const QString& path);
    int count() const { return mCount; }
    // Line `number` (1 to 70); empty outside that range.
    QString line(int number) const;

    // Starts a topic at its first line.
    void openTopic(const TipTopicLines& topic);
    // The paragraphs of the line at the position, then the position moves on; after the topic's
    // last line it goes back to its first.
    QStringList nextTopicTip();
    // The paragraphs of one of the loaded lines, each equally likely: `pick(n)` returns a number
    // from 0 to n - 1.
    QStringList quickTip(const std::function<int(int)>& pick) const;

private:
    std::array<QString, kMaxLines> mLines;
    int mCount = 0;
    TipTopicLines mTopic;
    int mPosition = 0;
};
