#pragma once

#include <QPushButton>
#include <QString>

// A push button of a dialog with its object name and hint.
inline QPushButton* makeDialogButton(QWidget* parent, const char* objectName,
                                     const QString& caption, const QString& hint)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setToolTip(hint);
    return button;
}
