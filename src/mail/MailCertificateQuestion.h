#pragma once

#include <QString>

class QWidget;

// A SHA-256 fingerprint (hex) as people compare it: upper-case byte pairs joined by ":".
QString formatFingerprint(const QString& sha256);

// Asks whether to trust a server certificate no authority vouches for, showing its subject and
// SHA-256 fingerprint; No is the default. True on Yes. Interface thread only.
bool askTrustCertificate(QWidget* parent, const QString& subject, const QString& sha256);
