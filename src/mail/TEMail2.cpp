/*
 * Runs the non-modal e-mail window, which both sends and receives. In send mode the From, To,
 * subject, message and attachment boxes become outgoing messages for a send job. In receive mode
 * two header fetches fill the message tree, and picking an entry loads that message's text and
 * attachments. Server and file work runs off the interface thread and answers through
 * whenFinished. The tree and message generation counters let stale answers be dropped, and a busy
 * count pairs each beginWork with one endWork. The log list is read from the program folder on
 * show and written back on close.
 */
#include "mail/TEMail2.h"

#include "base/DataFileReader.h"
#include "base/TChildWindowHost.h"
#include "base/TGlobals.h"
#include "browse/TFileKinds.h"
#include "components/TColorRule.h"
#include "components/TUserDialogs.h"
#include "mail/EMailLog.h"
#include "mail/EMailRules.h"
#include "mail/EMailSendJob.h"
#include "mail/FutureFailure.h"
#include "mail/ReceivedAttachments.h"
#include "mail/Recipients.h"
#include "mail/TMailAddr1.h"
#include "mail/TMailService.h"
#include "mail/ZipArchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace
{

const QString kHelpPage = QStringLiteral("sending files over the internet.htm");
// This is stored as the global tip topic each time the window is shown by the program.
constexpr std::uint16_t kTipTopic = 69;
// How a received date shows in the date label.
const QString kDateFormat = QStringLiteral("yyyy/MM/dd HH:mm");
// Larger message files are not loaded into the message box.
constexpr qint64 kMessageFileLimit = 16 * 1024 * 1024;

// The picker of the desktop: Qt's file dialog with the filters, opened on one of them.
TEMail2::PickedFile pickWithDialog(QWidget* parent, const QString& title,
                                   const QStringList& filters, int filterIndex)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // An out-of-range index leaves the dialog on its default filter.
    if (filterIndex >= 0 && filterIndex < filters.size())
        dialog.selectNameFilter(filters.at(filterIndex));
    // A cancel or an empty selection gives an empty path, and every caller treats that as no pick.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The reported index is the chosen filter's position in `filters`, or -1 when it is not among
    // them.
    return {dialog.selectedFiles().constFirst(), int(filters.indexOf(dialog.selectedNameFilter()))};
}

// Calls `done` with the finished future on the interface thread, unless `context` went first.
template <typename T, typename Done>
void whenFinished(QObject* context, QFuture<T> future, Done done)
{
    // The watcher is parented to `context`, so it goes with it, and the connection's context drops
    // the callback once `context` is destroyed.
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done] {
        // deleteLater only schedules the deletion, so the watcher and its future are still valid
        // while `done` runs.
        watcher->deleteLater();
        done(watcher->future());
    });
    // The future is set only after the connection exists, so the finished signal cannot be missed.
    watcher->setFuture(future);
}

QStringList itemPaths(const QListWidget* list)
{
    // Each item keeps its full path in UserRole, while its text may be only a file name, as for
    // unpacked zips.
    QStringList paths;
    for (int i = 0; i < list->count(); ++i)
        paths.append(list->item(i)->data(Qt::UserRole).toString());
    return paths;
}

void addPathItem(QListWidget* list, const QString& path, const QString& shown)
{
    auto* item = new QListWidgetItem(shown, list);
    item->setData(Qt::UserRole, path);
}

} // namespace

TEMail2::TEMail2(TChildWindowHost& host, TMailLogon& logon, TUserDialogs& dialogs,
                 FilePicker pickFile, QWidget* parent, TMailSessionFactory signOn)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), mHost(host),
      mService(new TMailService(logon, this, this, std::move(signOn))), mDialogs(dialogs),
      mPickFile(pickFile ? std::move(pickFile) : FilePicker(pickWithDialog)),
      mFileKinds(std::make_unique<TFileKinds>())
{
    // The tables are built here, before OpenAttBtnClick or OpnMsgBtnClick ask for filters.
    mFileKinds->BuildFileKindTables();
    setObjectName(QStringLiteral("EMail2"));
    setWindowTitle(tr("Send and Receive EMail with Pictures"));
    setModal(false);
    mUi = buildEMailControls(this);
    mUi.openAttachment->setEnabled(false);
    connectControls();
    resize(760, 560);
}

