/*
 * Thin wrappers around Qt's standard message boxes. They fill in the application's display name
 * when no caption is given, and turn the box's answer into a bool or a TAnswer.
 */
#include "components/Messages.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace
{

QString captionOr(const QString& caption)
{
    // An empty caption, the default for every function below, means the application's display
    // name.
    return caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption;
}

} // namespace

void showInformation(QWidget* parent, const QString& text, const QString& caption)
{
    QMessageBox::information(parent, captionOr(caption), text);
}

bool askYesNo(QWidget* parent, const QString& question, const QString& caption)
{
    return QMessageBox::question(parent, captionOr(caption), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

TAnswer askYesNoCancel(QWidget* parent, const QString& question, const QString& caption)
{
    switch (QMessageBox::question(parent, captionOr(caption), question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return TAnswer::Yes;
    case QMessageBox::No:
        return TAnswer::No;
    // Cancel and every other result, such as closing the box, map to Cancel.
    default:
        return TAnswer::Cancel;
    }
}

void showError(QWidget* parent, const QString& text, const QString& caption)
{
    QMessageBox::critical(parent, captionOr(caption), text);
}
