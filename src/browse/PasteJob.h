#pragma once

#include <QFuture>
#include <QList>
#include <QPromise>
#include <QString>
#include <QStringList>

// Pasting files into a folder: copying them, or moving them after a cut. Folders go with
// everything inside them. Nothing is replaced silently: planPaste() marks the items whose
// target exists, and the caller leaves out those the user does not want replaced.

enum class TPasteMode { Copy, Move };

struct TPasteItem {
    QString source;
    QString target;
    // The target exists and will be replaced (a folder: merged, its same-named files replaced).
    bool targetExists = false;
};

struct TPastePlan {
    QList<TPasteItem> items;
    QStringList failures; // sources that cannot go there, each with the reason
};

// Where each source goes in `folder`. A copy into the folder it is already in gets a free name
// ("a (2).jpg"); a move into it is left out, having nothing to do. A folder is never put inside
// itself, and a file and a folder never replace each other. Runs on any thread; touches nothing.
TPastePlan planPaste(const QStringList& sources, const QString& folder, TPasteMode mode);

struct TPasteResult {
    QStringList failures; // one readable line per entry that could not be copied or moved
    bool cancelled = false;
};

// Carries out the items and adds one TPasteResult to the promise. Progress runs over the entries
// to copy or move (a move within one file system is a single step per item). Cancelling the
// promise stops between two entries. Meant for a worker thread: it takes everything by value and
// touches no widget.
void runPaste(QPromise<TPasteResult>& promise, const QList<TPasteItem>& items, TPasteMode mode);