TEMail2::~TEMail2() = default;

void TEMail2::connectControls()
{
    // Receive switches the boxes to receive mode without setSendMode's clearing, then reloads;
    // LoadMail clears the attachment list itself.
    connect(mUi.receive, &QToolButton::clicked, this, [this] {
        mUi.mode->setChecked(false);
        mUi.showMode(false);
        mUi.openAttachment->setEnabled(false);
        LoadMail();
    });
    connect(mUi.send, &QToolButton::clicked, this, &TEMail2::SendBtnClick);
    connect(mUi.mode, &QToolButton::clicked, this, &TEMail2::setSendMode);
    connect(mUi.forward, &QToolButton::clicked, this,
            [this] { ReplyOrForward(mUi.to->currentText()); });
    connect(mUi.reply, &QToolButton::clicked, this, [this] { ReplyOrForward(mUi.from->text()); });
    connect(mUi.addAll, &QToolButton::clicked, this, &TEMail2::AddAllBtnClick);
    connect(mUi.contacts, &QToolButton::clicked, this, [this] {
        if (mAddressBook)
            mAddressBook->showWith(QString(), QString());
    });
    connect(mUi.add, &QToolButton::clicked, this, &TEMail2::AddBtnClick);
    connect(mUi.go, &QToolButton::clicked, this, &TEMail2::GoBtnClick);
    connect(mUi.help, &QToolButton::clicked, this, [this] { mHost.showHelpPage(kHelpPage); });
    // While mLoading is set the tree is being rebuilt, and its selection changes must not load a
    // message.
    connect(mUi.tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (!mLoading)
            ShowSelectedMessage();
    });
    connect(mUi.attachments, &QListWidget::itemDoubleClicked, this, &TEMail2::openAttachment);
    connect(mUi.openMessage, &QToolButton::clicked, this, &TEMail2::OpnMsgBtnClick);
    connect(mUi.openAttachment, &QToolButton::clicked, this, &TEMail2::OpenAttBtnClick);
    connect(mUi.logToggle, &QToolButton::clicked, this, &TEMail2::EMLogBtnClick);
    // Installing the filter lets eventFilter catch Delete on the tree, attachment and log lists,
    // and a double-click on the Zip File box.
    for (QWidget* watched :
         {static_cast<QWidget*>(mUi.tree), static_cast<QWidget*>(mUi.attachments),
          static_cast<QWidget*>(mUi.log), static_cast<QWidget*>(mUi.zipFile)})
        watched->installEventFilter(this);
}

void TEMail2::applyColors()
{
    TColorRule(mHost.globals()).applyToTree(this);
}

// --- The To box, for the address book ---

QString TEMail2::toText() const
{
    return mUi.to->currentText();
}

void TEMail2::setToText(const QString& text)
{
    mUi.to->setEditText(text);
}

