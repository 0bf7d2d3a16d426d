#pragma once

#include "components/ScannerEngine.h"

#include <QMutex>
#include <QSemaphore>
#include <QStringList>

#include <atomic>

// A scanner engine that reports the devices it is given and scans the picture it is given (or
// fails with `failure` when that is null). Its search can be held until the test releases it,
// standing in for a search that takes long. Set it up before handing it over; what it records
// is read through its functions.
class TFakeScannerEngine : public TScannerEngine
{
public:
    QList<TScanDevice> deviceList;
    QImage picture;
    QString failure = QStringLiteral("The fake scanner jammed.");

    // From now on a search waits until releaseSearch().
    void holdSearch() { mHeld = true; }
    void releaseSearch() { mGate.release(1000); }

    int searches() const { return mSearches; }
    QStringList scannedDevices() const
    {
        const QMutexLocker lock(&mMutex);
        return mScanned;
    }

    QList<TScanDevice> devices(QString*) override
    {
        ++mSearches;
        if (mHeld)
            mGate.acquire();
        return deviceList;
    }

    TScanResult scan(const QString& device, const TScanMonitor& monitor) override
    {
        {
            const QMutexLocker lock(&mMutex);
            mScanned << device;
        }
        TScanResult result;
        if (picture.isNull()) {
            result.error = failure;
            return result;
        }
        for (const int percent : {50, 100}) {
            if (monitor.progress)
                monitor.progress(percent);
        }
        result.image = picture;
        return result;
    }

private:
    std::atomic<bool> mHeld = false;
    std::atomic<int> mSearches = 0;
    QSemaphore mGate;
    mutable QMutex mMutex;
    QStringList mScanned;
};
