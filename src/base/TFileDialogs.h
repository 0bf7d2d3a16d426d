#pragma once

#include <QString>

// The two dialogs of the picture feature that the main window's File menu shows for one file,
// as the main window sees them: they live in the picture module, which registers them
// (DialogId::Print, DialogId::FileProperties) when it is loaded. Interface thread only.

// What the file properties window tells about a file, by the kind of its extension.
enum class TPropertiesKind {
    Picture,        // picture facts: depth, colours, orientation, size, resolution, format
    TextOrDocument, // the file's size on disk
    Other,          // only the path
};

// The print dialog: shown, not modal, for one picture file (the dialog stays open after
// printing and may be shown again for another file).
class TPrintDialog
{
public:
    virtual ~TPrintDialog() = default;
    virtual void showFile(const QString& path) = 0;
};

// The file properties window: shown modally for one file of a kind; returns when it closes.
class TPropertiesDialog
{
public:
    virtual ~TPropertiesDialog() = default;
    virtual void showFile(const QString& path, TPropertiesKind kind) = 0;
};
