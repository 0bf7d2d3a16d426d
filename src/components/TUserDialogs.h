#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The questions and file choices commands put to the user. Commands take this interface so that
// their logic runs the same under test, where a scripted implementation answers.
class TUserDialogs
{
public:
    virtual ~TUserDialogs() = default;

    // An existing file, or empty on Cancel.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& fileName, const QStringList& nameFilters) = 0;
    // A file name to write, or empty on Cancel. `fileName` is the name proposed, or a folder
    // followed by "/" to start there without one. A name typed without extension gets
    // defaultSuffix (when not empty).
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& fileName,
                                 const QStringList& nameFilters, const QString& defaultSuffix) = 0;
    virtual bool askYesNo(QWidget* parent, const QString& question) = 0;
    virtual void showInformation(QWidget* parent, const QString& text) = 0;
};

// The program's own dialogs: Qt's file dialogs and message boxes with the application title.
class TQtUserDialogs : public TUserDialogs
{
public:
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& fileName, const QStringList& nameFilters) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& fileName,
                         const QStringList& nameFilters, const QString& defaultSuffix) override;
    bool askYesNo(QWidget* parent, const QString& question) override;
    void showInformation(QWidget* parent, const QString& text) override;
};
