/*
 * Implements the dialog interface with modal QFileDialog instances run through exec(), and hands
 * questions and notices to the program's shared message functions.
 */
#include "components/TUserDialogs.h"

#include "components/Messages.h"

#include <QFileDialog>
#include <QFileInfo>

QString TQtUserDialogs::openFileName(QWidget* parent, const QString& title, const QString& folder,
                                     const QString& fileName, const QStringList& nameFilters)
{
    QFileDialog dialog(parent, title, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFilters);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    // A dialog that is cancelled, or accepted without a selection, yields an empty string, which
    // is the interface's Cancel value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString TQtUserDialogs::saveFileName(QWidget* parent, const QString& title, const QString& fileName,
                                     const QStringList& nameFilters, const QString& defaultSuffix)
{
    // The dialog opens in the folder of the proposed path. For "/out/" that folder is "/out", and
    // fileName() is empty, so nothing is preselected.
    const QFileInfo proposed(fileName);
    QFileDialog dialog(parent, title, proposed.absolutePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters);
    dialog.setDefaultSuffix(defaultSuffix);
    // A folder alone ("<folder>/") proposes no name.
    if (!proposed.fileName().isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool TQtUserDialogs::askYesNo(QWidget* parent, const QString& question)
{
    // The scope operator calls the free function from Messages.h, not this member, which would
    // call itself forever.
    return ::askYesNo(parent, question);
}

void TQtUserDialogs::showInformation(QWidget* parent, const QString& text)
{
    ::showInformation(parent, text);
}
