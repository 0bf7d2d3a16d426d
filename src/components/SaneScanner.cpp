/*
 * Implements the scanner engine on SANE. A global mutex serialises every SANE call, and a count of
 * started engines decides when sane_init and sane_exit run. devices copies SANE's device list into
 * TScanDevice values. scan opens the device, hands reading to readPicture and closes the device on
 * every way out. readPicture feeds each frame's bytes into a TScanImageBuilder, reports percent
 * progress, checks the stop callback between reads and returns the finished image or an error.
 * SIGPIPE is blocked for the calling thread during both calls.
 */
#include "components/SaneScanner.h"

#include "components/ScanImageBuilder.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <sane/sane.h>

#include <csignal>
#include <pthread.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

namespace
{

// SANE is one per process: one lock for every call into it, and a count of the engines that
// started it.
std::mutex& saneLock()
{
    // A function-local static, built once on first use even when threads race.
    static std::mutex lock;
    return lock;
}
// Read and changed only while saneLock is held.
int gStartedEngines = 0;

// Each sane_read asks for up to this many bytes.
constexpr SANE_Int kReadSize = 64 * 1024;

QString tr(const char* text)
{
    return QCoreApplication::translate("TSaneScanner", text);
}

QString statusText(SANE_Status status)
{
    return QString::fromLocal8Bit(sane_strstatus(status));
}

QString text(SANE_String_Const value)
{
    // A null SANE string becomes an empty QString.
    return value ? QString::fromLocal8Bit(value) : QString();
}

std::optional<TScanFrame::Kind> frameKind(SANE_Frame format)
{
    switch (format) {
    case SANE_FRAME_GRAY:
        return TScanFrame::Kind::Gray;
    case SANE_FRAME_RGB:
        return TScanFrame::Kind::Rgb;
    case SANE_FRAME_RED:
        return TScanFrame::Kind::Red;
    case SANE_FRAME_GREEN:
        return TScanFrame::Kind::Green;
    case SANE_FRAME_BLUE:
        return TScanFrame::Kind::Blue;
    }
    // Frame formats other than the five handled here give no kind, and the scan then fails.
    return std::nullopt;
}

TScanResult failed(const QString& error)
{
    TScanResult result;
    result.error = error;
    return result;
}

TScanResult cancelled()
{
    TScanResult result;
    result.cancelled = true;
    result.error = tr("The scan was cancelled.");
    return result;
}

// Blocks SIGPIPE on the calling thread while it lives. Back ends read from their device in a
// thread or process of their own, made from the calling thread (so with its signal mask), which
// writes into a pipe that a cancelled scan closes: that write must fail, not end the program.
class TSigpipeBlock
{
public:
    TSigpipeBlock()
    {
        sigset_t block;
        sigemptyset(&block);
        sigaddset(&block, SIGPIPE);
        // The earlier mask is saved so the destructor restores exactly what the thread had.
        pthread_sigmask(SIG_BLOCK, &block, &mPrevious);
    }
    ~TSigpipeBlock() { pthread_sigmask(SIG_SETMASK, &mPrevious, nullptr); }
    TSigpipeBlock(const TSigpipeBlock&) = delete;
    TSigpipeBlock& operator=(const TSigpipeBlock&) = delete;

private:
    sigset_t mPrevious;
};

// Reports whole percents, each change once.
class TProgress
{
public:
    explicit TProgress(const TScanMonitor& monitor) : mMonitor(monitor) {}
    void report(const TScanImageBuilder& builder)
    {
        const std::int64_t expected = builder.expectedBytes();
        if (!mMonitor.progress || expected <= 0)
            return;
        // Example: 30000 of 120000 expected bytes gives 25. The min caps the result at 100, and an
        // unknown total (expected <= 0) reports nothing.
        const int percent =
            int(std::min<std::int64_t>(100, builder.receivedBytes() * 100 / expected));
        if (percent != mPercent) {
            mPercent = percent;
            mMonitor.progress(percent);
        }
    }

private:
    const TScanMonitor& mMonitor;
    // Starts at -1 so that a first report of 0 percent is still sent.
    int mPercent = -1;
};

} // namespace

TSaneScanner::~TSaneScanner()
{
    const std::lock_guard lock(saneLock());
    // Only engines that counted themselves in start count down; the last one ends SANE.
    if (mStarted && --gStartedEngines == 0)
        sane_exit();
}

bool TSaneScanner::start(QString* error)
{
    if (mStarted)
        return true;
    // Only the first engine calls sane_init; the reported version is not used.
    if (gStartedEngines == 0) {
        SANE_Int version = 0;
        const SANE_Status status = sane_init(&version, nullptr);
        if (status != SANE_STATUS_GOOD) {
            if (error)
                *error =
                    tr("The scanner interface could not be started: %1").arg(statusText(status));
            return false;
        }
    }
    // The count rises only after a successful start, so a failed start leaves nothing for the
    // destructor to undo.
    ++gStartedEngines;
    mStarted = true;
    return true;
}

