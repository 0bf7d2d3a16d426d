#pragma once

#include <QString>

#include <stdexcept>

// The error the play and convert controls throw when a call fails: a file that cannot be opened,
// an operation the engine refuses, a picture that cannot be written. what() is UTF-8 text meant
// for the user; message() gives it back as a QString.
class MediaError : public std::runtime_error
{
public:
    explicit MediaError(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromUtf8(what()); }
};
