/*
 * Builds the side panel's controls once and turns the user's clicks, saves, additions and
 * deletions into calls on the editor, which changes the model the tree shows; the panel itself
 * only moves values between the editor and its widgets and puts up the messages. Reading and
 * writing the store run as futures: reload() hands loadOrganizer's future to the member watcher,
 * whose finished handler passes the result to takeLoad(), while save() makes a fresh watcher per
 * write that ends in writeEnded(). The editor's unsaved flag ties these together: reload() and
 * takeLoad() both give way to it, save() clears it when the write starts, and a failed write sets
 * it again. Event filters on the path field, the group box and its radios, the tree and its
 * viewport route double clicks, focus, the Delete key and drops to the panel's own handlers.
 */
#include "organizer/TOrganizerPanel.h"

#include "base/TChildWindowHost.h"
#include "base/TGlobals.h"
#include "components/Messages.h"
#include "components/TColorRule.h"
#include "components/TImageList.h"
#include "components/TUserDialogs.h"
#include "organizer/TOrganizerModel.h"

#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{

constexpr int kCaptionHeight = 22;
// Room for the caption and its two buttons.
constexpr int kMinimumWidth = 236;

// Model image i is entry i of this list, so an album panel starts with two images and a play list
// panel with four, main image 2 filling both places 1 and 2.
QList<QIcon> baseImages(TPanelKind kind)
{
    using TImageList::mainImage;
    if (kind == TPanelKind::Albums)
        return {mainImage(0), mainImage(1)};
    return {mainImage(0), mainImage(2), mainImage(2), mainImage(3)};
}

const QString kSelectListFirst =
    QStringLiteral("Please Select Photo Album or Play List, then Click Add to List button");

} // namespace

// The editor is made from *mModel, which works because mModel is declared, and so initialised,
// before mEditor.
TOrganizerPanel::TOrganizerPanel(TPanelKind kind, TChildWindowHost& host, QWidget* parent)
    : TShader(parent), mHost(host), mModel(new TOrganizerModel(baseImages(kind), this)),
      mEditor(std::make_unique<TOrganizerEditor>(kind, *mModel)),
      mDialogs(std::make_unique<TQtUserDialogs>())
{
    setObjectName(QStringLiteral("Frame1"));
    setMinimumWidth(kMinimumWidth);
    buildControls();
    // mLoading drops before takeLoad(), so isLoading() is already false in anything connected to
    // loaded().
    connect(&mLoad, &QFutureWatcher<TOrganizerLoaded>::finished, this, [this] {
        mLoading = false;
        takeLoad(mLoad.result());
    });
}

TOrganizerPanel::~TOrganizerPanel() = default;

// Needs the panel's layout to exist already (buildControls() makes it first); the label is found
// again later by its object name, since only the field is returned.
QLineEdit* TOrganizerPanel::addField(const char* labelName, const QString& caption,
                                     const char* fieldName, int maxLength, const QString& hint)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(QLatin1String(labelName));
    auto* field = new QLineEdit(this);
    field->setObjectName(QLatin1String(fieldName));
    field->setMaxLength(maxLength);
    field->setToolTip(hint);
    field->setPlaceholderText(hint);
    label->setBuddy(field);
    layout()->addWidget(label);
    layout()->addWidget(field);
    return field;
}

