#pragma once

#include "base/TFileDialogs.h"

#include <QString>

#include <functional>

class QWidget;
class TFileKinds;
class TUserDialogs;
struct TGlobals;

// The File menu's Save File As, Rename File and File Properties. Interface thread; the dialogs
// they show are the only waiting they do.
class TFileCommands
{
public:
    TFileCommands(TGlobals& globals, TFileKinds& kinds, TUserDialogs& dialogs, QWidget* parent);

    // Saves the file shown by the active child window (its caption) under another name.
    // Pictures are saved by the picture window's own handler when one is set.
    void SaveFileAs(const QString& activeWindowCaption);
    void setPictureSaveAs(std::function<void()> handler) { mPictureSaveAs = std::move(handler); }

    // Moves a chosen file to another name or folder; listFolder is where the choice starts.
    void RenameFile(const QString& listFolder);

    // Shows the properties of the active child window's file (its caption), or of CurrentFile
    // when no child window is open (an empty caption), which the caption then becomes. Nothing
    // is shown for an empty name or one without extension; otherwise the viewer gets the file
    // and the kind its extension classifies it as.
    using PropertiesViewer = std::function<void(const QString& file, TPropertiesKind kind)>;
    void ShowFileProperties(const QString& activeWindowCaption);
    void setPropertiesViewer(PropertiesViewer viewer) { mPropertiesViewer = std::move(viewer); }

private:
    bool confirmReplace(const QString& target) const;

    TGlobals& mGlobals;
    TFileKinds& mKinds;
    TUserDialogs& mDialogs;
    QWidget* mParent;
    std::function<void()> mPictureSaveAs;
    PropertiesViewer mPropertiesViewer;
};
