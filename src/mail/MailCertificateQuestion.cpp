/*
 * Shows a server certificate's subject and fingerprint in a modal warning box and returns the
 * user's yes or no.
 */
#include "mail/MailCertificateQuestion.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QStringList>

QString formatFingerprint(const QString& sha256)
{
    QStringList pairs;
    // Takes two characters at a time: "ab12cd" becomes "AB:12:CD"; an odd length leaves one
    // character at the end.
    for (qsizetype i = 0; i < sha256.size(); i += 2)
        pairs << sha256.mid(i, 2).toUpper();
    return pairs.join(QLatin1Char(':'));
}

bool askTrustCertificate(QWidget* parent, const QString& subject, const QString& sha256)
{
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                    QMessageBox::tr("No authority vouches for the mail server's certificate.\n\n"
                                    "Subject: %1\nSHA-256: %2\n\n"
                                    "Trust this certificate?")
                        .arg(subject, formatFingerprint(sha256)),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // No is the default so that pressing Enter does not trust the certificate.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
