#include "components/TltmmConvertCtrl.h"

#include "components/MediaDemuxer.h"

#include <QFileInfo>
#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace
{

// Conversions run here. Each one holds a thread to itself, and several may run at once (sound
// and picture of one target can come from two controls), so the pool is never the bottleneck.
QThreadPool& conversionPool()
{
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(std::max(8, QThread::idealThreadCount()));
        pool.setObjectName(QStringLiteral("vvi-convert"));
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

QString checkedSource(const QString& path, const char* role)
{
    if (path.isEmpty())
        throw MediaError(QStringLiteral("No %1 file is set").arg(QLatin1String(role)));
    const QString local = MediaDemuxer::localMediaPath(path);
    if (!QFileInfo(local).isFile())
        throw MediaError(
            QStringLiteral("The %1 file does not exist: %2").arg(QLatin1String(role), local));
    return local;
}

} // namespace

// A conversion under way: the worker's result, the flag that stops it, and the watcher that
// brings its progress and end to this object's thread.
struct TltmmConvertCtrl::Run {
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
    QFuture<ConvertOutcome> future;
    QFutureWatcher<ConvertOutcome>* watcher = nullptr; // child of the control
};

TltmmConvertCtrl::TltmmConvertCtrl(QObject* parent) : QObject(parent) {}

TltmmConvertCtrl::~TltmmConvertCtrl()
{
    if (mRun) {
        mRun->stop->store(true);
        mRun->future.waitForFinished();
    }
}

void TltmmConvertCtrl::startConvert()
{
    if (mRun)
        throw MediaError(QStringLiteral("A conversion is already running"));
    if (mTargetFormat != Avi)
        throw MediaError(QStringLiteral("Unknown target format %1").arg(mTargetFormat));
    ConvertJob job;
    job.source = checkedSource(mSourceFile, "source");
    if (!mAudioSource.isEmpty())
        job.audioSource = checkedSource(mAudioSource, "sound");
    if (mTargetFile.isEmpty())
        throw MediaError(QStringLiteral("No target file is set"));
    job.target = MediaDemuxer::localMediaPath(mTargetFile);
    job.selection = MediaSelection::fromMarks(mSelectionStart, mSelectionEnd);

    auto run = std::make_unique<Run>();
    auto promise = std::make_shared<QPromise<ConvertOutcome>>();
    run->future = promise->future();
    promise->setProgressRange(0, 100);
    promise->start();
    run->watcher = new QFutureWatcher<ConvertOutcome>(this);
    connect(run->watcher, &QFutureWatcherBase::progressValueChanged, this,
            &TltmmConvertCtrl::progress);
    connect(run->watcher, &QFutureWatcherBase::finished, this, &TltmmConvertCtrl::complete);
    run->watcher->setFuture(run->future);

    // The worker gets copies only: it never touches this object.
    conversionPool().start([promise, job, stop = run->stop] {
        const ConvertOutcome outcome = convertToAvi(
            job, *stop, [&promise](int percent) { promise->setProgressValue(percent); });
        promise->addResult(outcome);
        promise->finish();
    });
    mRun = std::move(run);
}

void TltmmConvertCtrl::stopConvert()
{
    if (!mRun)
        return;
    mRun->stop->store(true);
    mRun->future.waitForFinished();
    complete();
}

void TltmmConvertCtrl::complete()
{
    if (!mRun)
        return;
    const std::unique_ptr<Run> run = std::move(mRun);
    // Signals the watcher has still queued now reach nobody.
    run->watcher->disconnect(this);
    run->watcher->deleteLater();
    const ConvertOutcome outcome =
        run->future.resultCount() > 0 ? run->future.result() : ConvertOutcome{};
    if (outcome.ok)
        emit progress(100);
    emit finished(outcome.ok, outcome.ok || !outcome.error.isEmpty()
                                  ? outcome.error
                                  : QStringLiteral("The conversion ended without a result"));
}

void TltmmConvertCtrl::resetSource()
{
    mSourceFile.clear();
    mAudioSource.clear();
}

void TltmmConvertCtrl::resetTarget()
{
    mTargetFile.clear();
}
