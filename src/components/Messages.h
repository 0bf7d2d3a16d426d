#pragma once

#include <QString>

class QWidget;

// Message boxes of the program. Unless told otherwise they carry the application title
// ("Vantorell Virar Izezar") as their caption.
void showInformation(QWidget* parent, const QString& text, const QString& caption = QString());
// An error: the failing operation was abandoned.
void showError(QWidget* parent, const QString& text, const QString& caption = QString());
bool askYesNo(QWidget* parent, const QString& question, const QString& caption = QString());
