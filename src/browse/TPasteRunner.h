#pragma once

#include "browse/PasteJob.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QProgressDialog;
template <typename T> class QFutureWatcher;
class QWidget;

// Pastes files into a folder for the folder pane: asks before replacing anything, then copies or
// moves on a worker thread while a progress window (shown only when the work takes a while)
// offers Cancel, and finally reports every failure in one message. One paste at a time.
// Interface thread only.
class TPasteRunner : public QObject
{
    Q_OBJECT
public:
    // `window` is the parent of the questions, the progress window and the report.
    explicit TPasteRunner(QWidget* window);
    ~TPasteRunner() override;

    bool isRunning() const { return mRunning; }

    // Returns false without doing anything while another paste runs. finished() follows in
    // every other case, at once when there turns out to be nothing to do.
    bool start(const QStringList& sources, const QString& folder, TPasteMode mode);

signals:
    void finished();

private:
    void done();
    void report(const QStringList& failures);

    QWidget* mWindow;
    QFutureWatcher<TPasteResult>* mWatcher;
    QPointer<QProgressDialog> mProgress;
    QStringList mPlanFailures;
    bool mRunning = false;
};
