#pragma once

#include "mail/EMailControls.h"
#include "mail/MailMessages.h"
#include "mail/TMailService.h"
#include "mail/TRecipientBox.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TChildWindowHost;
class TFileKinds;
class TMailAddr1;
class TMailLogon;
class TUserDialogs;

// "Send and Receive EMail with Pictures": one window that reads the user's mail and sends
// pictures and other files, zipped into one file unless asked otherwise. Made once, hidden;
// shown not modal and on top of the other windows, in send or receive mode by EMailMode. The
// mail servers are reached through the mail service, whose work runs off the interface thread:
// the window stays usable while mail is fetched or sent, and a line at its foot tells how the
// work goes. A send that fails is reported, naming the recipient and the reason; success is
// silent. Interface thread only.
class TEMail2 : public QDialog, public TRecipientBox
{
    Q_OBJECT

public:
    // Asks for a file to attach with the filters given, starting at the filter numbered
    // `filterIndex`; returns the file (empty on Cancel) and the filter chosen.
    struct PickedFile {
        QString path;
        int filterIndex = 0;
    };
    using FilePicker = std::function<PickedFile(QWidget* parent, const QString& title,
                                                const QStringList& filters, int filterIndex)>;

    // The window's mail service signs on through `logon`, which must outlive the window, and
    // opens its sessions with `signOn`. pickFile: empty for the desktop's file dialog.
    TEMail2(TChildWindowHost& host, TMailLogon& logon, TUserDialogs& dialogs,
            FilePicker pickFile = {}, QWidget* parent = nullptr,
            TMailSessionFactory signOn = signOnMailSession);
    ~TEMail2() override;

    // The address book the Contacts and Add buttons show.
    void setAddressBook(TMailAddr1* addressBook) { mAddressBook = addressBook; }

    // TRecipientBox
    QString toText() const override;
    void setToText(const QString& text) override;
    bool knowsAddress(const QString& address) const override;
    void addKnownAddress(const QString& address) override;

    // What the window holds, for those who watch it work.
    QStringList attachmentPaths() const;
    QStringList logLines() const;
    const QList<TMailHeader>& messages() const { return mMessages; }
    bool isBusy() const { return mBusyCount > 0; }

public slots:
    void reject() override;

signals:
    // Mail work of the window ended (a fetch, a message shown, a send, a delete).
    void workEnded();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void applyColors();

    void setSendMode(bool send);
    void PreparetoSend();
    void SendBtnClick();
    void startSend(const QList<TOutgoingMail>& messages, const QString& zipPath, bool writeLog);
    void ReplyOrForward(const QString& recipient);
    QString MakeZipFileName();
    void ZipFileDoubleClick();
    void OpenAttBtnClick();
    void OpnMsgBtnClick();
    void GoBtnClick();
    void AddAllBtnClick();
    void AddBtnClick();
    void EMLogBtnClick();
    void openAttachment(QListWidgetItem* item);
    void deleteAttachment();
    void deleteLogLine();
    void deleteMessage();
    void forgetMessage(const QString& serverId);

    void LoadMail();
    void fillTree(const QList<TMailHeader>& unread, const QList<TMailHeader>& all);
    void ShowSelectedMessage();
    void GetMessage();
    void showAttachments(const QStringList& saved, quint64 generation);
    void GetEMailLog();
    bool BuildEMailLog();

    void beginWork(const QString& status);
    void endWork(const QString& status = QString());

    TChildWindowHost& mHost;
    TMailService* mService = nullptr;
    TUserDialogs& mDialogs;
    FilePicker mPickFile;
    std::unique_ptr<TFileKinds> mFileKinds;
    TMailAddr1* mAddressBook = nullptr;

    QString ZipPath;
    int AttachFilterIndex = 0;
    int mCurrentMessage = -1;
    bool mLoading = false;
    bool mShowLogNext = true;
    QList<TMailHeader> mMessages;
    // Counts what was asked of the servers, so that a late answer to an older question is
    // dropped.
    quint64 mTreeGeneration = 0;
    quint64 mMessageGeneration = 0;
    int mBusyCount = 0;

    TEMailControls mUi;
};
