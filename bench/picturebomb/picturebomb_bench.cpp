// One picture read in a fresh process: prints the milliseconds it took, whether it opened, and the
// process's peak resident memory in MB.
//
//   vvi_bench_picturebomb make DIR   writes bomb.png and photo.png into DIR
//   vvi_bench_picturebomb read FILE  reads FILE and prints "ms opened peak-MB"
#include "pictures/PictureReader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <sys/resource.h>

#include <cstdio>

namespace
{

quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

void chunk(QByteArray& out, const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type) + data;
    char size[4];
    qToBigEndian(quint32(data.size()), size);
    out.append(size, 4).append(typed);
    char crc[4];
    qToBigEndian(crc32(typed), crc);
    out.append(crc, 4);
}

// A 1-bit grey PNG of 20000 x 20000 zero pixels: 50 MB of pixel data in about 50 KB.
QByteArray bomb()
{
    constexpr quint32 side = 20000;
    QByteArray out("\x89PNG\r\n\x1A\n");
    QByteArray header(13, '\0');
    qToBigEndian(side, header.data());
    qToBigEndian(side, header.data() + 4);
    header[8] = 1; // bit depth; colour type 0 (grey)
    chunk(out, "IHDR", header);
    const QByteArray row = QByteArray(1 + side / 8, '\0');
    QByteArray raw;
    raw.reserve(row.size() * side);
    for (quint32 y = 0; y < side; ++y)
        raw += row;
    chunk(out, "IDAT", qCompress(raw, 9).mid(4)); // qCompress puts the length first
    chunk(out, "IEND", QByteArray());
    return out;
}

// An ordinary large picture: 6000 x 4000 of gradients, as a camera might take.
QImage photo()
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
    }
    return image;
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("make")) {
        const bool made = write(args[2] + QStringLiteral("/bomb.png"), bomb()) &&
                          photo().save(args[2] + QStringLiteral("/photo.png"));
        return made ? 0 : 1;
    }
    if (args.size() != 3 || args[1] != QLatin1String("read")) {
        std::fprintf(stderr, "usage: %s make DIR | read FILE\n", argv[0]);
        return 2;
    }
    preparePictureReading();
    QElapsedTimer timer;
    timer.start();
    const TPictureReadResult result = readPicture(args[2]);
    const double ms = timer.nsecsElapsed() / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %d %.0f\n", ms, result.ok() ? 1 : 0, usage.ru_maxrss / 1024.0);
    return 0;
}
