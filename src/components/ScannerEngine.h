#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

// One scanner or camera as the scanner engine reports it.
struct TScanDevice {
    QString name;   // what the engine opens it by ("test:0", "genesys:libusb:001:004")
    QString vendor; // "Canon"
    QString model;  // "LiDE 220"
    QString type;   // "flatbed scanner"

    // What a person picks it by: vendor and model, then the name that tells two alike apart.
    QString caption() const;

    friend bool operator==(const TScanDevice&, const TScanDevice&) = default;
};

// What the scanning thread reports while a picture comes in, and how it is asked to stop.
// Both functions are called on the scanning thread; either may be empty.
struct TScanMonitor {
    std::function<void(int percent)> progress; // 0 to 100, each change once
    std::function<bool()> stopRequested;       // asked between two reads
};

// The outcome of one scan: the picture, or why there is none.
struct TScanResult {
    QImage image;           // Format_Grayscale8 or Format_RGB888; null when the scan failed
    QString error;          // readable reason when it failed; empty otherwise
    bool cancelled = false; // stopped on request, or cancelled at the device

    bool ok() const { return !image.isNull(); }
};

// A scanner interface: lists the devices and scans one picture from a device with the device's
// current settings (it has no user interface of its own).
//
// Thread contract: every call blocks, often for seconds (devices are probed over USB and the
// network, scanning is slow), so call it off the interface thread. Calls may come from any
// thread; an engine runs them one at a time. Errors never escape as exceptions.
class TScannerEngine
{
public:
    virtual ~TScannerEngine() = default;

    // The devices in the order the engine reports them. When the engine cannot be used at all,
    // an empty list and `*error` (when given) says why; no device found is not an error.
    virtual QList<TScanDevice> devices(QString* error) = 0;

    // Scans one picture (every frame of it) from the device named `device`.
    virtual TScanResult scan(const QString& device, const TScanMonitor& monitor) = 0;
};
