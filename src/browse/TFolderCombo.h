#pragma once

#include <QComboBox>

class QAbstractItemModel;

// The folder pane's folder combo box: shows the current folder with the folders above it and
// the home folder as items to pick, and takes a typed folder on Enter. It reports the choice;
// the pane moves. Typing completes folder names from `completionModel` when one is given.
class TFolderCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TFolderCombo(QWidget* parent = nullptr);

    void setCompletionModel(QAbstractItemModel* model);
    // Lists `folder`, the folders above it and the home folder, and shows `folder`.
    void showFolder(const QString& folder, const QIcon& folderIcon);
    QString shownFolder() const { return mFolder; }

signals:
    // An item was picked: the folder it stands for.
    void folderPicked(const QString& folder);
    // Enter was pressed on the typed text.
    void folderTyped(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString mFolder;
};
