/*
 * Links the scanner panel and the background scan runner to the main window. The start-up step
 * starts the device search, and fillSources() stores the result and fills the panel. The two
 * commands choose a source or start a scan, and acquired() reports the outcome and opens the new
 * file. mSelectedSource is only ever set to a row inside mSources, or -1. mAcquireWhenFound
 * carries an acquire request across a search still running, and mBusy records whether this object
 * holds the busy override cursor.
 */
#include "app/TScannerCommands.h"

#include "app/TCommandActions.h"
#include "app/TMediaView1.h"
#include "app/TScannerPanel.h"
#include "pictures/AcquiredFileName.h"
#include "pictures/TScanRunner.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>

TScannerCommands::TScannerCommands(TMediaView1& mainWindow, std::shared_ptr<TScannerEngine> engine)
    : QObject(&mainWindow), mMain(mainWindow), mPanel(new TScannerPanel(&mainWindow)),
      mRunner(new TScanRunner(std::move(engine), this))
{
    // Rows outside the list are ignored, so the selection stays a valid index or -1.
    connect(mPanel, &TScannerPanel::sourceClicked, this, [this](int row) {
        if (row >= 0 && row < mSources.size())
            mSelectedSource = row;
    });
    connect(mRunner, &TScanRunner::devicesFound, this, &TScannerCommands::fillSources);
    connect(mRunner, &TScanRunner::acquireProgress, this, &TScannerCommands::showProgress);
    connect(mRunner, &TScanRunner::acquireFinished, this, &TScannerCommands::acquired);

    TCommandActions& commands = mMain.commands();
    commands.setHandler(Command::TwainSelectSource, [this] { SelectSource(); });
    commands.setHandler(Command::TwainAcquirePicture, [this] { AcquirePicture(); });
    // Only registers the search; it starts when the main window runs its start-up sequence.
    mMain.startupSequence().setStep(StartupStep::FillScannerSources,
                                    [this] { mRunner->findDevices(); });
}

// setBusy pushes at most one busy cursor per busy period, so a single restore balances it.
TScannerCommands::~TScannerCommands()
{
    // The main window's own parts are gone by now; only the cursor is put back.
    if (mBusy)
        QGuiApplication::restoreOverrideCursor();
}

bool TScannerCommands::isAcquiring() const
{
    return mRunner->isAcquiring();
}

void TScannerCommands::fillSources(const TDeviceSearch& search)
{
    // A finished search replaces the list, so the selection resets to the first scanner, or -1
    // when none was found.
    mSources = search.devices;
    mSearchError = search.error;
    QStringList captions;
    for (const TScanDevice& device : std::as_const(mSources))
        captions << device.caption();
    mPanel->setSources(captions);
    mSelectedSource = mSources.isEmpty() ? -1 : 0;
    emit sourcesFilled();
    // Runs an acquire that was asked for during the search, once, because the flag is cleared as
    // it is read. Busy is cleared first so AcquirePicture() can set it again for the scan; if no
    // scanner was found, the status says why and the cursor stays normal.
    if (std::exchange(mAcquireWhenFound, false)) {
        setBusy(false);
        AcquirePicture();
    }
}

void TScannerCommands::SelectSource()
{
    // The panel opens 10 pixels right and 10 down from the client area's top-left corner.
    mPanel->showAt(QPoint(10, 10));
    // The child window on top gives way to the panel.
    const QList<QMdiSubWindow*> windows = mMain.mdiArea()->subWindowList(QMdiArea::StackingOrder);
    if (!windows.isEmpty())
        windows.last()->showMinimized();
    mPanel->raise();
    // The list's current selection is taken over too, in case it differs from mSelectedSource.
    if (const int row = mPanel->selectedRow(); row >= 0 && row < mSources.size())
        mSelectedSource = row;
}

void TScannerCommands::AcquirePicture()
{
    // A request while a scan runs does nothing.
    if (mRunner->isAcquiring())
        return;
    // The request is parked; fillSources() calls AcquirePicture() again when the search ends.
    if (mRunner->isFindingDevices()) {
        mAcquireWhenFound = true;
        setBusy(true);
        showStatus(tr("Looking for Scanners"));
        return;
    }
    // With no valid selection, the status shows the search's error, or a default text when the
    // search reported none.
    if (mSelectedSource < 0 || mSelectedSource >= mSources.size()) {
        showStatus(tr("Scan Failed - %1")
                       .arg(mSearchError.isEmpty() ? tr("No scanner was found") : mSearchError));
        return;
    }
    // The file name is built from the program folder and the current time, using the system
    // locale.
    const QString file = acquiredFileName(mMain.globals().ProgramFolder,
                                          QDateTime::currentDateTime(), QLocale::system());
    mRunner->acquire(mSources[mSelectedSource].name, file);
    setBusy(true);
    // Shows "Scanning - 0 %" until the runner reports progress.
    showProgress(0);
}

void TScannerCommands::showProgress(int percent)
{
    showStatus(tr("Scanning - %1 %").arg(percent));
}

void TScannerCommands::acquired(const TAcquireResult& result)
{
    setBusy(false);
    // Cancellation is checked before ok(), so a cancelled scan reports as cancelled rather than as
    // failed.
    if (result.cancelled) {
        showStatus(tr("Scan Cancelled"));
        return;
    }
    if (!result.ok()) {
        showStatus(tr("Scan Failed - %1").arg(result.error));
        return;
    }
    showStatus(tr("Scanned - %1").arg(QFileInfo(result.file).fileName()));
    mMain.OpenFileWithoutHistory(result.file);
}

void TScannerCommands::setBusy(bool busy)
{
    // The override cursor is pushed or popped only on a real change, which keeps Qt's cursor stack
    // balanced. The acquire command is enabled or disabled on every call.
    if (busy != mBusy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QGuiApplication::restoreOverrideCursor();
        mBusy = busy;
    }
    if (QAction* acquire = mMain.commands().menuAction(Command::TwainAcquirePicture))
        acquire->setEnabled(!busy);
}

void TScannerCommands::showStatus(const QString& text)
{
    mMain.setStatusText(kStatusPanel, text);
}
