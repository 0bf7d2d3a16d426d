#include "browse/TFolderCombo.h"

#include "browse/FolderNames.h"

#include <QCompleter>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

TFolderCombo::TFolderCombo(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("FolderCombo"));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    setToolTip(tr("Pick a folder, or type one and press Enter"));
    // Enter reaches the text field through the combo box that holds the focus, or through the
    // completion list; the field reports it in every case. With NoInsert the combo box adds no
    // item for it.
    connect(lineEdit(), &QLineEdit::returnPressed, this,
            [this] { emit folderTyped(lineEdit()->text()); });
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QString folder = itemData(index).toString();
        if (!folder.isEmpty())
            emit folderPicked(folder);
    });
}

void TFolderCombo::setCompletionModel(QAbstractItemModel* model)
{
    auto* completer = new QCompleter(model, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    lineEdit()->setCompleter(completer);
}

void TFolderCombo::showFolder(const QString& folder, const QIcon& folderIcon)
{
    mFolder = folder;
    QStringList chain;
    for (QString step = folder; !step.isEmpty(); step = parentFolder(step))
        chain.prepend(step);
    const QString home = QDir::homePath();
    if (!chain.contains(home))
        chain.prepend(home);

    const QSignalBlocker blocker(this);
    clear();
    for (const QString& path : std::as_const(chain))
        addItem(folderIcon, path, path);
    setCurrentIndex(findData(folder));
    setEditText(folder);
}

void TFolderCombo::keyPressEvent(QKeyEvent* event)
{
    // Escape gives up the typed text; the keys reach the combo box, which holds the focus.
    if (event->key() == Qt::Key_Escape) {
        setEditText(mFolder);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