void TOrganizerPanel::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 6);
    layout->setSpacing(3);

    // The caption bar: the title, and the two small buttons at its end.
    auto* captionBar = new TShader(this);
    captionBar->setObjectName(QStringLiteral("FrameCaption"));
    captionBar->setCaption(mEditor->rules().title);
    captionBar->setAlignment(Qt::AlignLeft);
    captionBar->setDirection(true);
    captionBar->setFixedHeight(kCaptionHeight);
    auto* captionRow = new QHBoxLayout(captionBar);
    captionRow->setContentsMargins(0, 0, 0, 0);
    captionRow->setSpacing(0);
    captionRow->addStretch(1);
    // Each small button goes after the stretch in the caption row, so the buttons sit at the bar's
    // right end in the order they are made.
    const auto smallButton = [captionBar, captionRow](const char* name, const QString& text,
                                                      const QString& hint) {
        auto* button = new QToolButton(captionBar);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        button->setToolTip(hint);
        button->setAutoRaise(true);
        // 22 - 2 gives 20-pixel square buttons, one pixel inside the bar on each side.
        button->setFixedSize(kCaptionHeight - 2, kCaptionHeight - 2);
        captionRow->addWidget(button);
        return button;
    };
    QToolButton* switchButton =
        smallButton("ORSwitchBtn", QStringLiteral("\u21c4"), tr("Move to the Other Side"));
    QToolButton* exitButton = smallButton("ORExitBtn", QStringLiteral("\u00d7"), tr("Hide"));
    layout->addWidget(captionBar);

    const QString pathHint = QStringLiteral("Double Click to Find Icon Path or Location");
    mName = addField("ORLabel1", mEditor->rules().nameCaption, "ORText1", 35,
                     QStringLiteral("Enter Name of Album or Play List"));
    // The label addField() made is found by the object name it was given.
    mNameLabel = findChild<QLabel*>(QStringLiteral("ORLabel1"));
    mPath = addField("ORLabel2", QStringLiteral("Icon Path:"), "ORText2", 250, pathHint);
    mPathLabel = findChild<QLabel*>(QStringLiteral("ORLabel2"));
    mDescription = addField("ORLabel3", QStringLiteral("Description:"), "ORText3", 250, pathHint);
    // The filter turns a double click on the path field into chooseIcon(); see eventFilter().
    mPath->installEventFilter(this);

    if (mEditor->rules().kind == TPanelKind::PlayLists) {
        mGroupBox = new QGroupBox(QStringLiteral(" Organize Videos and Music "), this);
        mGroupBox->setObjectName(QStringLiteral("RDORGN"));
        mGroups = new QButtonGroup(mGroupBox);
        auto* row = new QHBoxLayout(mGroupBox);
        // Ids are 0 for video and 1 for music; group() returns the checked id, and nodeClicked()
        // checks a button by the same numbers.
        int id = 0;
        for (const QString& caption :
             {QStringLiteral("Video Play Lists"), QStringLiteral("Music Play Lists")}) {
            auto* radio = new QRadioButton(caption, mGroupBox);
            mGroups->addButton(radio, id++);
            row->addWidget(radio);
        }
        // Starting with button 0 checked means group() has an answer before the user picks one.
        mGroups->button(0)->setChecked(true);
        // Focus entering the box or any radio starts a new entry (eventFilter()), so the box and
        // each radio are watched.
        mGroupBox->installEventFilter(this);
        for (QAbstractButton* radio : mGroups->buttons())
            radio->installEventFilter(this);
        layout->addWidget(mGroupBox);
    }

    auto* buttons = new QHBoxLayout;
    // The object names are what the connections below find the buttons by.
    for (const auto& [name, caption] : {std::pair{"ORAdd", "New"}, std::pair{"ORSaveBtn", "Save"},
                                        std::pair{"ORHelpBtn", "Help"}}) {
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        button->setObjectName(QLatin1String(name));
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    mLabel = new QLabel(this);
    mLabel->setObjectName(QStringLiteral("Label1"));
    mLabel->setWordWrap(true);
    mLabel->setMinimumHeight(28);
    if (mEditor->rules().kind == TPanelKind::PlayLists)
        mLabel->setText(QStringLiteral("Name:"));
    layout->addWidget(mLabel);

    mTree = new QTreeView(this);
    mTree->setObjectName(QStringLiteral("TreeView1"));
    mTree->setModel(mModel);
    mTree->setHeaderHidden(true);
    mTree->setUniformRowHeights(true);
    mTree->setSelectionMode(QAbstractItemView::SingleSelection);
    mTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mTree->setToolTip(QStringLiteral("Click on Play List and Drag Files to this Space."));
    mTree->setAcceptDrops(true);
    // Drag and drop events go to the viewport, not the view, so it must accept drops too and is
    // filtered separately for them.
    mTree->viewport()->setAcceptDrops(true);
    mTree->setDropIndicatorShown(false);
    // The tree itself receives key presses (Delete), its viewport the drags.
    mTree->installEventFilter(this);
    mTree->viewport()->installEventFilter(this);
    layout->addWidget(mTree, 1);

    connect(mTree, &QTreeView::clicked, this, &TOrganizerPanel::nodeClicked);
    connect(mTree, &QTreeView::doubleClicked, this, &TOrganizerPanel::nodeDoubleClicked);
    connect(findChild<QPushButton*>(QStringLiteral("ORAdd")), &QPushButton::clicked, this,
            &TOrganizerPanel::startNew);
    connect(findChild<QPushButton*>(QStringLiteral("ORSaveBtn")), &QPushButton::clicked, this,
            &TOrganizerPanel::saveFields);
    connect(findChild<QPushButton*>(QStringLiteral("ORHelpBtn")), &QPushButton::clicked, this,
            [this] { mHost.showHelpPage(mEditor->rules().helpPage); });
    connect(exitButton, &QToolButton::clicked, this, &TOrganizerPanel::exitPanel);
    connect(switchButton, &QToolButton::clicked, this, &TOrganizerPanel::switchRequested);
}

