#pragma once

#include <QPromise>
#include <QString>

#include <memory>

class TScannerEngine;

// What became of one acquisition.
struct TAcquireResult {
    QString file;           // the file written; empty unless the acquisition succeeded
    QString error;          // readable reason when it failed or was cancelled
    bool cancelled = false; // stopped on request or at the device

    bool ok() const { return !file.isEmpty(); }
};

// Scans one picture from `device` and saves it at `file` as a JPEG with the writer's default
// settings, replacing a file already there. The file appears whole or not at all: nothing is
// written when the scan fails or is cancelled or the picture cannot be encoded, and a failed write
// keeps what was there before. Reports progress from 0 to 100 through the promise; cancelling the
// promise stops the scan between two reads. Blocking; adds exactly one result to the promise.
void acquirePicture(QPromise<TAcquireResult>& promise, std::shared_ptr<TScannerEngine> engine,
                    QString device, QString file);
