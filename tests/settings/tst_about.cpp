/*
 * Tests the about window under QtTest, recording the addresses and help pages it would open
 * through two capturing callbacks. It checks that showing the window resets the calendar to today.
 * It checks that clicking the title opens the home page's Default.Htm whether or not the
 * configured address ends in a slash, and that Help and OK work.
 */
#include "base/TGlobals.h"
#include "settings/TAbout1.h"

#include <QCalendarWidget>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// The about window: the calendar on today, the title opening the home page, Help and closing.
class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void titleOpensTheHomePageAndButtonsWork_data()
    {
        QTest::addColumn<QString>("homePage");
        QTest::addColumn<QString>("opened");
        QTest::newRow("with slash") << "https://example.org/vvi/"
                                    << "https://example.org/vvi/Default.Htm";
        QTest::newRow("without slash") << "https://example.org/vvi"
                                       << "https://example.org/vvi/Default.Htm";
    }

    void titleOpensTheHomePageAndButtonsWork()
    {
        QFETCH(QString, homePage);
        QFETCH(QString, opened);
        TGlobals globals;
        globals.ProgramHomePage = homePage;
        QStringList addresses;
        QStringList helpPages;
        TAbout1 about(
            globals, [&](const QString& address) { addresses << address; },
            [&](const QString& page) { helpPages << page; });
        // A date other than today is set first, so the later comparison proves that showing
        // reselects the current date.
        about.calendar()->setSelectedDate(QDate(2001, 2, 3));
        about.show();
        // Waits for exposure before comparing and clicking.
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.calendar()->selectedDate(), QDate::currentDate());

        QTest::mouseClick(about.title(), Qt::LeftButton);
        QCOMPARE(addresses, QStringList{opened});

        about.findChild<QPushButton*>(QStringLiteral("HelpBtn"))->click();
        QCOMPARE(helpPages, QStringList{QStringLiteral("about vantorell virar izezar.htm")});
        about.findChild<QPushButton*>(QStringLiteral("OKBtn1"))->click();
        // OK is expected to hide the window, not just close a dialog result.
        QVERIFY(!about.isVisible());
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
