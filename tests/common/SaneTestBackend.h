#pragma once

#include "components/ScannerEngine.h"

#include <QFile>
#include <QSemaphore>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A SANE set-up of the test's own: SANE's "test" back end alone (its virtual devices are named
// test:0, test:1, ...), with test.conf holding the picture settings below and then `settings`
// (a later line wins). SANE reads its set-up when it starts: when an engine is first used after
// every earlier engine has gone.
//
// SANE finds its folder once per process (SANE_CONFIG_DIR when first asked), so every set-up of
// a test program is written into the same folder, replacing the one before.
//
// The picture settings give 10 pixels a millimetre and a colour picture of 200 x 100 pixels.
class TSaneTestBackend
{
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;

    explicit TSaneTestBackend(const QStringList& settings = {})
    {
        write(QStringLiteral("dll.conf"), {QStringLiteral("test")});
        QStringList lines{QStringLiteral("number_of_devices 3"),
                          QStringLiteral("mode Color"),
                          QStringLiteral("depth 8"),
                          QStringLiteral("resolution 254"),
                          QStringLiteral("tl_x 0"),
                          QStringLiteral("tl_y 0"),
                          QStringLiteral("br_x 20"),
                          QStringLiteral("br_y 10"),
                          QStringLiteral("test-picture \"Color pattern\"")};
        write(QStringLiteral("test.conf"), lines + settings);
    }

    static QString path() { return folder().path(); }

private:
    // Removed when the test program ends.
    static QTemporaryDir& folder()
    {
        static QTemporaryDir dir;
        static const bool pointed = [] {
            if (!dir.isValid())
                qFatal("cannot make a folder for the SANE set-up");
            qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir.path()));
            return true;
        }();
        Q_UNUSED(pointed)
        return dir;
    }

    static void write(const QString& name, const QStringList& lines)
    {
        QFile file(folder().filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0)
            qFatal("cannot write the SANE set-up");
    }
};

// Shares an engine and tells when its last share has gone, which may happen on the scanner
// thread after the job that held it. A test waits for it before the next engine starts SANE
// with another set-up.
class TEngineShare
{
public:
    template <typename Engine> std::shared_ptr<Engine> make()
    {
        return std::shared_ptr<Engine>(new Engine, [this](Engine* engine) {
            delete engine;
            mGone.release();
        });
    }

    // Waits until one more engine made here is gone.
    bool waitUntilGone(int milliseconds = 20000) { return mGone.tryAcquire(1, milliseconds); }

private:
    QSemaphore mGone;
};
