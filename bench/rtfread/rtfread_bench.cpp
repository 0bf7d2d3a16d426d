// Reading 1 MB of rich text into a document: plain text against text that switches font at every
// word, between two fonts and between many (each a distinct format the document must keep apart),
// and 2 MB of the latter. Prints the median milliseconds of each and their ratios.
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

constexpr qsizetype kMegabyte = 1024 * 1024;

// A font table of `fonts` families and about `size` bytes of words; with `switchFonts` every
// word is set in the next font.
QByteArray makeRtf(int fonts, bool switchFonts, qsizetype size = kMegabyte)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (int i = 0; i < fonts; ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fswiss Family" + QByteArray::number(i) + ";}";
    rtf += "}\n";
    int word = 0;
    while (rtf.size() < size) {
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
    // The same runs of text, each in the next of two fonts: what a font switch costs when
    // there are few formats to keep apart.
    const QByteArray twoFonts = makeRtf(2, true);
    const QByteArray switching = makeRtf(fonts, true);
    // Twice the text: a reader that is linear takes twice the time.
    const QByteArray switchingTwice = makeRtf(fonts, true, 2 * kMegabyte);
    std::vector<double> plainMs;
    std::vector<double> twoFontsMs;
    std::vector<double> switchingMs;
    std::vector<double> switchingTwiceMs;
    for (int round = 0; round < rounds; ++round) {
        plainMs.push_back(readMs(plain));
        twoFontsMs.push_back(readMs(twoFonts));
        switchingMs.push_back(readMs(switching));
        switchingTwiceMs.push_back(readMs(switchingTwice));
    }
    const double p = median(plainMs);
    const double t = median(twoFontsMs);
    const double s = median(switchingMs);
    const double s2 = median(switchingTwiceMs);
    std::printf("1 MB of RTF, %d rounds, median ms:\n", rounds);
    std::printf("%-36s %10.1f\n", "plain text", p);
    std::printf("%-36s %10.1f\n", "font switches (2 fonts)", t);
    std::printf("%-36s %10.1f\n", ("font switches (" + std::to_string(fonts) + " fonts)").c_str(),
                s);
    std::printf("%-36s %10.1f\n",
                ("2 MB of font switches (" + std::to_string(fonts) + " fonts)").c_str(), s2);
    std::printf("ratio font switches/plain: %.2f\n", s / p);
    std::printf("ratio %d fonts/2 fonts: %.2f\n", fonts, s / t);
    std::printf("ratio 2 MB/1 MB of font switches: %.2f\n", s2 / s);
    return 0;
}
