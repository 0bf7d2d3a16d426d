#include "components/Messages.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace
{

QString captionOr(const QString& caption)
{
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

void showError(QWidget* parent, const QString& text, const QString& caption)
{
    QMessageBox::critical(parent, captionOr(caption), text);
}
