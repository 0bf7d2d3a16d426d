/*
 * Binds Find and Next to handlers that read the find dialog's result through the search's FindMask
 * and the main window's SearchPattern, then start or stop the folder search. The search's signals
 * drive the display. runningChanged swaps the Find button's picture and tag. workerStarted and
 * workerEnded put on and take off the busy cursor and disable Next. folderFound selects the
 * matching filter and shows the folder.
 */
#include "app/TFindCommands.h"

#include "app/TCommandActions.h"
#include "app/TMediaView1.h"
#include "browse/TFilterBar.h"
#include "browse/TFolderPane.h"
#include "components/TImageList.h"
#include "find/TFolderSearch.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>

namespace
{

const QString kSearchPicture = QStringLiteral("search16_h.bmp");
const QString kStopPicture = QStringLiteral("Stop.bmp");

} // namespace

TFindCommands::TFindCommands(TMediaView1& mainWindow, TFolderSearch& search)
    : QObject(&mainWindow), mMain(mainWindow), mSearch(search)
{
    TCommandActions& commands = mMain.commands();
    commands.setHandler(Command::FindMulti, [this] { FindCommand(); });
    commands.setHandler(Command::FindNext, [this] { NextCommand(); });
    if (QAction* find = commands.toolAction(Command::FindMulti))
        find->setProperty(TagProperty, 0);

    connect(&mSearch, &TFolderSearch::runningChanged, this, &TFindCommands::showRunning);
    connect(&mSearch, &TFolderSearch::workerStarted, this, [this] { showBusy(true); });
    connect(&mSearch, &TFolderSearch::folderFound, this, &TFindCommands::showFolder);
    connect(&mSearch, &TFolderSearch::workerEnded, this, [this] {
        storeFilterIndex();
        showBusy(false);
    });
}

TFindCommands::~TFindCommands()
{
    if (mBusyCursor)
        QGuiApplication::restoreOverrideCursor();
}

void TFindCommands::FindCommand()
{
    // FindMask is cleared before the dialog so that an empty mask afterwards means nothing was
    // chosen; then the earlier mask, or "*.JPG" when there was none, is put back. For example, a
    // dialog that leaves " *.png " makes SearchPattern "*.png" and starts a search, while one that
    // leaves nothing empties SearchPattern and restores the remembered mask.
    const QString remembered =
        mSearch.FindMask.isEmpty() ? QStringLiteral("*.JPG") : mSearch.FindMask;
    mSearch.FindMask.clear();
    mMain.execDialog(DialogId::FindFile);
    QString& pattern = mMain.state().SearchPattern;
    pattern = mSearch.FindMask.trimmed();
    if (!pattern.isEmpty())
        StartOrStopSearch(pattern);
    if (mSearch.FindMask.isEmpty())
        mSearch.FindMask = remembered;
}

void TFindCommands::NextCommand()
{
    const QString& title = mMain.state().TitleText;
    mMain.setWindowTitle(title + QStringLiteral("         - Searching - "));
    const QString pattern = mMain.state().SearchPattern;
    if (!pattern.isEmpty())
        StartOrStopSearch(pattern);
    // The title goes back to the program title followed by the folder pane's folder in native
    // separators.
    mMain.setWindowTitle(title + QStringLiteral("  -  ") +
                         QDir::toNativeSeparators(mMain.folderPane()->folder()));
}

void TFindCommands::StartOrStopSearch(const QString& text)
{
    mMain.revealLeftPane();
    mSearch.StartOrStopSearch(text);
}

void TFindCommands::showRunning(bool running)
{
    QAction* find = mMain.commands().toolAction(Command::FindMulti);
    if (!find)
        return;
    QIcon picture = TImageList::bmpsPicture(mMain.globals().ResourceFolder,
                                            running ? kStopPicture : kSearchPicture);
    // Without its picture file the button still shows what it does.
    if (picture.isNull())
        picture = TImageList::toolIcon(running ? QStringLiteral("stop") : QStringLiteral("find"));
    find->setIcon(picture);
    find->setProperty(TagProperty, running ? 1 : 0);
}

void TFindCommands::showBusy(bool busy)
{
    // The override cursor is set or restored only when the busy state changes, so this object
    // keeps at most one cursor on Qt's override stack; the destructor removes it if a worker is
    // still running.
    if (busy != mBusyCursor) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QGuiApplication::restoreOverrideCursor();
        mBusyCursor = busy;
    }
    const TCommandActions& commands = mMain.commands();
    for (QAction* next :
         {commands.toolAction(Command::FindNext), commands.menuAction(Command::FindNext)}) {
        if (next)
            next->setEnabled(!busy);
    }
}

void TFindCommands::showFolder(const QString& folder, int findKind, const QString& text)
{
    const int lastFilterIndex = mMain.globals().LastFilterIndex;
    // A search for another kind switches the filter; the same kind only shows the filter with the
    // found text.
    if (findKind != lastFilterIndex)
        mMain.SelectFilter(findKind);
    else
        mMain.showFilter(lastFilterIndex, text);
    mMain.folderPane()->setFolder(folder);
}

void TFindCommands::storeFilterIndex()
{
    mMain.state().FilterIndex = mMain.leftPane()->filterBar()->shownRow();
}
