#pragma once

#include <QString>

// The e-mail window's To box as the address book reaches it: the To text and the drop-down
// list of known addresses. Interface thread only.
class TRecipientBox
{
public:
    virtual ~TRecipientBox() = default;

    virtual QString toText() const = 0;
    virtual void setToText(const QString& text) = 0;
    // Whether the drop-down list holds exactly `address` (case counts).
    virtual bool knowsAddress(const QString& address) const = 0;
    virtual void addKnownAddress(const QString& address) = 0;
};