void TOrganizerPanel::setDialogs(std::unique_ptr<TUserDialogs> dialogs)
{
    mDialogs = std::move(dialogs);
}

void TOrganizerPanel::applyColors()
{
    const TGlobals& g = mHost.globals();
    const TColorRule rule(g);
    rule.applyToTree(this);
    // The panel and its caption bar take the main window's left pane colours.
    setFromColor(g.MainBackColor);
    setToColor(g.MainBackColorTo);
    setFromColorMirror(g.MainBackColorTo);
    setToColorMirror(g.MainBackColor);
    auto* captionBar = findChild<TShader*>(QStringLiteral("FrameCaption"));
    captionBar->setFromColor(g.MainBackColor);
    captionBar->setToColor(g.MainTextColor);
    QPalette captionPalette = captionBar->palette();
    captionPalette.setColor(QPalette::WindowText, rule.color(g.MainTextColor));
    captionBar->setPalette(captionPalette);
    // The labels lie on the gradient in the selection text colour.
    for (QLabel* label : findChildren<QLabel*>()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, rule.color(g.SelectionTextColor));
        label->setPalette(palette);
        label->setAutoFillBackground(false);
        rule.applyBold(label);
    }
}

void TOrganizerPanel::reload()
{
    // With unsaved changes a reading would be thrown away by takeLoad() anyway, so none is
    // started.
    if (mEditor->isUnsaved() || mHost.globals().Closing)
        return;
    mLoading = true;
    // The editor names the store files under ProgramFolder; they are read on the organizer thread
    // with the panel's shape.
    mLoad.setFuture(
        loadOrganizer(mEditor->rules().shape, {mEditor->files(mHost.globals().ProgramFolder)}));
}

void TOrganizerPanel::takeLoad(const TOrganizerLoaded& reading)
{
    // Changes made while the store was read are the user's latest word: they stay.
    if (mEditor->isUnsaved())
        return;
    mLabel->clear();
    mEditor->takeLoad(reading);
    // After the new tree is in, the main category becomes current and its caption goes in the
    // label.
    if (mEditor->expandAfterLoad())
        expandAll();
    const QModelIndex category = mModel->indexOf(mEditor->mainCategory());
    mTree->setCurrentIndex(category);
    showLabel(mModel->captionOf(mEditor->mainCategory()));
    emit loaded();
}

void TOrganizerPanel::expandAll()
{
    mTree->expandAll();
}

void TOrganizerPanel::showLabel(const QString& caption)
{
    mLabel->setText(caption);
}

TPanelFields TOrganizerPanel::fields() const
{
    return {mName->text(), mPath->text(), mDescription->text()};
}

void TOrganizerPanel::setFields(const TPanelFields& shown)
{
    mName->setText(shown.name);
    mPath->setText(shown.path);
    mDescription->setText(shown.description);
}

int TOrganizerPanel::group() const
{
    // An album panel has no group box; it always reports group 0.
    return mGroups ? mGroups->checkedId() : 0;
}

void TOrganizerPanel::nodeClicked(const QModelIndex& index)
{
    const TOrganizerNode node = mModel->node(index);
    const TPanelClick shown = mEditor->click(node);
    showLabel(shown.label);
    // When the editor shows no fields for the node, only the label changes and the fields keep
    // what they held.
    if (!shown.showFields)
        return;
    mPath->setEnabled(shown.pathEnabled);
    mPathLabel->setText(shown.entryPath ? QStringLiteral("File Path:")
                                        : QStringLiteral("Icon Path:"));
    setFields(shown.fields);
    // For an entry its file path also becomes PrintFile.
    if (shown.entryPath)
        mHost.globals().PrintFile = shown.fields.path;
    // A negative playListGroup leaves the radio buttons as they were.
    if (mGroups && shown.playListGroup >= 0)
        mGroups->button(shown.playListGroup)->setChecked(true);
}

