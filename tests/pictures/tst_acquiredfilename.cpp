/*
 * Checks the name an acquired picture is saved under: the given folder's Pictures subfolder, then
 * "Twain", the day, month and four-digit year, the locale's time text with its colons dropped, and
 * ".JPG". Each row fixes the locale and the moment, so the time text is predictable.
 */
#include "pictures/AcquiredFileName.h"

#include <QTest>

// The name a picture acquired from a scanner is saved under.
class TstAcquiredFileName : public QObject
{
    Q_OBJECT

private slots:
    void madeFromTheDateAndTheLongTime_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("name");
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale american(QLocale::English, QLocale::UnitedStates);
        const QDate fifthOfMarch(2025, 3, 5);
        // 5 March 2025 at 09:07:03 gives "05032025" and then "090703".
        QTest::newRow("24 hours: only digits")
            << german << QDateTime(fifthOfMarch, QTime(9, 7, 3)) << "Twain05032025090703.JPG";
        QTest::newRow("midnight") << german << QDateTime(QDate(2024, 12, 31), QTime(0, 0, 0))
                                  << "Twain31122024000000.JPG";
        // The expected name shows the colons dropped from "9:07:03 AM" while the blank and AM
        // stay.
        QTest::newRow("12 hours keep the blank and AM")
            << american << QDateTime(fifthOfMarch, QTime(9, 7, 3)) << "Twain0503202590703 AM.JPG";
        QTest::newRow("12 hours keep the blank and PM")
            << american << QDateTime(fifthOfMarch, QTime(21, 30, 59))
            << "Twain0503202593059 PM.JPG";
        // Only colons are removed, so the dots of this locale's time stay in the name.
        QTest::newRow("other separators stay")
            << QLocale(QLocale::Finnish) << QDateTime(fifthOfMarch, QTime(9, 7, 3))
            << "Twain050320259.07.03.JPG";
    }

    void madeFromTheDateAndTheLongTime()
    {
        QFETCH(QLocale, locale);
        QFETCH(QDateTime, now);
        QFETCH(QString, name);
        // The folder is passed without a trailing slash; the expected path adds "/Pictures/"
        // itself.
        QCOMPARE(acquiredFileName(QStringLiteral("/data/vvi"), now, locale),
                 QStringLiteral("/data/vvi/Pictures/") + name);
    }
};

QTEST_GUILESS_MAIN(TstAcquiredFileName)
#include "tst_acquiredfilename.moc"
