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
    lineEdit()->installEventFilter(this);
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

bool TFolderCombo::eventFilter(QObject* watched, QEvent* event)
{
    // Enter takes the typed text; the combo box must not also treat it as a pick or an item.
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit folderTyped(lineEdit()->text());
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            setEditText(mFolder);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}
