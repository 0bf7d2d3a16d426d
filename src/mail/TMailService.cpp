#include "mail/TMailService.h"

#include <QPromise>
#include <QThreadPool>

#include <type_traits>

namespace
{

class TMailPool : public QThreadPool
{
public:
    TMailPool()
    {
        setObjectName(QStringLiteral("mail"));
        // One thread, kept for the run: the operations run in the order asked, and a session
        // stays on the thread it was opened on.
        setMaxThreadCount(1);
        setExpiryTimeout(-1);
    }
};

QThreadPool& mailPool()
{
    // Destroyed at exit after the work still queued has run.
    static TMailPool pool;
    return pool;
}

// The failure as a TMailError: the futures carry no other kind.
std::exception_ptr asMailError(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const TMailError&) {
        return failure;
    } catch (const std::exception& error) {
        return std::make_exception_ptr(TMailError(TMailService::tr("The mail work failed: %1")
                                                      .arg(QString::fromLocal8Bit(error.what()))));
    } catch (...) {
        return std::make_exception_ptr(TMailError(TMailService::tr("The mail work failed.")));
    }
}

std::exception_ptr closedError()
{
    return std::make_exception_ptr(
        TMailError(TMailService::tr("The mail work was given up: the e-mail window closed.")));
}

} // namespace

// One operation asked of the service: the work to do with the session and the promise its
// future belongs to.
class TMailOperation
{
public:
    virtual ~TMailOperation() = default;
    // Mail thread. Finishes the future with the result; throws, leaving it open, on failure.
    virtual void run(TMailSession& session) = 0;
    // Finishes the future with `error`.
    virtual void fail(const std::exception_ptr& error) = 0;
};

namespace
{

template <typename Result> class TTypedMailOperation final : public TMailOperation
{
public:
    using Work = std::function<Result(TMailSession&)>;

    explicit TTypedMailOperation(Work work) : mWork(std::move(work)) { mPromise.start(); }

    QFuture<Result> future() { return mPromise.future(); }

    void run(TMailSession& session) override
    {
        if constexpr (std::is_void_v<Result>)
            mWork(session);
        else
            mPromise.addResult(mWork(session));
        mPromise.finish();
    }

    void fail(const std::exception_ptr& error) override
    {
        mPromise.setException(error);
        mPromise.finish();
    }

private:
    Work mWork;
    QPromise<Result> mPromise;
};

} // namespace

// What the mail thread keeps of a service: its session, touched on the mail thread only.
struct TMailWorker {
    std::unique_ptr<TMailSession> session;

    // Mail thread. Signs off, as well as the connections allow, and drops the session.
    void endSession()
    {
        if (!session)
            return;
        try {
            session->signOff();
        } catch (...) {
            // The connections are gone already, or go now: nothing more to end.
        }
        session.reset();
    }
};

// The way back from the mail thread to the service: calls posted to it run on the interface
// thread, where `service` is read, and it is null once the service is gone. Deleted on the
// interface thread once the last task holding it is done.
class TMailRelay : public QObject
{
public:
    TMailService* service = nullptr;

    template <typename Call> static void post(const std::shared_ptr<TMailRelay>& relay, Call call)
    {
        QMetaObject::invokeMethod(
            relay.get(), [relay, call = std::move(call)] { call(relay->service); },
            Qt::QueuedConnection);
    }
};

TMailService::TMailService(TMailLogon& logon, QWidget* parentWindow, QObject* parent,
                           TMailSessionFactory signOn)
    : QObject(parent), mLogon(logon), mParentWindow(parentWindow), mSignOn(std::move(signOn)),
      mWorker(std::make_shared<TMailWorker>()),
      mRelay(new TMailRelay, [](TMailRelay* relay) { relay->deleteLater(); })
{
    mRelay->service = this;
    connect(&mLogon, &TMailLogon::accountChanged, this, &TMailService::signOff);
}

TMailService::~TMailService()
{
    mRelay->service = nullptr;
    failWaiting(closedError());
    // After everything already on the mail thread.
    mailPool().start([worker = mWorker] { worker->endSession(); });
}

QFuture<void> TMailService::send(const TOutgoingMail& mail)
{
    auto operation = std::make_shared<TTypedMailOperation<void>>(
        [mail](TMailSession& session) { session.send(mail); });
    QFuture<void> future = operation->future();
    enqueue(std::move(operation));
    return future;
}

QFuture<QList<TMailHeader>> TMailService::fetch(bool unreadOnly)
{
    auto operation = std::make_shared<TTypedMailOperation<QList<TMailHeader>>>(
        [unreadOnly](TMailSession& session) { return session.fetch(unreadOnly); });
    QFuture<QList<TMailHeader>> future = operation->future();
    enqueue(std::move(operation));
    return future;
}

QFuture<TMailContent> TMailService::content(const TMailHeader& header,
                                            const QString& attachmentRoot)
{
    auto operation = std::make_shared<TTypedMailOperation<TMailContent>>(
        [header, attachmentRoot](TMailSession& session) {
            return session.content(header, attachmentRoot);
        });
    QFuture<TMailContent> future = operation->future();
    enqueue(std::move(operation));
    return future;
}

