#pragma once

#include "base/TGlobals.h"

#include <QDialog>
#include <QList>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TFileKinds;
class TFolderSearch;

// The dialog "Find Files or File Types": the user picks a kind of file, or types a name or its
// first letters, and where the search starts. It does not search: OK leaves the choice in
// FindMask and FindKind of the folder search (a kind's masks, the filter table's all-pictures
// masks for "Any or all Picture Files", or the typed text trimmed), and the start-folder
// controls move the search's start folder. Cancel, Escape and the window's close box leave
// FindMask and FindKind alone.
//
// Made once, hidden; shown modally, 559 x 480 pixels (wider only when its fonts need the room to
// show every caption whole), with the colour settings applied each time. The checked kind, the
// typed text and the check box stay from one showing to the next. Interface thread only.
class TFindFile1 : public QDialog
{
    Q_OBJECT
public:
    using HelpFunction = std::function<void(const QString& page)>;
    // Asks for a folder, starting at the given one; an empty answer means cancelled.
    using FolderPicker = std::function<QString(QWidget* parent, const QString& startFolder)>;

    static constexpr int kWidth = 559;
    static constexpr int kHeight = 480;

    // pickFolder: empty for the desktop's folder dialog.
    TFindFile1(TGlobals& globals, const TFileKinds& fileKinds, TFolderSearch& search,
               HelpFunction showHelpPage, FolderPicker pickFolder = {}, QWidget* parent = nullptr);

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void applyColors();
    void StrtSrchBtnClick();
    void CHKBEGINFOLDERClick(bool checked);

    TGlobals& mGlobals;
    const TFileKinds& mFileKinds;
    TFolderSearch& mSearch;
    HelpFunction mShowHelpPage;
    FolderPicker mPickFolder;

    QWidget* mPanel = nullptr;
    QList<QRadioButton*> mKindButtons;
    QLineEdit* mText1 = nullptr;
    QCheckBox* mBeginFolder = nullptr;
    QToolButton* mStartButton = nullptr;
    QPushButton* mOkButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    QPushButton* mHelpButton = nullptr;
};
