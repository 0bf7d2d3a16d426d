#pragma once

#include <QString>
#include <QStringList>

// The To text of the e-mail window cut into its recipients.
namespace Recipients
{

// Most recipients FindRecipient knows of; a longer To text is still sent to all.
constexpr int kKnownLimit = 100;
// The argument that makes FindRecipient give the number of recipients.
inline const QString kCountRequest = QStringLiteral("9999");

// The To text split at ";", each piece unchanged (not trimmed), at most kKnownLimit pieces; an
// empty last piece is dropped.
QStringList split(const QString& toText);

// With kCountRequest: the number of recipients. Otherwise the number (from 1) of the first
// recipient equal to `address` without regard to case, 0 for an empty address, -1 when none is.
int FindRecipient(const QString& toText, const QString& address);

// The recipients a send goes to: the pieces in order up to the first that is empty or only
// blanks, each as typed.
QStringList sendList(const QString& toText);

// The To text with `address` added: after a ";" unless the text is blank.
QString appended(const QString& toText, const QString& address);

} // namespace Recipients
