/*
 * Cuts the To text at ";" in two ways: split and FindRecipient for looking recipients up, and
 * sendList for sending.
 */
#include "mail/Recipients.h"

namespace Recipients
{

QStringList split(const QString& toText)
{
    QStringList pieces = toText.split(QLatin1Char(';'));
    // Only one trailing empty piece is dropped: "a;b;" gives a and b, but "a;;" gives a and an
    // empty piece.
    if (!pieces.isEmpty() && pieces.constLast().isEmpty())
        pieces.removeLast();
    if (pieces.size() > kKnownLimit)
        pieces.resize(kKnownLimit);
    return pieces;
}

int FindRecipient(const QString& toText, const QString& address)
{
    const QStringList recipients = split(toText);
    // The count request is checked before the empty-address case.
    if (address == kCountRequest)
        return int(recipients.size());
    if (address.isEmpty())
        return 0;
    for (int i = 0; i < recipients.size(); ++i) {
        // Pieces are not trimmed, so looking up "b" in "a; b" gives -1.
        if (recipients.at(i).compare(address, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return -1;
}

QStringList sendList(const QString& toText)
{
    QStringList recipients;
    for (const QString& piece : toText.split(QLatin1Char(';'))) {
        // Unlike split, this stops at the first blank piece and has no limit: "a;;b" sends only to
        // a.
        if (piece.trimmed().isEmpty())
            break;
        recipients.append(piece);
    }
    return recipients;
}

QString appended(const QString& toText, const QString& address)
{
    if (toText.trimmed().isEmpty())
        return address;
    return toText + QLatin1Char(';') + address;
}

} // namespace Recipients
