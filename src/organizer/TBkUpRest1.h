#pragma once

#include "base/TGlobals.h"
#include "components/TUserDialogs.h"
#include "organizer/OrganizerBackup.h"

#include <QDialog>

#include <functional>
#include <memory>

class QButtonGroup;
class QPushButton;
class QRadioButton;
class TShader;

// The window "BackUp and Restore Organizer": backs the four organizer files of the program folder
// up as a set of four ".Poz" files under a name the user chooses, or restores such a set over
// them. OK does the checked one and leaves the window open; Cancel closes it.
//
// Restoring copies the play list half of the set, then the album half, and asks for a rebuild of
// the Organize tree after each. The copies run on the organizer thread after the writes asked for
// before; a piece missing from the set is skipped. Copies that fail are reported in one message
// naming their files once every copy of that OK has ended.
//
// Made once, hidden; shown without blocking. Interface thread only.
class TBkUpRest1 : public QDialog
{
    Q_OBJECT
public:
    using PageFunction = std::function<void(const QString&)>;

    // `rebuildOrganizer` rebuilds the main window's Organize tree; `showHelpPage` shows a help
    // page by its file name; `dialogs` asks for the file names and shows the messages (Qt's own
    // dialogs when null).
    TBkUpRest1(TGlobals& globals, std::function<void()> rebuildOrganizer, PageFunction showHelpPage,
               std::unique_ptr<TUserDialogs> dialogs = nullptr, QWidget* parent = nullptr);
    ~TBkUpRest1() override;

    // Checks the backup choice.
    void chooseBackup();
    // Copies asked for that have not all ended yet.
    bool isCopying() const { return mBatchesRunning > 0; }

signals:
    // Every copy of one OK has ended (after the message about failures, if any).
    void copiesFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void OKBtn1Click();
    void backUp();
    void restore();
    QString backupFolder() const;
    // Reports the failures of `copies` together once every one of them has ended.
    void watch(const QList<QFuture<TOrganizerCopyResult>>& copies);

    TGlobals& mGlobals;
    std::function<void()> mRebuildOrganizer;
    PageFunction mShowHelpPage;
    std::unique_ptr<TUserDialogs> mDialogs;
    int mBatchesRunning = 0;

    TShader* mPanel = nullptr;
    QButtonGroup* mChoice = nullptr;
    QRadioButton* mBackupOption = nullptr;
    QRadioButton* mRestoreOption = nullptr;
    QPushButton* mOkButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    QPushButton* mHelpButton = nullptr;
};
