#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{

QString privateFolder()
{
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        // Thousands of files a second: kept in memory when the machine has /dev/shm.
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
        auto made = std::make_unique<QTemporaryDir>(base + QStringLiteral("/vvi-fuzz-XXXXXX"));
        if (!made->isValid()) {
            std::fprintf(stderr, "no temporary folder: %s\n", qPrintable(made->errorString()));
            std::abort();
        }
        return made;
    }();
    return folder->path();
}

} // namespace

QByteArray fuzzBytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

QString fuzzFile(const QString& name, const QByteArray& bytes)
{
    const QString path = privateFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        // A harness that cannot write its input would test nothing: stop loudly.
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        std::abort();
    }
    return path;
}

void fuzzStartQt(bool gui)
{
    if (QCoreApplication::instance())
        return;
    // Qt keeps references to these; libFuzzer's own arguments are not Qt's business.
    static int argc = 1;
    static char name[] = "vvi-fuzz";
    static char* argv[] = {name, nullptr};
    if (gui) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    } else {
        new QCoreApplication(argc, argv);
    }
    // Closed before the leak check at exit, as a program closes its application object.
    std::atexit([] { delete QCoreApplication::instance(); });
}
