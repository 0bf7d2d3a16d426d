#pragma once

#include <QString>

class QWidget;

// Message boxes of the program. Unless told otherwise they carry the application title
// ("Vantorell Virar Izezar") as their caption.
void showInformation(QWidget* parent, const QString& text, const QString& caption = QString());
// An error: the failing operation was abandoned.
void showError(QWidget* parent, const QString& text, const QString& caption = QString());
bool askYesNo(QWidget* parent, const QString& question, const QString& caption = QString());

enum class TAnswer { Yes, No, Cancel };
// Yes, No and Cancel; closing the box (Escape, the window frame) counts as Cancel.
TAnswer askYesNoCancel(QWidget* parent, const QString& question,
                       const QString& caption = QString());