void TOrganizerPanel::nodeDoubleClicked(const QModelIndex& index)
{
    const TOrganizerNode node = mModel->node(index);
    // Only items (level 2) open a file; categories and lists do nothing on a double click.
    if (node.level() != 2)
        return;
    const QString path = organizerRecord(mModel->tree(), node)->Path;
    mHost.globals().CurrentFile = path;
    mHost.openFile(path);
}

void TOrganizerPanel::startNew()
{
    mEditor->startNew();
    setFields({});
    mPath->setEnabled(true);
    mName->setFocus();
}

void TOrganizerPanel::saveFields()
{
    TPanelFields entered = fields();
    // Only Saved goes on; every other outcome leaves the fields as the user typed them.
    switch (mEditor->save(entered, group())) {
    case TPanelSave::PathMissing:
        showError(this, QStringLiteral("File does not Exist - Double Click Space to find File."),
                  QStringLiteral("Error! "));
        return;
    case TPanelSave::FieldRefused:
        showError(this, tr("The organizer cannot keep the characters \"|@|\", which separate its "
                           "fields: please leave them out of the name, path and description."));
        return;
    case TPanelSave::Ended:
        return;
    case TPanelSave::Saved:
        break;
    }
    // The editor may have changed `entered` while saving, so the fields show what was kept.
    setFields(entered);
    const QModelIndex category = mModel->indexOf(mEditor->mainCategory());
    // Collapsing and expanding the main category again makes the view lay its lists out afresh.
    mTree->collapse(category);
    mTree->expand(category);
}

void TOrganizerPanel::chooseIcon()
{
    // The dialog starts from the trimmed text of the path field; cancelling returns an empty name
    // and leaves the field alone.
    const QString chosen = mDialogs->openFileName(
        this, tr("Open"), QString(), mPath->text().trimmed(),
        {QStringLiteral("Bitmaps or Icons (*.Bmp *.bmp *.BMP *.Ico *.ico *.ICO)")});
    if (!chosen.isEmpty())
        mPath->setText(chosen);
}

void TOrganizerPanel::exitPanel()
{
    if (mEditor->rules().exitSaves)
        saveIfUnsaved();
    emit exitRequested();
}

bool TOrganizerPanel::addFile(const QString& path)
{
    TPanelFields shown = fields();
    const TPanelAdd outcome = mEditor->addFile(path, shown, group());
    // For NoList as well as Added the editor may have filled in `shown`, so the fields take it
    // back.
    if (outcome == TPanelAdd::Added || outcome == TPanelAdd::NoList)
        setFields(shown);
    if (outcome == TPanelAdd::Added) {
        // The list opens to show the file it got.
        const TOrganizerNode list =
            findOrganizerNode(mModel->tree(), mEditor->currentList(), mEditor->currentCategory());
        mTree->expand(mModel->indexOf(list));
    }
    reportAdd(outcome);
    return outcome == TPanelAdd::Added;
}

void TOrganizerPanel::reportAdd(TPanelAdd outcome)
{
    switch (outcome) {
    case TPanelAdd::WrongKind:
        showInformation(
            this,
            QStringLiteral("Cannot Add Picture to a PlayList or Media File to a Photo Album."));
        break;
    case TPanelAdd::PathRefused:
        showInformation(this, tr("This file cannot be kept in the organizer: its name holds "
                                 "\"|@|\" or a line break, which the organizer files cannot "
                                 "store."));
        break;
    case TPanelAdd::NoList:
        showInformation(this, kSelectListFirst);
        break;
    case TPanelAdd::Added:
    case TPanelAdd::NoExtension:
        break;
    }
}

void TOrganizerPanel::addSelectedListFiles()
{
    const QStringList files = mHost.selectedListFiles();
    if (files.isEmpty())
        return;
    // In New mode no list is chosen, so there is nothing for the files to join; one message is
    // shown instead of one per file.
    if (mEditor->mode() == TPanelMode::New) {
        showInformation(this, kSelectListFirst);
        return;
    }
    // Each file is added on its own and reports its own refusal; the list's selection moves on
    // once, after all of them.
    for (const QString& file : files)
        addFile(file);
    mHost.advanceSelectedFile();
}