QFuture<void> TMailService::remove(const TMailHeader& header)
{
    auto operation = std::make_shared<TTypedMailOperation<void>>(
        [header](TMailSession& session) { session.remove(header); });
    QFuture<void> future = operation->future();
    enqueue(std::move(operation));
    return future;
}

void TMailService::signOff()
{
    if (mState == State::SignedOn) {
        postSignOff();
        return;
    }
    // Waiting work goes first; with nothing waiting there is no session to end.
    if (!mReturned.empty() || !mWaiting.empty())
        mWaiting.push_back({nullptr});
}

bool TMailService::isSignedOn() const
{
    return mState == State::SignedOn;
}

void TMailService::enqueue(std::shared_ptr<TMailOperation> operation)
{
    if (mState == State::SignedOn) {
        postOperation(std::move(operation));
        return;
    }
    mWaiting.push_back({std::move(operation)});
    startLogonIfNeeded();
}

void TMailService::startLogonIfNeeded()
{
    if (mState != State::SignedOff)
        return;
    // An end of session first in line has no session to end.
    while (mReturned.empty() && !mWaiting.empty() && !mWaiting.front().operation)
        mWaiting.pop_front();
    if (mReturned.empty() && mWaiting.empty())
        return;
    mState = State::LoggingOn;
    mLogon.logOn(mParentWindow, this,
                 [this](const TMailLogonResult& result) { logonFinished(result); });
}

void TMailService::logonFinished(const TMailLogonResult& result)
{
    if (!result.succeeded()) {
        failWaiting(std::make_exception_ptr(TMailError(result.error)));
        return;
    }
    mCredentials = result.credentials;
    mTrustAsked = false;
    startSignOn();
}

void TMailService::startSignOn()
{
    mState = State::SigningOn;
    mailPool().start(
        [worker = mWorker, relay = mRelay, signOn = mSignOn, credentials = mCredentials] {
            std::exception_ptr failure;
            try {
                // A session left open by an earlier sign-on ends first.
                worker->endSession();
                worker->session = signOn(credentials.account, credentials.password);
                if (!worker->session)
                    throw TMailError(TMailService::tr("No session with the mail servers opened."));
            } catch (...) {
                failure = asMailError(std::current_exception());
            }
            TMailRelay::post(relay, [failure](TMailService* service) {
                if (service)
                    service->signOnFinished(failure);
            });
        });
}

void TMailService::signOnFinished(const std::exception_ptr& failure)
{
    if (!failure) {
        mState = State::SignedOn;
        handOver();
        return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const TUntrustedCertificateError& error) {
        if (!mTrustAsked) {
            mTrustAsked = true;
            const QPointer<TMailService> self(this);
            const bool trusted =
                mLogon.trustCertificate(mParentWindow, error, mCredentials.account);
            if (!self)
                return;
            if (trusted) {
                startSignOn();
                return;
            }
        }
    } catch (const TMailLogonRefusedError&) {
        mLogon.forgetPassword(mCredentials.account);
    } catch (...) {
    }
    failWaiting(failure);
}

void TMailService::handOver()
{
    while (mState == State::SignedOn && (!mReturned.empty() || !mWaiting.empty())) {
        if (!mReturned.empty()) {
            postOperation(std::move(mReturned.front()));
            mReturned.pop_front();
            continue;
        }
        std::shared_ptr<TMailOperation> operation = std::move(mWaiting.front().operation);
        mWaiting.pop_front();
        if (operation)
            postOperation(std::move(operation));
        else
            postSignOff();
    }
    startLogonIfNeeded();
}

void TMailService::postOperation(std::shared_ptr<TMailOperation> operation)
{
    mailPool().start([worker = mWorker, relay = mRelay, operation = std::move(operation)] {
        if (!worker->session) {
            // The session ended after a failure: back to the interface thread to sign on anew.
            TMailRelay::post(relay, [operation](TMailService* service) {
                if (service)
                    service->requeue(operation);
                else
                    operation->fail(closedError());
            });
            return;
        }
        try {
            operation->run(*worker->session);
        } catch (...) {
            const std::exception_ptr error = asMailError(std::current_exception());
            worker->endSession();
            // The service learns of it before the future's watchers do.
            TMailRelay::post(relay, [](TMailService* service) {
                if (service)
                    service->sessionLost();
            });
            operation->fail(error);
        }
    });
}

void TMailService::postSignOff()
{
    mState = State::SignedOff;
    mailPool().start([worker = mWorker] { worker->endSession(); });
}

void TMailService::requeue(std::shared_ptr<TMailOperation> operation)
{
    mReturned.push_back(std::move(operation));
    if (mState == State::SignedOn)
        handOver();
    else
        startLogonIfNeeded();
}

void TMailService::sessionLost()
{
    if (mState == State::SignedOn)
        mState = State::SignedOff;
}

void TMailService::failWaiting(const std::exception_ptr& error)
{
    mState = State::SignedOff;
    std::deque<std::shared_ptr<TMailOperation>> returned = std::exchange(mReturned, {});
    std::deque<Waiting> waiting = std::exchange(mWaiting, {});
    for (const std::shared_ptr<TMailOperation>& operation : returned)
        operation->fail(error);
    for (const Waiting& item : waiting) {
        if (item.operation)
            item.operation->fail(error);
    }
}

void waitForMailWork()
{
    mailPool().waitForDone();
}
