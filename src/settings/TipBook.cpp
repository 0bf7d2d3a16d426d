/*
 * Maps topic codes to line ranges and headings, splits tip lines into display paragraphs, and
 * holds up to 70 lines of a tip file. After load, a caller takes one of two paths. It can pass the
 * result of tipTopicLines to openTopic and call nextTopicTip once per tip, which wraps round
 * within the topic. Or it can call quickTip for a randomly picked line. Both paths read through
 * line() and tipParagraphs.
 */
#include "settings/TipBook.h"

#include <QFile>
#include <QStringDecoder>

std::optional<TipTopicLines> tipTopicLines(quint16 code)
{
    switch (code) {
    case 80:
        return TipTopicLines{1, 9, 1};
    case 66:
        return TipTopicLines{10, 10, 2};
    case 77:
        return TipTopicLines{11, 13, 3};
    case 69:
        return TipTopicLines{14, 16, 4};
    case 82:
        return TipTopicLines{17, 17, 5};
    case 73:
        return TipTopicLines{20, 20, 6};
    case 79:
        return TipTopicLines{23, 24, 7};
    case 84:
        return TipTopicLines{25, 25, 8};
    case 78:
        return TipTopicLines{26, 26, 8};
    default:
        return std::nullopt;
    }
}

QString tipHeading(int number)
{
    static const char* const headings[] = {
        "Getting Started with Viewing and Editing Pictures.",
        "Getting Started with Viewing ThumbNails.",
        "Getting Started with Playing Multimedia Files.",
        "Getting Started with Sending and Receiving Pictures.",
        "Getting Started with Printing Pictures.",
        "Getting Started with Web Surfing",
        "Getting Started with Organizing Pictures and Multimedia Files.",
        "Getting Started with Viewing Text Files.",
    };
    if (number < 1 || number > int(std::size(headings)))
        return {};
    return QString::fromLatin1(headings[number - 1]);
}

QStringList tipParagraphs(const QString& line, bool quickTip)
{
    QStringList shown;
    // Example: "a|b" gives "a", "b", or with quickTip "", "", "a", "", "", "b".
    for (const QString& piece : line.split(QLatin1Char('|'))) {
        if (quickTip)
            shown << QString() << QString();
        shown << piece;
    }
    return shown;
}

int TipBook::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        mCount = 0;
        return 0;
    }
    const QByteArray bytes = file.read(1 << 20);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // On any invalid UTF-8 sequence the whole file is read again as Latin-1, not just the bad
    // line.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast(); // the end of the last line, not a line
    mCount = 0;
    for (QString& each : lines) {
        if (mCount == kMaxLines)
            break;
        if (each.endsWith(QLatin1Char('\r')))
            each.chop(1);
        mLines[std::size_t(mCount++)] = each;
    }
    return mCount;
}

QString TipBook::line(int number) const
{
    // Bounded by kMaxLines rather than count(), so a slot past the loaded count returns what an
    // earlier load left there.
    return number >= 1 && number <= kMaxLines ? mLines[std::size_t(number - 1)] : QString();
}

void TipBook::openTopic(const TipTopicLines& topic)
{
    mTopic = topic;
    mPosition = topic.first;
}

QStringList TipBook::nextTopicTip()
{
    const QStringList shown = tipParagraphs(line(mPosition), false);
    ++mPosition;
    if (mPosition > mTopic.last)
        mPosition = mTopic.first;
    return shown;
}

QStringList TipBook::quickTip(const std::function<int(int)>& pick) const
{
    if (mCount == 0)
        return {};
    // pick(mCount) is 0 to mCount - 1, so the + 1 gives a line from 1 to mCount; the zero check
    // keeps pick from being called with 0.
    return tipParagraphs(line(pick(mCount) + 1), true);
}