void TOrganizerPanel::deleteSelected()
{
    const TOrganizerNode node = mModel->node(mTree->currentIndex());
    if (!mEditor->mayDelete(node))
        return;
    const QString question =
        QStringLiteral("Do You want to Delete the File from the Organizer Play Lists - ") +
        mModel->captionOf(node) + QLatin1Char('?');
    if (!askYesNo(this, question))
        return;
    mEditor->remove(node);
    // Removing a list resets the model (TOrganizerModel::removeNode()), which collapses the views,
    // so the tree is opened up again.
    expandAll();
    if (mEditor->rules().deleteSavesAtOnce)
        save();
}

void TOrganizerPanel::save()
{
    TGlobals& g = mHost.globals();
    QString unreadable;
    // mayWrite() fills `unreadable`; the flag is cleared so that a later reload() may replace the
    // tree rather than keep the changes that cannot be written.
    if (!mEditor->mayWrite(&unreadable)) {
        showError(this, tr("The organizer was not saved, so that a file it could not read is not "
                           "lost:\n%1")
                            .arg(unreadable));
        mEditor->setUnsaved(false);
        return;
    }
    // A watcher per write, each deleting itself when done, so writes started close together each
    // report through their own.
    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher] {
        watcher->deleteLater();
        writeEnded(watcher->result().isEmpty());
    });
    watcher->setFuture(saveOrganizer(mModel->tree(), mEditor->files(g.ProgramFolder)));
    // The flag is cleared when the write starts, not when it ends: writeEnded() sets it back only
    // if the write failed.
    mEditor->setUnsaved(false);
    g.OrganizerChanged = true;
}

void TOrganizerPanel::writeEnded(bool ok)
{
    // The failures are taken on every end, so a report is made whenever any are kept, whatever
    // `ok` says.
    const QStringList failures = takeOrganizerWriteFailures();
    if (!ok)
        mEditor->setUnsaved(true);
    if (!failures.isEmpty())
        showError(
            this,
            tr("The organizer could not be saved:\n%1").arg(failures.join(QLatin1Char('\n'))));
    emit saved(ok);
}

void TOrganizerPanel::saveIfUnsaved()
{
    if (mEditor->isUnsaved())
        save();
}

void TOrganizerPanel::saveOnDeactivate()
{
    if (!mEditor->isUnsaved())
        return;
    showInformation(this,
                    QStringLiteral("Please Save Files by clicking the OK Button, since other saves "
                                   "are pending."),
                    QStringLiteral("Save Files! "));
    save();
}

bool TOrganizerPanel::switchSide(QSplitter* splitter, QWidget* panel)
{
    // Position 0 is the left side. With two widgets and sizes {200, 600}, a panel at 0 moves to
    // position 1 and the sizes become {600, 200}, so each widget keeps its own width.
    const bool toRight = splitter->indexOf(panel) == 0;
    const QList<int> sizes = splitter->sizes();
    splitter->insertWidget(toRight ? splitter->count() - 1 : 0, panel);
    QList<int> reversed(sizes.crbegin(), sizes.crend());
    splitter->setSizes(reversed);
    return toRight;
}

bool TOrganizerPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The double click is used up here, so the field does not also select a word.
    if (watched == mPath && type == QEvent::MouseButtonDblClick) {
        chooseIcon();
        return true;
    }
    // Returning false lets the focus change go on as usual after a new entry is started.
    if (mGroupBox && type == QEvent::FocusIn &&
        (watched == mGroupBox || mGroupBox->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        mEditor->startNew();
        return false;
    }
    if (watched == mTree && type == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteSelected();
        return true;
    }
    if (watched == mTree->viewport()) {
        if (type == QEvent::DragEnter || type == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            // Only this program's own lists start drags the panel takes.
            if (drag->source() && drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
            drag->ignore();
            return true;
        }
        if (type == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            // A drop from outside the program goes on to the view's own handling.
            if (!drop->source())
                return false;
            drop->acceptProposedAction();
            // What is added is the main window list's current selection, not the URLs the drop
            // carries.
            addSelectedListFiles();
            return true;
        }
    }
    return TShader::eventFilter(watched, event);
}