QList<TScanDevice> TSaneScanner::devices(QString* error)
{
    const std::lock_guard lock(saneLock());
    const TSigpipeBlock sigpipe;
    if (!start(error))
        return {};
    const SANE_Device** list = nullptr;
    // SANE_FALSE asks for network devices as well as local ones. SANE owns the list, so every
    // string is copied into a QString below.
    const SANE_Status status = sane_get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD || !list) {
        if (error)
            *error = tr("The scanners could not be listed: %1").arg(statusText(status));
        return {};
    }
    QList<TScanDevice> devices;
    for (const SANE_Device** device = list; *device; ++device) {
        devices.append(TScanDevice{text((*device)->name), text((*device)->vendor),
                                   text((*device)->model), text((*device)->type)});
    }
    return devices;
}

TScanResult TSaneScanner::scan(const QString& device, const TScanMonitor& monitor)
{
    const std::lock_guard lock(saneLock());
    const TSigpipeBlock sigpipe;
    QString error;
    if (!start(&error))
        return failed(error);

    SANE_Handle handle = nullptr;
    // SANE takes device names as local 8-bit strings.
    SANE_Status status = sane_open(device.toLocal8Bit().constData(), &handle);
    if (status != SANE_STATUS_GOOD)
        return failed(tr("The scanner %1 could not be opened: %2").arg(device, statusText(status)));
    // Ends the scan at the device, however the scan ends here.
    const auto close = qScopeGuard([handle] {
        // The guard is declared after the lock, so it is destroyed first: the device is cancelled
        // and closed while the lock is still held, even when readPicture throws.
        sane_cancel(handle);
        sane_close(handle);
    });
    // A picture too large for the memory left ends the scan, not the program.
    try {
        // A std::bad_alloc from the builder or the buffer ends only this scan.
        return readPicture(handle, device, monitor);
    } catch (const std::bad_alloc&) {
        return failed(tr("There is not enough memory for the scanned picture."));
    }
}

TScanResult TSaneScanner::readPicture(void* handle, const QString& device,
                                      const TScanMonitor& monitor)
{
    QString error;
    SANE_Status status = SANE_STATUS_GOOD;
    const auto stopRequested = [&monitor] {
        return monitor.stopRequested && monitor.stopRequested();
    };
    TScanImageBuilder builder;
    TProgress progress(monitor);
    std::vector<SANE_Byte> buffer(kReadSize);
    // sane_start runs once per frame. A three-pass scanner sends red, green and blue as separate
    // frames, and last_frame ends the loop.
    for (bool last = false; !last;) {
        if (stopRequested())
            return cancelled();
        status = sane_start(handle);
        // The device reports a cancel, for example one made at the device itself, as a cancelled
        // scan and not an error.
        if (status == SANE_STATUS_CANCELLED)
            return cancelled();
        if (status != SANE_STATUS_GOOD)
            return failed(tr("The scanner %1 could not start: %2").arg(device, statusText(status)));
        SANE_Parameters parameters{};
        status = sane_get_parameters(handle, &parameters);
        if (status != SANE_STATUS_GOOD)
            return failed(tr("The scanner %1 did not describe its picture: %2")
                              .arg(device, statusText(status)));
        const std::optional<TScanFrame::Kind> kind = frameKind(parameters.format);
        if (!kind)
            return failed(
                tr("The scanner %1 sends a kind of picture that cannot be read.").arg(device));
        last = parameters.last_frame == SANE_TRUE;
        const TScanFrame frame{*kind,
                               parameters.depth,
                               parameters.bytes_per_line,
                               parameters.pixels_per_line,
                               parameters.lines < 0 ? -1 : parameters.lines,
                               last};
        if (!builder.beginFrame(frame, &error))
            return failed(error);
        for (;;) {
            // Stop requests are checked between reads, so one comes into effect within one read of
            // up to kReadSize bytes.
            if (stopRequested())
                return cancelled();
            SANE_Int length = 0;
            // SANE_STATUS_EOF ends the current frame, not the whole scan.
            status = sane_read(handle, buffer.data(), kReadSize, &length);
            if (status == SANE_STATUS_EOF)
                break;
            if (status == SANE_STATUS_CANCELLED)
                return cancelled();
            if (status != SANE_STATUS_GOOD)
                return failed(tr("The scan from %1 failed: %2").arg(device, statusText(status)));
            if (!builder.append(reinterpret_cast<const char*>(buffer.data()), length, &error))
                return failed(error);
            progress.report(builder);
        }
        if (!builder.endFrame(&error))
            return failed(error);
    }
    TScanResult result;
    // take writes its own error into result.error when it returns a null image.
    result.image = builder.take(&result.error);
    return result;
}
