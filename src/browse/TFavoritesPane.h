#pragma once

#include <QString>
#include <QWidget>

class QFileSystemModel;
class QLabel;
class QModelIndex;
class QPushButton;
class QTreeView;

// Content of the "Favorites" page of the left pane: a file list in report view for browsing
// internet shortcut (.URL) files, a label naming the clicked item and three buttons (home page,
// internet search, back to the starting folder).
//
// A double click on a shortcut reads its address and asks for it to be opened; a double click on
// a folder enters it; other files open nothing. A shortcut that cannot be read is reported in a
// message box. The pane opens nothing itself: the main window answers its signals. Interface
// thread only.
class TFavoritesPane : public QWidget
{
    Q_OBJECT
public:
    // Gap, in pixels, between the name label's right edge and the list's right edge.
    static constexpr int kLabelRightGap = 65;
    static constexpr int kLabelHeight = 50;

    explicit TFavoritesPane(QWidget* parent = nullptr);

    // Makes `folder` the starting folder (made when missing) and shows it in the list.
    void setRootFolder(const QString& folder);
    QString rootFolder() const { return mRootFolder; }
    // The folder the list shows now.
    QString currentFolder() const;

    QTreeView* list() const { return mList; }
    QLabel* nameLabel() const { return mNameLabel; }

signals:
    // A shortcut's address, to be opened in a new document window.
    void documentRequested(const QString& address);
    // THomeBtn and TSearchBtn: open the home page, or the search page.
    void homeRequested();
    void searchRequested();

private:
    void showFolder(const QString& folder);
    void itemClicked(const QModelIndex& index);
    void itemDoubleClicked(const QModelIndex& index);
    QPushButton* addButton(const char* objectName, const QString& hint, const QIcon& icon);

    QFileSystemModel* mModel;
    QTreeView* mList;
    QLabel* mNameLabel;
    QString mRootFolder;
};
