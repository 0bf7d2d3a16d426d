#pragma once

#include "mail/MailMessages.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QUnhandledException>

#include <exception>
#include <optional>

// Why a finished future failed, in words for the user, whether its work threw a TMailError
// itself or QtConcurrent wrapped what it threw.
namespace FutureFailure
{

inline QString reason(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const QUnhandledException& wrapped) {
        if (wrapped.exception())
            return reason(wrapped.exception());
    } catch (const TMailError& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
    }
    return QObject::tr("Unknown error");
}

// The result of a finished future, or nullopt with the reason in `error`.
template <typename T> std::optional<T> result(QFuture<T> future, QString* error)
{
    try {
        return future.result();
    } catch (...) {
        *error = reason(std::current_exception());
    }
    return std::nullopt;
}

// Empty when the finished future succeeded, else why it failed.
inline QString of(QFuture<void> future)
{
    try {
        future.waitForFinished();
    } catch (...) {
        return reason(std::current_exception());
    }
    return {};
}

} // namespace FutureFailure
