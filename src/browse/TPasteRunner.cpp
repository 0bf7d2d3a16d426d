/*
 * Runs one paste from plan to report. start() gets the plan from planPaste() and asks about each
 * item whose target exists. It keeps the plan's failures and hands the kept items to runPaste() on
 * a QtConcurrent worker, watched by mWatcher. When the watcher finishes, done() merges the
 * worker's failures with the plan's, shows them in one message and emits finished(). mRunning
 * blocks a second start() until done() clears it.
 */
#include "browse/TPasteRunner.h"

#include "components/Messages.h"

#include <QFutureWatcher>
#include <QProgressDialog>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace
{

// The progress window stays hidden for the first half second, so quick pastes never show it.
constexpr int kProgressDelayMs = 500;

} // namespace

TPasteRunner::TPasteRunner(QWidget* window)
    : QObject(window), mWindow(window), mWatcher(new QFutureWatcher<TPasteResult>(this))
{
    connect(mWatcher, &QFutureWatcher<TPasteResult>::finished, this, &TPasteRunner::done);
}

TPasteRunner::~TPasteRunner()
{
    // The worker holds its own copies of everything; it is only asked to stop early.
    if (mRunning)
        mWatcher->cancel();
}

bool TPasteRunner::start(const QStringList& sources, const QString& folder, TPasteMode mode)
{
    if (mRunning)
        return false;
    TPastePlan plan = planPaste(sources, folder, mode);
    QList<TPasteItem> items;
    for (const TPasteItem& item : std::as_const(plan.items)) {
        // Answering no drops the item quietly; it is not counted as a failure.
        if (!item.targetExists ||
            askYesNo(mWindow, QStringLiteral("Do You want to Replace File - ") + item.target +
                                  QLatin1Char('?')))
            items.append(item);
    }
    mPlanFailures = plan.failures;
    // With nothing to copy, the plan's failures are still reported and finished() is emitted
    // before start() returns. mRunning is never set in this case.
    if (items.isEmpty()) {
        report(mPlanFailures);
        emit finished();
        return true;
    }

    mRunning = true;
    // A range of 0..0 shows a busy bar until the worker reports a real range through
    // progressRangeChanged.
    mProgress = new QProgressDialog(tr("Pasting files..."), tr("Cancel"), 0, 0, mWindow);
    mProgress->setWindowModality(Qt::WindowModal);
    mProgress->setMinimumDuration(kProgressDelayMs);
    // Without these two settings the dialog would hide or reset itself when the value reaches the
    // maximum; done() removes it instead.
    mProgress->setAutoClose(false);
    mProgress->setAutoReset(false);
    connect(mWatcher, &QFutureWatcher<TPasteResult>::progressRangeChanged, mProgress,
            &QProgressDialog::setRange);
    connect(mWatcher, &QFutureWatcher<TPasteResult>::progressValueChanged, mProgress,
            &QProgressDialog::setValue);
    connect(mProgress, &QProgressDialog::canceled, mWatcher, &QFutureWatcher<TPasteResult>::cancel);
    mWatcher->setFuture(QtConcurrent::run(&runPaste, items, mode));
    return true;
}

void TPasteRunner::done()
{
    if (mProgress)
        mProgress->deleteLater();
    QStringList failures = mPlanFailures;
    // A cancelled run hands back no result; what it did so far stays done.
    const QFuture<TPasteResult> future = mWatcher->future();
    if (future.resultCount() > 0)
        failures += future.result().failures;
    // Cleared before the report, so isRunning() is already false while the failure message is up.
    mRunning = false;
    report(failures);
    emit finished();
}

void TPasteRunner::report(const QStringList& failures)
{
    if (failures.isEmpty())
        return;
    showInformation(mWindow, tr("These items could not be pasted:") + QLatin1Char('\n') +
                                 failures.join(QLatin1Char('\n')));
}
