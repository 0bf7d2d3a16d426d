#pragma once

#include "components/ScannerEngine.h"
#include "pictures/ScanJob.h"

#include <QList>
#include <QObject>

#include <memory>

template <typename T> class QFutureWatcher;

// What a search for scanners found.
struct TDeviceSearch {
    QList<TScanDevice> devices; // in the order the engine reports them
    QString error;              // why the engine could not be used; empty otherwise
};

// Runs the scanner engine off the interface thread: the search for devices and acquisitions,
// one after the other on the program's one scanner thread, each ending in a signal on the
// interface thread. Closing (destroying) the runner drops what is still to come and stops a
// running scan between two reads; a stopped scan writes no file. Interface thread only.
class TScanRunner : public QObject
{
    Q_OBJECT
public:
    explicit TScanRunner(std::shared_ptr<TScannerEngine> engine, QObject* parent = nullptr);
    ~TScanRunner() override;

    // Starts a search for devices; devicesFound() follows. Does nothing while one runs.
    void findDevices();
    bool isFindingDevices() const;

    // Starts scanning a picture from `device` into `file` (see acquirePicture()); progress and
    // the result follow. Returns false, doing nothing, while another acquisition runs.
    bool acquire(const QString& device, const QString& file);
    bool isAcquiring() const;

signals:
    void devicesFound(const TDeviceSearch& search);
    void acquireProgress(int percent);
    void acquireFinished(const TAcquireResult& result);

private:
    std::shared_ptr<TScannerEngine> mEngine;
    QFutureWatcher<TDeviceSearch>* mSearch;
    QFutureWatcher<TAcquireResult>* mAcquire;
    // Set from the start of a job until its signal has gone out.
    bool mFindingDevices = false;
    bool mAcquiring = false;
};
