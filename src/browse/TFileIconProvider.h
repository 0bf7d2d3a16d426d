#pragma once

#include <QAbstractFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QMutex>

// Icons and type texts for the folder pane's models, made cheaply enough for folders of a
// hundred thousand files: the file system model asks for both once per file on the interface
// thread, so neither may look at the file. Icons come from the icon theme by the MIME type
// that the name's extension suggests, looked up once per extension; types read "JPG File",
// "File" (no extension) or "File Folder".
class TFileIconProvider : public QAbstractFileIconProvider
{
public:
    TFileIconProvider();

    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QIcon mFolderIcon;
    QIcon mFileIcon;
    QIcon mDriveIcon;
    mutable QMutex mMutex; // guards mBySuffix, should the model ever ask from another thread
    mutable QHash<QString, QIcon> mBySuffix;
};
