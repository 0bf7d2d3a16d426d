#pragma once

#include "components/ScannerEngine.h"

// The scanner engine over SANE. Devices come from every back end SANE is set up with (its
// dll.conf, network scanners included); a scan uses the device's current settings.
//
// SANE itself is one per process and not thread-safe: every engine of the process shares one
// lock, so calls from any thread and from several engines run one at a time. SANE is started by
// the first call that needs it and ended when the last engine that started it goes; its set-up
// (SANE_CONFIG_DIR and the files there) is read at that start.
class TSaneScanner final : public TScannerEngine
{
public:
    TSaneScanner() = default;
    ~TSaneScanner() override;
    TSaneScanner(const TSaneScanner&) = delete;
    TSaneScanner& operator=(const TSaneScanner&) = delete;

    QList<TScanDevice> devices(QString* error) override;
    TScanResult scan(const QString& device, const TScanMonitor& monitor) override;

private:
    // Starts SANE for this engine; the shared lock must be held.
    bool start(QString* error);
    // Reads every frame of a picture from the open device `handle`; the shared lock is held.
    static TScanResult readPicture(void* handle, const QString& device,
                                   const TScanMonitor& monitor);

    bool mStarted = false;
};
