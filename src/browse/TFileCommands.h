#pragma once

#include <QString>

#include <functional>

class QWidget;
class TFileKinds;
class TUserDialogs;
struct TGlobals;

// The File menu's Save File As and Rename File. Interface thread; the dialogs they show are the
// only waiting they do.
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

private:
    bool confirmReplace(const QString& target) const;

    TGlobals& mGlobals;
    TFileKinds& mKinds;
    TUserDialogs& mDialogs;
    QWidget* mParent;
    std::function<void()> mPictureSaveAs;
};
