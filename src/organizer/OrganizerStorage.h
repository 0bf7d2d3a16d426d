#pragma once

#include "organizer/OrganizerFiles.h"

#include <QFuture>
#include <QList>

class QThreadPool;

// Reading and writing the organizer files off the interface thread. Every read and write runs on
// one thread ("organizer"), one after the other in the order they were asked for, so a window
// that reads the store after another window asked to write it reads what was written. Waiting for
// a result keeps that order: the work is never run on the waiting thread.

QThreadPool& organizerPool();

// A tree read from file pairs: the categories of its shape, then each pair in turn.
struct TOrganizerLoaded {
    TOrganizerTree tree;
    QList<TOrganizerLoadResult> results; // one per pair
};

// Reads `pairs` into a fresh tree of `shape`, on the organizer thread.
QFuture<TOrganizerLoaded> loadOrganizer(const TOrganizerShape& shape,
                                        QList<TOrganizerFilePair> pairs);

// Writes `tree` to `files` on the organizer thread; the result is the reason of a failure, or
// empty when both files were written.
QFuture<QString> saveOrganizer(TOrganizerTree tree, TOrganizerFilePair files);

// Waits until every write asked for has ended (the program calls it before it exits).
void waitForOrganizerWrites();

// The reasons of the writes that failed since the last call, oldest first: whoever reports
// failures takes them all, so that the failure of a write asked for by a window that has closed
// since is reported too.
QStringList takeOrganizerWriteFailures();
