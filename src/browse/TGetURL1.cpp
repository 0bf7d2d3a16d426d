/*
 * Runs a non-modal window where an internet address is typed, or picked from a list of earlier
 * addresses, and then handed to the open callback. Each non-spontaneous show reloads the list from
 * the file at pictListPath() of the program folder and sets FetchWindowOpen. reject() writes a
 * non-empty list back and clears the flag, so the two bracket each showing. Signals tie the list
 * to the entry field: clicking an entry, or keying through the list, copies it into the field. OK
 * or a double click then sends the trimmed field text on. An event filter on both controls takes
 * over the Delete, Copy and Paste keys.
 */
#include "browse/TGetURL1.h"

#include "browse/PictListFile.h"
#include "components/Messages.h"
#include "components/TColorRule.h"
#include "components/TShader.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace
{

// The Help button passes this file name unchanged to the showHelpPage callback.
const QLatin1String kHelpPage("viewing pictures and multimedia on the internet.htm");

} // namespace

// Either callback may be empty, and each use checks it before calling. The list is not read here
// but at every show.
TGetURL1::TGetURL1(TGlobals& globals, AddressFunction openFile, AddressFunction showHelpPage,
                   QWidget* parent)
    : QDialog(parent), mGlobals(globals), mOpenFile(std::move(openFile)),
      mShowHelpPage(std::move(showHelpPage))
{
    setObjectName(QStringLiteral("GetURL1"));
    setWindowTitle(tr("Get Pictures and Multimedia Files on the Internet"));
    // Opening an address does not close the window, so it stays usable beside the windows it
    // opens.
    setModal(false);
    buildControls();
    resize(520, 320);
}

void TGetURL1::buildControls()
{
    // Every control is a child of this panel, and the panel fills the dialog through the outer
    // layout. Qt parent ownership deletes them all with the dialog.
    mPanel = new TShader(this);
    mPanel->setObjectName(QStringLiteral("Shader1"));

    mHeading =
        new QLabel(tr("File to Display on the Internet - Double Click on List to Select"), mPanel);
    mHeading->setObjectName(QStringLiteral("Label1"));
    mHeading->setAlignment(Qt::AlignCenter);
    mHeading->setMargin(4);
    TColorRule::setKind(mHeading, TColorRule::Kind::Heading);

    mText1 = new QLineEdit(mPanel);
    mText1->setObjectName(QStringLiteral("Text1"));
    mText1->setToolTip(tr("Enter the File URL to find on the Internet"));
    mText1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sees the field's key presses before the field handles them.
    mText1->installEventFilter(this);

    // The shortcuts are shown in the menu; the keys themselves reach copyEntry() and pasteEntry()
    // through the event filter, since the field takes Ctrl+C and Ctrl+V before any shortcut.
    mPopup = new QMenu(this);
    mPopup->setObjectName(QStringLiteral("PopupMenu1"));
    mCopyAction = mPopup->addAction(tr("&Copy"), this, &TGetURL1::copyEntry);
    mCopyAction->setObjectName(QStringLiteral("Copy1"));
    mCopyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mCopyAction->setShortcutContext(Qt::WidgetShortcut);
    mPasteAction = mPopup->addAction(tr("&Paste"), this, &TGetURL1::pasteEntry);
    mPasteAction->setObjectName(QStringLiteral("Paste1"));
    mPasteAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    mPasteAction->setShortcutContext(Qt::WidgetShortcut);
    // The request position is in field coordinates, so it is mapped to the screen before the menu
    // pops up there.
    connect(mText1, &QLineEdit::customContextMenuRequested, this,
            [this](const QPoint& pos) { mPopup->popup(mText1->mapToGlobal(pos)); });

    mListBox1 = new QListWidget(mPanel);
    mListBox1->setObjectName(QStringLiteral("ListBox1"));
    mListBox1->setToolTip(tr("Successful URLs"));
    mListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    mListBox1->installEventFilter(this);
    // A click, or moving through the list with the keys, puts the entry into the field.
    const auto takeEntry = [this](QListWidgetItem* item) {
        if (item)
            mText1->setText(item->text());
    };
    connect(mListBox1, &QListWidget::itemClicked, this, takeEntry);
    // Filling or clearing the list in loadList also moves the current item. The focus check keeps
    // those programmatic changes from overwriting what the user typed.
    connect(mListBox1, &QListWidget::currentItemChanged, this,
            [this, takeEntry](QListWidgetItem* item) {
                if (mListBox1->hasFocus())
                    takeEntry(item);
            });
    // The click that starts a double click has already put the entry into the field through
    // itemClicked, so openEnteredAddress reads it from there.
    connect(mListBox1, &QListWidget::itemDoubleClicked, this, &TGetURL1::openEnteredAddress);

    mOkButton = new QPushButton(tr("OK"), mPanel);
    mOkButton->setObjectName(QStringLiteral("OKBtn"));
    mOkButton->setToolTip(
        tr("Display the Selected Picture or Play Multimedia Files on the Internet"));
    // As the default button, OK is pressed by Enter in the field.
    mOkButton->setDefault(true);
    connect(mOkButton, &QPushButton::clicked, this, &TGetURL1::openEnteredAddress);

    mCancelButton = new QPushButton(tr("Cancel"), mPanel);
    mCancelButton->setObjectName(QStringLiteral("CancelBtn"));
    mCancelButton->setToolTip(tr("Cancel Displaying Files on the Internet"));
    // Without this, focusing Cancel or Help would make that button take Enter instead of OK.
    mCancelButton->setAutoDefault(false);
    // close() ends in reject(), which saves the list and clears the flag.
    connect(mCancelButton, &QPushButton::clicked, this, &TGetURL1::close);

    mHelpButton = new QPushButton(tr("Help"), mPanel);
    mHelpButton->setObjectName(QStringLiteral("HelpBtn"));
    mHelpButton->setToolTip(
        tr("Help with Displaying Pictures and Playing Multimedia on the Internet"));
    mHelpButton->setAutoDefault(false);
    connect(mHelpButton, &QPushButton::clicked, this, [this] {
        if (mShowHelpPage)
            mShowHelpPage(kHelpPage);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {mOkButton, mCancelButton, mHelpButton})
        buttons->addWidget(button);

    auto* panelLayout = new QVBoxLayout(mPanel);
    panelLayout->setContentsMargins(10, 10, 10, 10);
    panelLayout->setSpacing(6);
    panelLayout->addWidget(mHeading);
    panelLayout->addWidget(mText1);
    // The stretch factor of 1 gives the list all the spare height.
    panelLayout->addWidget(mListBox1, 1);
    panelLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mPanel);
}

