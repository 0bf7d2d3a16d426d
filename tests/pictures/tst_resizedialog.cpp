/*
 * Tests the resize dialog TReSize1 by driving it with QTest keys and clicks, as a user would. Each
 * test gets a fresh TGlobals whose ProgramFolder is a temporary folder, and a fresh dialog whose
 * help callback records the page names it is given. ask() queues the test's actions on a
 * zero-delay timer, so they run while the dialog's own ask call is waiting for an answer. It then
 * rejects a dialog the actions left open, so no test can hang. The tests check the values in the
 * width and height spin boxes, the check boxes, the dialog's result and the TResizeChoice that
 * comes back.
 */
#include "base/TGlobals.h"
#include "pictures/TReSize1.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class TstResizeDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    // Rebuilt in init() for every test, so no setting carries over from one test to the next.
    std::unique_ptr<TGlobals> mGlobals;
    // Filled by the help callback given to the dialog in init(), and cleared there for each test.
    QStringList mHelpPages;
    std::unique_ptr<TReSize1> mDialog;

    QSpinBox* spin(const QString& field) const
    {
        // Only "height" picks the height box; "width" and any other text pick the width box.
        return mDialog->findChild<QSpinBox*>(field == QLatin1String("height") ? "SpinHeight1"
                                                                              : "SpinWidth1");
    }
    // findChild gives null when no child has that name and type, so a renamed widget shows up as a
    // null dereference in the test.
    QCheckBox* check(const char* name) const { return mDialog->findChild<QCheckBox*>(name); }
    QPushButton* button(const char* name) const { return mDialog->findChild<QPushButton*>(name); }

    // Asks with the picture as opened and the current size (the last selection's after a
    // selection); `whileShown` runs once the dialog shows and closes it as the user would. A
    // dialog it leaves open is cancelled and fails the test.
    std::optional<TResizeChoice> ask(QSize opened, QSize current,
                                     const std::function<void()>& whileShown)
    {
        // The timer fires inside mDialog->ask below, before this function returns, so the captured
        // references are still alive when the lambda runs. The timer's context object is the
        // dialog, so it is dropped if the dialog is destroyed first.
        bool leftOpen = false;
        QTimer::singleShot(0, mDialog.get(), [this, &whileShown, &leftOpen] {
            // Checked first so that a question the dialog did not show runs none of the test's
            // actions.
            if (mDialog->isVisible())
                whileShown();
            if (mDialog->isVisible()) {
                leftOpen = true;
                // Rejecting ends the dialog's ask call, which would otherwise wait for a user who
                // never comes.
                mDialog->reject();
            }
        });
        // The dialog's ask takes the current size first and the opened size second, the reverse of
        // this helper's order.
        const std::optional<TResizeChoice> answer = mDialog->ask(current, opened);
        // The failure is recorded only after the dialog has closed and its ask call has returned.
        if (leftOpen)
            QTest::qFail("the dialog was left open", __FILE__, __LINE__);
        return answer;
    }

    void clickButton(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }

    // Replaces the field's text as a user does: select all, type.
    static void typeInto(QSpinBox* field, const QString& text)
    {
        // Ctrl+A selects the whole text, so the typed digits replace the value instead of being
        // added to it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    // The key event goes straight to the box and toggles it, whichever widget has focus.
    static void toggle(QCheckBox* box) { QTest::keyClick(box, Qt::Key_Space); }

private slots:
    void initTestCase() { QVERIFY(mDir.isValid()); }

    void init()
    {
        mGlobals = std::make_unique<TGlobals>();
        mGlobals->ProgramFolder = mDir.path();
        mHelpPages.clear();
        // The help callback appends to mHelpPages, which the help test compares.
        mDialog = std::make_unique<TReSize1>(*mGlobals,
                                             [this](const QString& page) { mHelpPages << page; });
    }

    // The dialog is destroyed before the next init() makes a new one.
    void cleanup() { mDialog.reset(); }

    void typingFollowsTheAspectRule_data()
    {
        QTest::addColumn<QSize>("opened");
        QTest::addColumn<QSize>("current");
        QTest::addColumn<bool>("keepAspect");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QSize>("expected"); // width x height in the fields

        const QSize picture(800, 600);
        // 800 x 600 with height 300 gives width 300 * 800 / 600 = 400.
        QTest::newRow("height sets the width") << picture << picture << true << "height"
                                               << "300" << QSize(400, 300);
        // Width 1000 gives height 1000 * 600 / 800 = 750.
        QTest::newRow("width sets the height") << picture << picture << true << "width"
                                               << "1000" << QSize(1000, 750);
        QTest::newRow("height alone") << picture << picture << false << "height"
                                      << "300" << QSize(800, 300);
        QTest::newRow("width alone") << picture << picture << false << "width"
                                     << "123" << QSize(123, 600);
        // After a selection of 200 x 100: a width keeps the selection's proportions, a height
        // those of the picture as opened.
        QTest::newRow("selection, width") << picture << QSize(200, 100) << true << "width"
                                          << "300" << QSize(300, 150);
        // Height 150 with the picture's 4:3 gives width 150 * 800 / 600 = 200, not the selection's
        // 2:1, which would give 300.
        QTest::newRow("selection, height") << picture << QSize(200, 100) << true << "height"
                                           << "150" << QSize(200, 150);
        // An empty picture has no proportions: the other field stays as it is.
        QTest::newRow("empty picture, height") << QSize(0, 0) << QSize(0, 0) << true << "height"
                                               << "50" << QSize(0, 50);
        QTest::newRow("empty picture, width") << QSize(0, 0) << QSize(0, 0) << true << "width"
                                              << "70" << QSize(70, 0);
    }

    void typingFollowsTheAspectRule()
    {
        QFETCH(QSize, opened);
        QFETCH(QSize, current);
        QFETCH(bool, keepAspect);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QSize, expected);

        // A previous question with other values must not leak into this one.
        ask(QSize(640, 480), QSize(640, 480), [&] { clickButton("CancelBtn"); });

        // The fields open at the current size, and the aspect box starts checked. A row that wants
        // the aspect off unticks it before typing.
        ask(opened, current, [&] {
            QCOMPARE(spin("height")->value(), current.height());
            QCOMPARE(spin("width")->value(), current.width());
            QVERIFY(check("CHKASPECT")->isChecked());
            if (!keepAspect)
                toggle(check("CHKASPECT"));
            QCOMPARE(check("CHKASPECT")->isChecked(), keepAspect);

            typeInto(spin(field), typed);
            QCOMPARE(spin("width")->value(), expected.width());
            QCOMPARE(spin("height")->value(), expected.height());
            clickButton("CancelBtn");
        });
    }

    void okOrEnterHandsTheSizeBack_data()
    {
        QTest::addColumn<QString>("way"); // "height", "width": Enter in that field
        QTest::newRow("Enter in height") << "height";
        QTest::newRow("Enter in width") << "width";
        QTest::newRow("OK button") << "ok";
    }

    void okOrEnterHandsTheSizeBack()
    {
        QFETCH(QString, way);

        // Resample starts checked, so one toggle turns it off. Height 300 with the aspect kept
        // gives 400 x 300.
        const std::optional<TResizeChoice> answer = ask(QSize(800, 600), QSize(800, 600), [&] {
            toggle(check("CHKRESAMPLE"));
            typeInto(spin("height"), QStringLiteral("300"));
            if (way == QLatin1String("ok"))
                clickButton("OKBtn1");
            else
                QTest::keyClick(spin(way), Qt::Key_Return);
        });
        // Whichever way was taken, the dialog must close accepted and hand back the size.
        QVERIFY(!mDialog->isVisible());
        QCOMPARE(mDialog->result(), int(QDialog::Accepted));
        QVERIFY(answer.has_value());
        QCOMPARE(answer->size, QSize(400, 300));
        QVERIFY(!answer->resample);
    }

    void everyOtherWayOutCancels_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel button") << "cancel";
        QTest::newRow("window frame") << "frame";
        QTest::newRow("Escape key") << "escape";
    }

    void everyOtherWayOutCancels()
    {
        QFETCH(QString, way);

        // The typed height must be thrown away by every way out.
        const std::optional<TResizeChoice> answer = ask(QSize(800, 600), QSize(800, 600), [&] {
            typeInto(spin("height"), QStringLiteral("300"));
            if (way == QLatin1String("cancel"))
                clickButton("CancelBtn");
            else if (way == QLatin1String("frame"))
                QVERIFY(mDialog->close());
            else
                QTest::keyClick(spin("height"), Qt::Key_Escape);
        });
        QVERIFY(!mDialog->isVisible());
        // A rejected dialog gives no answer at all, not the size typed before closing.
        QCOMPARE(mDialog->result(), int(QDialog::Rejected));
        QVERIFY(!answer.has_value());
    }

    void checkBoxesKeptFromQuestionToQuestion()
    {
        // The first question turns both boxes off. The second must open with them still off, even
        // though the dialog is the same object asked again.
        const std::optional<TResizeChoice> first = ask(QSize(800, 600), QSize(800, 600), [&] {
            toggle(check("CHKASPECT"));
            toggle(check("CHKRESAMPLE"));
            clickButton("OKBtn1");
        });
        QVERIFY(first.has_value());
        QVERIFY(!first->resample);

        const std::optional<TResizeChoice> second = ask(QSize(800, 600), QSize(800, 600), [&] {
            QVERIFY(!check("CHKASPECT")->isChecked());
            QVERIFY(!check("CHKRESAMPLE")->isChecked());
            typeInto(spin("height"), QStringLiteral("300"));
            // With the aspect off, height 300 leaves the width at 800, so the answer is 800 x 300.
            QCOMPARE(spin("width")->value(), 800);
            toggle(check("CHKRESAMPLE"));
            clickButton("OKBtn1");
        });
        QVERIFY(second.has_value());
        QCOMPARE(second->size, QSize(800, 300));
        QVERIFY(second->resample);
    }

    // Fields that cut 12000 down to 9999 would hand a distorted size back on a plain OK.
    void pictureLargerThanTheFieldsKeepsItsSize()
    {
        // Both sides exceed 9999; the fields must show them unchanged so that Enter hands back the
        // same size.
        const std::optional<TResizeChoice> large = ask(QSize(12000, 8000), QSize(12000, 8000), [&] {
            QCOMPARE(spin("width")->value(), 12000);
            QCOMPARE(spin("height")->value(), 8000);
            QTest::keyClick(spin("height"), Qt::Key_Return);
        });
        QVERIFY(large.has_value());
        QCOMPARE(large->size, QSize(12000, 8000));

        // After the large picture, the fields' maximum must be back at kMaxSide for an ordinary
        // picture.
        ask(QSize(800, 600), QSize(800, 600), [&] {
            QCOMPARE(spin("width")->value(), 800);
            QCOMPARE(spin("height")->value(), 600);
            QCOMPARE(spin("width")->maximum(), TReSize1::kMaxSide);
            QCOMPARE(spin("height")->maximum(), TReSize1::kMaxSide);
            clickButton("CancelBtn");
        });
    }

    // A second question while one is open gets no answer and leaves the first one alone.
    void askingTwiceAtOnceIsRefused()
    {
        // Preset to a value, so the check below proves the nested ask returned an empty answer
        // rather than leaving this untouched.
        std::optional<TResizeChoice> second{TResizeChoice{QSize(1, 1), false}};
        const std::optional<TResizeChoice> first = ask(QSize(800, 600), QSize(200, 100), [&] {
            // Asked while the first question is shown, this must return at once, without changing
            // the fields.
            second = mDialog->ask(QSize(5, 5), QSize(5, 5));
            QVERIFY(mDialog->isVisible());
            // Still the first question's current size, not the 5 x 5 of the refused one.
            QCOMPARE(spin("width")->value(), 200);
            clickButton("OKBtn1");
        });
        QVERIFY(!second.has_value());
        QVERIFY(first.has_value());
        // OK with no edits hands back the current size (the selection's), not the size as opened.
        QCOMPARE(first->size, QSize(200, 100));
    }

    void helpShowsTheViewingPicturesPage()
    {
        ask(QSize(800, 600), QSize(800, 600), [&] {
            clickButton("HelpBtn");
            // The help button reports its page through the callback and does not close the dialog.
            QCOMPARE(mHelpPages, QStringList{QStringLiteral("viewing images and pictures.htm")});
            QVERIFY(mDialog->isVisible());
            clickButton("CancelBtn");
        });
    }
};

// QTEST_MAIN makes the application object that widgets need.
QTEST_MAIN(TstResizeDialog)
#include "tst_resizedialog.moc"
