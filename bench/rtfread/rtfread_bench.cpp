// Reading 1 MB of rich text into a document: plain text against text that switches between many
// fonts (each a distinct format the document must keep apart). Prints the median milliseconds of
// each and their ratio.
//
//   vvi_bench_rtfread [ROUNDS] [FONTS]
#include "BenchMedian.h"
#include "documents/RtfReader.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

constexpr qsizetype kSize = 1024 * 1024;

// A font table of `fonts` families and about a megabyte of words; with `switchFonts` every word
// is set in the next font.
QByteArray makeRtf(int fonts, bool switchFonts)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (int i = 0; i < fonts; ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fswiss Family" + QByteArray::number(i) + ";}";
    rtf += "}\n";
    int word = 0;
    while (rtf.size() < kSize) {
        if (switchFonts)
            rtf += "{\\f" + QByteArray::number(word % fonts) + " word}";
        else
            rtf += "word word";
        rtf += (++word % 12 == 0) ? "\\par\n" : " ";
    }
    return rtf + "}";
}

double readMs(const QByteArray& rtf)
{
    QTextDocument document;
    QElapsedTimer timer;
    timer.start();
    if (!readRtf(rtf, document)) {
        std::fprintf(stderr, "not read as rich text\n");
        std::exit(1);
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int fonts = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2000;
    const QByteArray plain = makeRtf(fonts, false);
    const QByteArray switching = makeRtf(fonts, true);
    std::vector<double> plainMs;
    std::vector<double> switchingMs;
    for (int round = 0; round < rounds; ++round) {
        plainMs.push_back(readMs(plain));
        switchingMs.push_back(readMs(switching));
    }
    const double p = median(plainMs);
    const double s = median(switchingMs);
    std::printf("1 MB of RTF, %d rounds, median ms:\n", rounds);
    std::printf("%-28s %10.1f\n", "plain text", p);
    std::printf("%-28s %10.1f\n", ("font switches (" + std::to_string(fonts) + " fonts)").c_str(),
                s);
    std::printf("ratio font switches/plain: %.2f\n", s / p);
    return 0;
}
