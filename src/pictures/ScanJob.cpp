/*
 * Runs one scan on a worker thread. The engine scans through a monitor that forwards progress and
 * cancellation to the promise. The image is then encoded as JPEG in memory and only afterwards
 * written to the file, so every failure before the write leaves the file untouched. Each path adds
 * exactly one result.
 */
#include "pictures/ScanJob.h"

#include "base/DataFileWriter.h"
#include "components/ScannerEngine.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>

#include <new>

namespace
{

QString tr(const char* text)
{
    return QCoreApplication::translate("acquirePicture", text);
}

} // namespace

void acquirePicture(QPromise<TAcquireResult>& promise, std::shared_ptr<TScannerEngine> engine,
                    QString device, QString file)
{
    promise.setProgressRange(0, 100);
    TScanMonitor monitor;
    // The engine's percentages go straight to the promise, whose range was set to 0..100 just
    // above.
    monitor.progress = [&promise](int percent) {
        promise.setProgressValue(percent);
    };
    monitor.stopRequested = [&promise] {
        return promise.isCanceled();
    };
    const TScanResult scan = engine->scan(device, monitor);

    TAcquireResult result;
    if (!scan.ok()) {
        result.error = scan.error;
        result.cancelled = scan.cancelled;
        promise.addResult(result);
        return;
    }
    QByteArray bytes;
    QString encodeError;
    // A picture too large for the memory left fails the acquisition, not the program.
    try {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        if (!writer.write(scan.image))
            encodeError = tr("The scanned picture could not be made into a JPEG file: %1")
                              .arg(writer.errorString());
    } catch (const std::bad_alloc&) {
        encodeError = tr("There is not enough memory for the scanned picture.");
    }
    if (!encodeError.isEmpty()) {
        result.error = encodeError;
    } else if (promise.isCanceled()) {
        result.cancelled = true;
        result.error = tr("The scan was cancelled.");
    } else if (QString error; !writeDataFile(file, bytes, &error)) {
        result.error = error;
    } else {
        result.file = file;
    }
    promise.addResult(result);
}
