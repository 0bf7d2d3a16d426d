#include "base/TGlobals.h"
#include "pictures/TReSize1.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TstResizeDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    std::unique_ptr<TGlobals> mGlobals;
    QStringList mHelpPages;
    std::unique_ptr<TReSize1> mDialog;

    QSpinBox* spin(const QString& field) const
    {
        return mDialog->findChild<QSpinBox*>(field == QLatin1String("height") ? "SpinHeight1"
                                                                              : "SpinWidth1");
    }
    QCheckBox* check(const char* name) const { return mDialog->findChild<QCheckBox*>(name); }
    QPushButton* button(const char* name) const { return mDialog->findChild<QPushButton*>(name); }

    // What the picture window hands over: the picture as opened and the current size (the last
    // selection's after a selection).
    void showDialog(QSize opened, QSize current)
    {
        mGlobals->ResizePictureWidth = opened.width();
        mGlobals->ResizePictureHeight = opened.height();
        mGlobals->ResizeWidth = current.width();
        mGlobals->ResizeHeight = current.height();
        mDialog->show();
        QVERIFY(mDialog->isVisible());
    }

    // Replaces the field's text as a user does: select all, type.
    static void typeInto(QSpinBox* field, const QString& text)
    {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    static void toggle(QCheckBox* box) { QTest::keyClick(box, Qt::Key_Space); }

private slots:
    void initTestCase() { QVERIFY(mDir.isValid()); }

    void init()
    {
        mGlobals = std::make_unique<TGlobals>();
        mGlobals->ProgramFolder = mDir.path();
        mHelpPages.clear();
        mDialog = std::make_unique<TReSize1>(*mGlobals,
                                             [this](const QString& page) { mHelpPages << page; });
    }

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
        QTest::newRow("height sets the width") << picture << picture << true << "height"
                                               << "300" << QSize(400, 300);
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

        // A previous show with other values must not leak into this one.
        showDialog(QSize(640, 480), QSize(640, 480));
        mDialog->hide();

        showDialog(opened, current);
        QCOMPARE(spin("height")->value(), current.height());
        QCOMPARE(spin("width")->value(), current.width());
        QVERIFY(check("CHKASPECT")->isChecked());
        if (!keepAspect)
            toggle(check("CHKASPECT"));
        QCOMPARE(check("CHKASPECT")->isChecked(), keepAspect);

        typeInto(spin(field), typed);
        QCOMPARE(spin("width")->value(), expected.width());
        QCOMPARE(spin("height")->value(), expected.height());
    }

    void okOrEnterStoresTheSize_data()
    {
        QTest::addColumn<QString>("way"); // "height", "width": Enter in that field
        QTest::newRow("Enter in height") << "height";
        QTest::newRow("Enter in width") << "width";
        QTest::newRow("OK button") << "ok";
    }

    void okOrEnterStoresTheSize()
    {
        QFETCH(QString, way);

        showDialog(QSize(800, 600), QSize(800, 600));
        toggle(check("CHKRESAMPLE"));
        typeInto(spin("height"), QStringLiteral("300"));
        mGlobals->Cancelled = true;
        if (way == QLatin1String("ok"))
            QTest::mouseClick(button("OKBtn1"), Qt::LeftButton);
        else
            QTest::keyClick(spin(way), Qt::Key_Return);

        QVERIFY(!mDialog->isVisible());
        QCOMPARE(mDialog->result(), int(QDialog::Accepted));
        QCOMPARE(mGlobals->ResizeHeight, 300);
        QCOMPARE(mGlobals->ResizeWidth, 400);
        QVERIFY(!mGlobals->ResizeResample);
        QVERIFY(!mGlobals->Cancelled);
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

        showDialog(QSize(800, 600), QSize(800, 600));
        typeInto(spin("height"), QStringLiteral("300"));
        if (way == QLatin1String("cancel"))
            QTest::mouseClick(button("CancelBtn"), Qt::LeftButton);
        else if (way == QLatin1String("frame"))
            QVERIFY(mDialog->close());
        else
            QTest::keyClick(spin("height"), Qt::Key_Escape);

        QVERIFY(!mDialog->isVisible());
        QCOMPARE(mDialog->result(), int(QDialog::Rejected));
        QVERIFY(mGlobals->Cancelled);
        QCOMPARE(mGlobals->ResizeHeight, 600);
        QCOMPARE(mGlobals->ResizeWidth, 800);
    }

    void checkBoxesKeptAndResampleSetOnShow()
    {
        showDialog(QSize(800, 600), QSize(800, 600));
        toggle(check("CHKASPECT"));
        toggle(check("CHKRESAMPLE"));
        QTest::mouseClick(button("OKBtn1"), Qt::LeftButton);
        QVERIFY(!mGlobals->ResizeResample);

        showDialog(QSize(800, 600), QSize(800, 600));
        QVERIFY(mGlobals->ResizeResample);
        QVERIFY(!check("CHKASPECT")->isChecked());
        QVERIFY(!check("CHKRESAMPLE")->isChecked());
        typeInto(spin("height"), QStringLiteral("300"));
        QCOMPARE(spin("width")->value(), 800);
    }

    // Fields that cut 12000 down to 9999 would hand a distorted size back on a plain OK.
    void pictureLargerThanTheFieldsKeepsItsSize()
    {
        showDialog(QSize(12000, 8000), QSize(12000, 8000));
        QCOMPARE(spin("width")->value(), 12000);
        QCOMPARE(spin("height")->value(), 8000);
        QTest::keyClick(spin("height"), Qt::Key_Return);
        QVERIFY(!mGlobals->Cancelled);
        QCOMPARE(mGlobals->ResizeWidth, 12000);
        QCOMPARE(mGlobals->ResizeHeight, 8000);

        showDialog(QSize(800, 600), QSize(800, 600));
        QCOMPARE(spin("width")->value(), 800);
        QCOMPARE(spin("height")->value(), 600);
        QCOMPARE(spin("width")->maximum(), TReSize1::kMaxSide);
        QCOMPARE(spin("height")->maximum(), TReSize1::kMaxSide);
    }

    void helpShowsTheViewingPicturesPage()
    {
        showDialog(QSize(800, 600), QSize(800, 600));
        QTest::mouseClick(button("HelpBtn"), Qt::LeftButton);
        QCOMPARE(mHelpPages, QStringList{QStringLiteral("viewing images and pictures.htm")});
        QVERIFY(mDialog->isVisible());
    }
};

QTEST_MAIN(TstResizeDialog)
#include "tst_resizedialog.moc"