bool TGetURL1::ContainsUrl(const QString& url) const
{
    // The comparison uses a fresh snapshot of the list texts.
    return listContainsUrl(urls(), url);
}

void TGetURL1::appendUrl(const QString& url)
{
    // Appends even when the entry is already present; ContainsUrl is the check for that.
    mListBox1->addItem(url);
}

QStringList TGetURL1::urls() const
{
    QStringList entries;
    entries.reserve(mListBox1->count());
    for (int row = 0; row < mListBox1->count(); ++row)
        entries << mListBox1->item(row)->text();
    return entries;
}

QString TGetURL1::enteredAddress() const
{
    return mText1->text();
}

void TGetURL1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Minimising and restoring is no new showing of the window.
    if (event->spontaneous())
        return;
    // loadList also records mListPath, which saveList needs. Until a first show, the path is empty
    // and nothing is ever written.
    loadList();
    mGlobals.FetchWindowOpen = true;
    TColorRule(mGlobals).applyToTree(this);
}

bool TGetURL1::event(QEvent* event)
{
    // Each activation puts the window's top at 150 px and keeps its x position.
    if (event->type() == QEvent::WindowActivate)
        moveTop(kActivatedTop);
    return QDialog::event(event);
}

void TGetURL1::reject()
{
    // A reject while already hidden saves nothing and leaves the flag alone.
    if (isVisible()) {
        saveList();
        mGlobals.FetchWindowOpen = false;
    }
    QDialog::reject();
}

bool TGetURL1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare Delete removes an entry. Consuming the key keeps the list from acting on it.
        if (watched == mListBox1 && key->key() == Qt::Key_Delete &&
            key->modifiers() == Qt::NoModifier) {
            removeSelectedEntry();
            return true;
        }
        // matches() checks the platform's standard copy binding rather than Ctrl+C alone.
        // Returning true stops the field's own copy.
        if (watched == mText1 && key->matches(QKeySequence::Copy)) {
            copyEntry();
            return true;
        }
        if (watched == mText1 && key->matches(QKeySequence::Paste)) {
            pasteEntry();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TGetURL1::loadList()
{
    // The path is worked out again at every show, so a changed ProgramFolder takes effect on the
    // next show.
    mListPath = pictListPath(mGlobals.ProgramFolder);
    mListBox1->clear();
    mListBox1->addItems(readPictList(mListPath));
}

void TGetURL1::saveList()
{
    // An empty list is never written: the entries deleted in this session come back next time.
    if (mListBox1->count() == 0 || mListPath.isEmpty())
        return;
    QString error;
    // When writing fails, the message shows the path with native separators and the error text.
    // The in-memory list stays as it is.
    if (!writePictList(mListPath, urls(), &error)) {
        showInformation(this, tr("The list of successful addresses could not be saved to "
                                 "%1.\n\n%2")
                                  .arg(QDir::toNativeSeparators(mListPath), error));
    }
}

void TGetURL1::openEnteredAddress()
{
    // Surrounding spaces are dropped: "  a.jpg  " becomes "a.jpg", and an all-blank field does
    // nothing.
    const QString address = mText1->text().trimmed();
    if (address.isEmpty())
        return;
    // The window moves down to 400 px first. The flags are set before the callback runs, so they
    // are already in place while it works.
    moveTop(kOpenedTop);
    mGlobals.FetchingPicture = true;
    mGlobals.CurrentFile = address;
    if (mOpenFile)
        mOpenFile(address);
}

void TGetURL1::removeSelectedEntry()
{
    // Single selection mode means at most one item is selected.
    const QList<QListWidgetItem*> selected = mListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    // The entry that becomes current after the removal is not put into the field.
    const QSignalBlocker blocker(mListBox1);
    // Deleting a QListWidgetItem removes it from its list.
    delete selected.first();
}

void TGetURL1::copyEntry()
{
    // With a selection, only the selected part is copied; with none, the whole field is copied. An
    // empty result leaves the clipboard untouched.
    const QString text = mText1->hasSelectedText() ? mText1->selectedText() : mText1->text();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void TGetURL1::pasteEntry()
{
    // The clipboard text goes in at the cursor and replaces any selection.
    mText1->paste();
}

void TGetURL1::moveTop(int top)
{
    // Only the vertical position changes.
    move(x(), top);
}