bool TEMail2::knowsAddress(const QString& address) const
{
    // This match is exact and case-sensitive, unlike Recipients::FindRecipient, so addresses
    // differing only in case are both kept.
    return mUi.to->findText(address, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

void TEMail2::addKnownAddress(const QString& address)
{
    // addItem can change the edit text (an item added to an empty box becomes current), so the
    // typed To text is put back afterwards.
    const QString text = mUi.to->currentText();
    mUi.to->addItem(address);
    mUi.to->setEditText(text);
}

QStringList TEMail2::attachmentPaths() const
{
    return itemPaths(mUi.attachments);
}

QStringList TEMail2::logLines() const
{
    QStringList lines;
    for (int i = 0; i < mUi.log->count(); ++i)
        lines.append(mUi.log->item(i)->text());
    return lines;
}

// --- Opening and closing ---

void TEMail2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows that come from the window system, such as restoring a minimized window, keep the
    // window's state; only a show by the program resets and reloads.
    if (event->spontaneous())
        return;
    TGlobals& globals = mHost.globals();
    applyColors();
    if (globals.EMailMode == QLatin1String("S"))
        mUi.mode->setChecked(true);
    else if (globals.EMailMode == QLatin1String("R"))
        mUi.mode->setChecked(false);
    // Any other EMailMode keeps the button's last state; either way, setSendMode brings the boxes
    // in line with the button.
    setSendMode(mUi.mode->isChecked());
    mCurrentMessage = -1;
    // mLoading is reset here because a load made stale by closing the window never clears it.
    mLoading = false;
    mShowLogNext = true;
    if (!globals.FromAddress.trimmed().isEmpty())
        mUi.from->setText(globals.FromAddress);
    for (const QString& address : globals.DefaultToAddresses) {
        if (!address.trimmed().isEmpty() && !knowsAddress(address))
            addKnownAddress(address);
    }
    // LoadMail only starts the fetches, so the log is read and AttachFilterIndex reset while they
    // run.
    LoadMail();
    GetEMailLog();
    AttachFilterIndex = 0;
    globals.TipTopic = kTipTopic;
    if (globals.ShowStartUpTips)
        mHost.showTips();
}

// Closing by the close box, Escape or close() all come here: a log that cannot be written keeps
// the window open.
void TEMail2::reject()
{
    // BuildEMailLog writes the log list to its file and reports a failure itself.
    if (!BuildEMailLog())
        return;
    // What was asked of the servers is dropped: the window no longer shows it.
    ++mTreeGeneration;
    ++mMessageGeneration;
    mService->signOff();
    QDialog::reject();
}

// --- Modes ---

void TEMail2::setSendMode(bool send)
{
    if (send) {
        mUi.showMode(true);
        mUi.openAttachment->setEnabled(true);
        PreparetoSend();
    } else {
        // Leaving send mode drops the attachments picked for sending; entering it clears every
        // send box through PreparetoSend.
        mUi.attachments->clear();
        mUi.showMode(false);
        mUi.openAttachment->setEnabled(false);
    }
}

void TEMail2::PreparetoSend()
{
    const QString from = mHost.globals().FromAddress;
    if (!from.trimmed().isEmpty())
        mUi.from->setText(from);
    mUi.subject->clear();
    mUi.message->clear();
    mUi.zipFile->clear();
    // The To box is emptied through its edit text, which leaves the known addresses listed.
    mUi.to->setEditText(QString());
    mUi.to->setFocus();
}

// --- Sending ---

void TEMail2::SendBtnClick()
{
    mUi.openAttachment->setEnabled(true);
    const QStringList attachments = attachmentPaths();
    QString zipPath;
    // A zip is made only when there are attachments and Omit Zip is unchecked.
    if (!attachments.isEmpty() && !mUi.omitZip->isChecked())
        zipPath = MakeZipFileName();
    const QList<TOutgoingMail> messages = EMailRules::outgoingMessages(
        mUi.from->text(), mUi.to->currentText(), mUi.subject->text(),
        mUi.message->toPlainText().split(QLatin1Char('\n')), attachments);
    // When there are no messages nothing is sent and no busy state is begun.
    if (messages.isEmpty())
        return;
    // A log line is written only for sends that have attachments.
    startSend(messages, zipPath, !attachments.isEmpty());
}

QString TEMail2::MakeZipFileName()
{
    // ZipPath is kept across sends: once it is picked, or derived from the first attachment, it is
    // reused. The only caller has attachments, so constFirst has an item.
    if (ZipPath.trimmed().isEmpty())
        ZipPath = ZipArchive::zipPathFor(attachmentPaths().constFirst());
    return ZipPath;
}

void TEMail2::startSend(const QList<TOutgoingMail>& messages, const QString& zipPath, bool writeLog)
{
    auto* job = new TEMailSendJob(*mService, messages, zipPath, this);
    connect(job, &TEMailSendJob::progress, this,
            [this](int number, int count, const QString& recipient) {
                mUi.status->setText(
                    tr("Sending %1 of %2 to %3").arg(number).arg(count).arg(recipient));
            });
    // The attachment list and To text are taken now, so the log lines describe what was sent even
    // if the boxes change before the job finishes.
    const QStringList attachments = attachmentPaths();
    const QString toText = mUi.to->currentText();
    connect(job, &TEMailSendJob::finished, this,
            [this, writeLog, attachments, toText](const TEMailSendJob::Result& result) {
                if (result.sent) {
                    if (writeLog) {
                        const QStringList lines = EMailLog::sendLines(
                            attachments, toText, [] { return QDateTime::currentDateTime(); },
                            QLocale::system());
                        mUi.log->addItems(lines);
                    }
                    endWork(tr("Sent."));
                    return;
                }
                endWork(tr("Not sent."));
                // With no failed recipient, the failure is reported as the zip's.
                QString text = result.failedRecipient.isEmpty()
                                   ? tr("The zip file could not be made: %1").arg(result.reason)
                                   : tr("The message to %1 was not sent: %2")
                                         .arg(result.failedRecipient, result.reason);
                // The unsent recipients are listed when more than one was unsent or when the zip
                // failed.
                if (result.unsent.size() > 1 || result.failedRecipient.isEmpty())
                    text += QLatin1Char('\n') +
                            tr("Not sent to: %1").arg(result.unsent.join(QLatin1String("; ")));
                QMessageBox::warning(this, mHost.globals().ProgramTitle, text);
            });
    // The busy state is begun before start, so the job's finished answer always has a beginWork to
    // end.
    beginWork(tr("Sending..."));
    job->start();
}

void TEMail2::ReplyOrForward(const QString& recipient)
{
    // Reply and Forward need a sign-on and loaded messages. Reply sends to the From box and
    // Forward to the To text.
    if (!mService->isSignedOn() || mMessages.isEmpty())
        return;
    TOutgoingMail mail;
    mail.fromAddress = mUi.from->text();
    mail.recipientAddress = recipient;
    mail.recipientDisplayName = recipient;
    mail.subject = mUi.subject->text();
    // Only the first line of the message box goes as the note; no attachment, zip or log line goes
    // with it.
    mail.noteText = mUi.message->toPlainText().section(QLatin1Char('\n'), 0, 0);
    startSend({mail}, QString(), false);
}

void TEMail2::ZipFileDoubleClick()
{
    const PickedFile picked = mPickFile(
        this, tr("Zip File"), {tr("Zip Files (*.Zip *.zip *.ZIP)"), tr("All Files (*)")}, 0);
    if (picked.path.isEmpty())
        return;
    // The picked path goes through pickedZipPath, and ZipPath takes the result so the next send
    // uses it instead of deriving one.
    mUi.zipFile->setText(EMailRules::pickedZipPath(picked.path));
    ZipPath = mUi.zipFile->text();
}

// --- Attachments, message text and links ---

void TEMail2::OpenAttBtnClick()
{
    const QStringList filters = TFileKinds::toQtDialogFilters(mFileKinds->openDialogFilter());
    const PickedFile picked =
        mPickFile(this, tr("Find Files and Add to Attachment List"), filters, AttachFilterIndex);
    if (picked.path.isEmpty())
        return;
    // The absolute path is both shown and kept in the item, so sending and opening use it
    // unchanged.
    const QString path = QFileInfo(picked.path).absoluteFilePath();
    addPathItem(mUi.attachments, path, path);
    // The chosen filter is remembered for the next pick, and showEvent resets it to the first.
    AttachFilterIndex = picked.filterIndex;
}

void TEMail2::OpnMsgBtnClick()
{
    const QString mask = mFileKinds->filterMask(FilterRow::Text);
    // The caption and the trimmed mask are joined by "|" into one filter string, which
    // toQtDialogFilters turns into Qt's filters.
    const QStringList filters = TFileKinds::toQtDialogFilters(
        mFileKinds->filterCaption(FilterRow::Text) + QLatin1Char('|') + mask.trimmed());
    const PickedFile picked = mPickFile(this, tr("Find Text File to Send as Message"), filters, 0);
    if (picked.path.isEmpty())
        return;
    // Bumping the message generation makes this text stale once another read or message display
    // starts. A read error is still reported either way.
    const quint64 generation = ++mMessageGeneration;
    whenFinished(this, QtConcurrent::run([path = picked.path]() -> QString {
                     QFile file(path);
                     if (!file.open(QIODevice::ReadOnly))
                         throw TMailError(file.errorString());
                     // A file over the limit is refused before readAll; errors thrown here reach
                     // the callback through FutureFailure::result.
                     if (file.size() > kMessageFileLimit)
                         throw TMailError(QObject::tr("The file is too large for a message."));
                     return decodeDataText(file.readAll());
                 }),
                 [this, generation, path = picked.path](QFuture<QString> future) {
                     QString error;
                     const std::optional<QString> text = FutureFailure::result(future, &error);
                     if (text) {
                         if (generation == mMessageGeneration)
                             mUi.message->setPlainText(*text);
                         return;
                     }
                     QMessageBox::warning(this, mHost.globals().ProgramTitle,
                                          tr("%1 could not be read: %2").arg(path, error));
                 });
}

void TEMail2::GoBtnClick()
{
    // The selected message text is trimmed and handed to the host to open; an empty selection does
    // nothing.
    const QString selected = mUi.message->textCursor().selectedText().trimmed();
    if (!selected.isEmpty())
        mHost.openFile(selected);
}

void TEMail2::openAttachment(QListWidgetItem* item)
{
    if (!item)
        return;
    // The tooltip shows the item's text, which for unpacked zips is only the name, while the full
    // path is what gets opened.
    mUi.attachments->setToolTip(item->text());
    mHost.openFile(item->data(Qt::UserRole).toString());
}

void TEMail2::deleteAttachment()
{
    QListWidgetItem* item = mUi.attachments->currentItem();
    // Delete acts only on a current item that is also selected, and only after a yes.
    if (!item || !item->isSelected())
        return;
    if (mDialogs.askYesNo(this, tr("Do You want to Delete the Attachment - %1?").arg(item->text())))
        delete mUi.attachments->takeItem(mUi.attachments->row(item));
}

// --- Addresses ---

void TEMail2::AddAllBtnClick()
{
    // Each known address not yet in the To text is appended after a ";". FindRecipient reads the
    // text as it grows, so a repeated item is added once and an empty item (FindRecipient gives 0)
    // never. Example: To "a@x" with items a@x and b@y becomes "a@x;b@y".
    for (int i = 0; i < mUi.to->count(); ++i) {
        const QString address = mUi.to->itemText(i);
        if (Recipients::FindRecipient(mUi.to->currentText(), address) == -1)
            mUi.to->setEditText(Recipients::appended(mUi.to->currentText(), address));
    }
}

void TEMail2::AddBtnClick()
{
    // Adding to the address book needs loaded messages, a From address and an address book.
    if (mMessages.isEmpty() || mUi.from->text().trimmed().isEmpty() || !mAddressBook)
        return;
    const QString name = mCurrentMessage >= 0 && mCurrentMessage < mMessages.size()
                             ? mMessages.at(mCurrentMessage).origDisplayName
                             : QString();
    mAddressBook->showWith(name, mUi.from->text());
}

// --- Receiving ---

void TEMail2::LoadMail()
{
    mUi.attachments->clear();
    mUi.tree->clear();
    mMessages.clear();
    // mLoading stays set until fillTree, so the selection changes made while rebuilding load
    // nothing.
    mLoading = true;
    // The top items are made in this order because fillTree and forgetMessage find InBox at 0,
    // UnRead at 1 and Sent Messages at 2.
    for (const QString& top : {EMailRules::kInBox, EMailRules::kUnRead, EMailRules::kSentMessages})
        new QTreeWidgetItem(mUi.tree, {top});
    // The generation marks this load; a later load, or closing the window, makes both of its
    // answers stale.
    const quint64 generation = ++mTreeGeneration;
    beginWork(tr("Receiving EMail..."));
    whenFinished(
        this, mService->fetch(true), [this, generation](QFuture<QList<TMailHeader>> unreadFuture) {
            // A stale answer only ends its busy state, so the newer work keeps the status line.
            if (generation != mTreeGeneration)
                return endWork();
            QString error;
            const std::optional<QList<TMailHeader>> unread =
                FutureFailure::result(unreadFuture, &error);
            // With no unread list the full fetch is not started, and the tree keeps only its top
            // items.
            if (!unread) {
                fillTree({}, {});
                return endWork(tr("No mail received: %1").arg(error));
            }
            // The full list is fetched only after the unread one arrives. One beginWork covers
            // both fetches, and each path ends it exactly once.
            whenFinished(this, mService->fetch(false),
                         [this, generation, unread](QFuture<QList<TMailHeader>> allFuture) {
                             if (generation != mTreeGeneration)
                                 return endWork();
                             QString allError;
                             const std::optional<QList<TMailHeader>> all =
                                 FutureFailure::result(allFuture, &allError);
                             // When the full fetch fails, the unread entries are still shown and
                             // InBox is empty.
                             fillTree(*unread, all.value_or(QList<TMailHeader>()));
                             endWork(all ? tr("%n message(s).", nullptr, int(all->size()))
                                         : tr("No mail received: %1").arg(allError));
                         });
        });
}

void TEMail2::fillTree(const QList<TMailHeader>& unread, const QList<TMailHeader>& all)
{
    // InBox children are added in the order of `all`, which also becomes mMessages, so each InBox
    // entry and its message stand at matching positions.
    QTreeWidgetItem* inBox = mUi.tree->topLevelItem(0);
    QTreeWidgetItem* unreadTop = mUi.tree->topLevelItem(1);
    const auto addEntry = [](QTreeWidgetItem* parent, const TMailHeader& header) {
        auto* entry = new QTreeWidgetItem(parent, {EMailRules::treeEntryText(header)});
        entry->setData(0, Qt::UserRole, header.serverId);
    };
    for (const TMailHeader& header : unread)
        addEntry(unreadTop, header);
    for (const TMailHeader& header : all)
        addEntry(inBox, header);
    mMessages = all;
    // The last message listed is the current one, as after walking through the fetch.
    mCurrentMessage = int(all.size()) - 1;
    inBox->setExpanded(true);
    // The current item is moved to Sent Messages while mLoading is still set, so that move loads
    // nothing. GetMessage then shows the last message, and does nothing when the list is empty and
    // the index is -1.
    mUi.tree->setCurrentItem(mUi.tree->topLevelItem(2));
    mLoading = false;
    GetMessage();
    activateWindow();
}

void TEMail2::ShowSelectedMessage()
{
    QTreeWidgetItem* item = mUi.tree->currentItem();
    if (!item)
        return;
    // The absolute position of the entry, counted over every entry shown.
    int position = 0;
    for (QTreeWidgetItemIterator it(mUi.tree); *it && *it != item; ++it)
        ++position;
    // Position 0 is the InBox top item, which stands for no message.
    if (position < 1)
        return;
    // A negative answer keeps the last current message, which GetMessage then loads again.
    const int message = EMailRules::messageAtTreePosition(position, int(mMessages.size()));
    if (message >= 0)
        mCurrentMessage = message;
    GetMessage();
}

void TEMail2::GetMessage()
{
    if (mCurrentMessage < 0 || mCurrentMessage >= mMessages.size())
        return;
    // The header is copied, since mMessages can change before the content arrives.
    const TMailHeader header = mMessages.at(mCurrentMessage);
    mUi.date->show();
    mUi.to->setEditText(header.recipientAddress);
    mUi.from->setText(header.origAddress);
    mUi.subject->setText(header.subject);
    mUi.message->clear();
    // The C locale keeps the date format the same whatever the system locale.
    const QString date = QLocale::c().toString(header.dateReceived, kDateFormat);
    mUi.date->setText(date);
    mUi.zipFile->clear();
    mUi.attachments->clear();
    const quint64 generation = ++mMessageGeneration;
    beginWork(tr("Reading the message..."));
    // Attachments are saved under the temporary folder. When some arrive, showAttachments gets the
    // same generation and ends the busy state in place of this callback.
    whenFinished(this, mService->content(header, QDir::tempPath()),
                 [this, generation, date](QFuture<TMailContent> future) {
                     if (generation != mMessageGeneration)
                         return endWork();
                     QString error;
                     const std::optional<TMailContent> content =
                         FutureFailure::result(future, &error);
                     if (!content)
                         return endWork(tr("The message could not be read: %1").arg(error));
                     mUi.message->setPlainText(content->noteText);
                     if (content->attachmentPaths.isEmpty())
                         return endWork();
                     mUi.date->setText(date + tr(" - Attachments - "));
                     mUi.zipFile->setText(content->attachmentPaths.constFirst());
                     showAttachments(content->attachmentPaths, generation);
                 });
}

void TEMail2::showAttachments(const QStringList& saved, quint64 generation)
{
    // The caller passes at least one saved path. Zip contents are listed by name only, and other
    // attachments by full path.
    const bool unpacked = EMailRules::isZipFile(saved.constFirst());
    whenFinished(this, QtConcurrent::run([saved] { return prepareReceivedAttachments(saved); }),
                 [this, generation, unpacked](QFuture<TShownAttachments> future) {
                     if (generation != mMessageGeneration)
                         return endWork();
                     const TShownAttachments shown = future.result();
                     for (const QString& path : shown.paths)
                         addPathItem(mUi.attachments, path,
                                     unpacked ? QFileInfo(path).fileName() : path);
                     // An empty error ends with an empty status, which clears the line only when
                     // no other work is under way.
                     endWork(shown.error);
                 });
}

void TEMail2::deleteMessage()
{
    // Each entry under InBox or UnRead stands for the message it names.
    QTreeWidgetItem* item = mUi.tree->currentItem();
    // Top items have no parent and stand for no message, so Delete on them does nothing.
    if (!item || !item->parent())
        return;
    const QString serverId = item->data(0, Qt::UserRole).toString();
    const auto found =
        std::find_if(mMessages.cbegin(), mMessages.cend(), [&serverId](const TMailHeader& header) {
            return header.serverId == serverId;
        });
    if (found == mMessages.cend())
        return;
    const TMailHeader header = *found;
    if (!mDialogs.askYesNo(this, tr("Do You want to Delete the Message - %1%2?")
                                     .arg(header.origAddress, header.subject)))
        return;
    beginWork(tr("Deleting the message..."));
    // The tree generation is read, not bumped, so deleting makes no other answer stale; if a
    // reload finished meanwhile, its new entries are left alone.
    const quint64 generation = mTreeGeneration;
    whenFinished(this, mService->remove(header),
                 [this, generation, serverId](QFuture<void> future) {
                     const QString error = FutureFailure::of(future);
                     if (!error.isEmpty()) {
                         // The busy state ends before the warning, so the normal cursor is back
                         // while the box is open.
                         endWork();
                         QMessageBox::warning(this, mHost.globals().ProgramTitle,
                                              tr("The message was not deleted: %1").arg(error));
                         return;
                     }
                     if (generation == mTreeGeneration)
                         forgetMessage(serverId);
                     endWork(tr("Deleted."));
                 });
}

void TEMail2::forgetMessage(const QString& serverId)
{
    // Its entries go, under InBox and under UnRead, so that the InBox entries keep standing at
    // the positions of their messages.
    for (int top = 0; top < 2; ++top) {
        QTreeWidgetItem* parent = mUi.tree->topLevelItem(top);
        // Children are walked from the end, so taking one does not shift the ones still to be
        // checked.
        for (int i = parent->childCount() - 1; i >= 0; --i) {
            if (parent->child(i)->data(0, Qt::UserRole).toString() == serverId)
                delete parent->takeChild(i);
        }
    }
    mMessages.removeIf(
        [&serverId](const TMailHeader& header) { return header.serverId == serverId; });
    // The current index is clamped to the last message, and becomes -1 when none are left.
    if (mCurrentMessage >= mMessages.size())
        mCurrentMessage = int(mMessages.size()) - 1;
}

// --- The log ---

void TEMail2::EMLogBtnClick()
{
    // The log and the attachment list share one place. Each show sets mShowLogNext, so the first
    // click after it shows the log.
    mUi.log->setVisible(mShowLogNext);
    mUi.attachments->setVisible(!mShowLogNext);
    mShowLogNext = !mShowLogNext;
}

void TEMail2::GetEMailLog()
{
    // The list is cleared first, so a read failure leaves it empty.
    mUi.log->clear();
    DataFileError error;
    const QString path = mHost.globals().ProgramFolder + QLatin1Char('/') + EMailLog::kFileName;
    const std::optional<QStringList> lines = EMailLog::read(path, &error);
    if (!lines) {
        QMessageBox::critical(this, mHost.globals().ProgramTitle,
                              tr("%1 could not be read: %2").arg(path, error.reason));
        return;
    }
    mUi.log->addItems(*lines);
}

bool TEMail2::BuildEMailLog()
{
    const QString path = mHost.globals().ProgramFolder + QLatin1Char('/') + EMailLog::kFileName;
    QString error;
    // Every line now in the log list is written, so deleted lines leave the file too. A false
    // result keeps the window open in reject.
    if (EMailLog::write(path, logLines(), &error))
        return true;
    QMessageBox::critical(this, mHost.globals().ProgramTitle,
                          tr("%1 could not be written: %2").arg(path, error));
    return false;
}

void TEMail2::deleteLogLine()
{
    QListWidgetItem* item = mUi.log->currentItem();
    if (!item || !item->isSelected())
        return;
    if (mDialogs.askYesNo(this, tr("Do You want to Delete the EMail Log - %1?").arg(item->text())))
        delete mUi.log->takeItem(mUi.log->row(item));
}

// --- Work under way ---

void TEMail2::beginWork(const QString& status)
{
    // Only the first of overlapping works sets the busy cursor.
    if (mBusyCount++ == 0)
        setCursor(Qt::BusyCursor);
    mUi.status->setText(status);
}

void TEMail2::endWork(const QString& status)
{
    // The count never drops below zero, and the cursor is unset when the last work ends.
    if (mBusyCount > 0 && --mBusyCount == 0)
        unsetCursor();
    // An empty status clears the line only when nothing else runs. Example: with two works busy, a
    // stale one ending with "" leaves the count at 1 and the other's status stays.
    if (!status.isEmpty() || mBusyCount == 0)
        mUi.status->setText(status);
    // workEnded is emitted on every end, stale or not.
    emit workEnded();
}

bool TEMail2::eventFilter(QObject* watched, QEvent* event)
{
    // Double-clicking the Zip File box opens the zip picker, and the event is consumed.
    if (event->type() == QEvent::MouseButtonDblClick && watched == mUi.zipFile) {
        ZipFileDoubleClick();
        return true;
    }
    // On each watched list, Delete removes the current entry after asking; every other event goes
    // on to QDialog.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (watched == mUi.attachments) {
            deleteAttachment();
            return true;
        }
        if (watched == mUi.log) {
            deleteLogLine();
            return true;
        }
        if (watched == mUi.tree) {
            deleteMessage();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
