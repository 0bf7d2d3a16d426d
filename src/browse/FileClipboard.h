#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

// Files on the clipboard, in the forms desktop file managers exchange: the GNOME
// "x-special/gnome-copied-files" text ("copy" or "cut", then one file address a line), the KDE
// cut mark and a plain text/uri-list, plus the paths as plain text for text fields.

// New clipboard data for local paths; the caller owns it (QClipboard::setMimeData takes it).
QMimeData* makeFileClipboardData(const QStringList& paths, bool cut);

struct TFileClipboardContent {
    QStringList paths; // local files only, in clipboard order
    bool cut = false;  // the files are to be moved rather than copied
};

// The local files the data names; empty paths when it names none. Null data reads as empty.
TFileClipboardContent readFileClipboardData(const QMimeData* data);
