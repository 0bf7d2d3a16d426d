#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QTextEdit;
class QToolButton;
class QTreeWidget;

// The e-mail window's controls with their names, captions and hints, laid out in the window:
// the tool bar, the mail tree with its date label, the message fields, the attachment and log
// lists with their buttons, and the status line at the foot. The window connects them.
struct TEMailControls {
    QToolButton* receive = nullptr;
    QToolButton* send = nullptr;
    QToolButton* mode = nullptr; // checkable: down is send mode
    QToolButton* forward = nullptr;
    QToolButton* reply = nullptr;
    QToolButton* addAll = nullptr;
    QToolButton* contacts = nullptr;
    QToolButton* add = nullptr;
    QToolButton* go = nullptr;
    QToolButton* help = nullptr;

    QTreeWidget* tree = nullptr;
    QLabel* date = nullptr;
    QComboBox* to = nullptr;
    QLineEdit* from = nullptr;
    QLineEdit* subject = nullptr;
    QTextEdit* message = nullptr;
    QListWidget* attachments = nullptr;
    QListWidget* log = nullptr;
    QLineEdit* zipFile = nullptr;
    QCheckBox* omitZip = nullptr;
    QToolButton* openMessage = nullptr;
    QToolButton* openAttachment = nullptr;
    QToolButton* logToggle = nullptr;
    QLabel* status = nullptr;

    // The mode button's caption and picture for send mode or receive mode.
    void showMode(bool send) const;
};

// Makes the controls inside `window` (which must have no layout yet).
TEMailControls buildEMailControls(QDialog* window);
