/*
 * Drives the find text dialog the way a user would and checks what each way of closing it leaves
 * in TGlobals::TextToFind. init builds a fresh TFindText1 on the shared globals before every test,
 * sets TextToFind to "before" and wires the help callback to collect the requested pages in
 * mHelpPages. showAndType then shows the dialog and replaces the field's contents with simulated
 * keystrokes. The table rows show that OK and Enter store the field verbatim, Cancel and Escape
 * store an empty string, and closing through the window frame keeps the earlier text.
 */
#include "base/TGlobals.h"
#include "documents/TFindText1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The find text dialog driven as a user does: what it hands over in TextToFind.
class TestFindText : public QObject
{
    Q_OBJECT

    TGlobals mGlobals;
    QStringList mHelpPages;
    std::unique_ptr<TFindText1> mDialog;

    // Children are found by object name, so renaming a widget in the dialog makes these lookups
    // return null and the test crash on first use.
    QLineEdit* field() const { return mDialog->findChild<QLineEdit*>(QStringLiteral("Text1")); }
    QPushButton* button(const char* name) const
    {
        return mDialog->findChild<QPushButton*>(QLatin1String(name));
    }

    // Waiting for exposure lets the key clicks reach a visible field. Selecting all and deleting
    // first empties whatever the field already shows, because a reshown dialog keeps its earlier
    // text, as secondShowKeepsTheText checks.
    void showAndType(const QString& text)
    {
        mDialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(mDialog.get()));
        field()->selectAll();
        QTest::keyClick(field(), Qt::Key_Delete);
        QTest::keyClicks(field(), text);
    }

private slots:
    // Runs before every test function, so each one starts from TextToFind "before", no recorded
    // help pages and a new dialog. Assigning the unique_ptr destroys the previous dialog.
    void init()
    {
        mGlobals.TextToFind = QStringLiteral("before");
        mHelpPages.clear();
        mDialog = std::make_unique<TFindText1>(mGlobals,
                                               [this](const QString& page) { mHelpPages << page; });
    }

    void waysOut_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("expected");
        QTest::newRow("OK keeps the blanks") << " red car "
                                             << "ok"
                                             << " red car ";
        QTest::newRow("Enter acts as OK") << "boat"
                                          << "enter"
                                          << "boat";
        QTest::newRow("OK with an empty field") << ""
                                                << "ok"
                                                << "";
        QTest::newRow("Cancel clears") << "boat"
                                       << "cancel"
                                       << "";
        QTest::newRow("Escape cancels") << "boat"
                                        << "escape"
                                        << "";
        // The frame row expects "before": a close without any button leaves TextToFind as init set
        // it, even though "boat" was typed.
        QTest::newRow("window frame keeps the old text") << "boat"
                                                         << "frame"
                                                         << "before";
    }

    void waysOut()
    {
        QFETCH(QString, typed);
        QFETCH(QString, way);
        QFETCH(QString, expected);
        showAndType(typed);
        // The way column names the control that ends the dialog. Any value other than the four
        // listed falls through to close(), which is the frame case.
        if (way == QLatin1String("ok"))
            button("OKBtn1")->click();
        else if (way == QLatin1String("enter"))
            QTest::keyClick(field(), Qt::Key_Return);
        else if (way == QLatin1String("cancel"))
            button("CancelBtn")->click();
        else if (way == QLatin1String("escape"))
            QTest::keyClick(field(), Qt::Key_Escape);
        else
            QVERIFY(mDialog->close());
        QVERIFY(!mDialog->isVisible());
        QCOMPARE(mGlobals.TextToFind, expected);
    }

    // After OK the dialog is only hidden, so showing it again must still present the typed text.
    void secondShowKeepsTheText()
    {
        showAndType(QStringLiteral("harbour"));
        button("OKBtn1")->click();
        mDialog->show();
        QCOMPARE(field()->text(), QStringLiteral("harbour"));
    }

    // Help reports one fixed page through the callback. It neither hides the dialog nor stores the
    // typed "x" in TextToFind.
    void helpLeavesTheDialogOpen()
    {
        showAndType(QStringLiteral("x"));
        button("HelpBtn")->click();
        QCOMPARE(mHelpPages,
                 QStringList{QStringLiteral("searching_for_specific_text_in_files.htm")});
        QVERIFY(mDialog->isVisible());
        QCOMPARE(mGlobals.TextToFind, QStringLiteral("before"));
    }
};

QTEST_MAIN(TestFindText)
#include "tst_findtext.moc"
