/*
 * Qt Test cases that drive the TFindFile1 dialog with real mouse and key events, then check what
 * it wrote into a TFolderSearch: FindMask, FindKind and the search folder. Each init builds the
 * kind tables and a search preset to "/tmp", mask "before" and kind 5. It then makes a dialog with
 * two callbacks: one records each help page asked for, and one records the folder a picker would
 * open on and answers with mPickerAnswer. The control helper finds widgets by object name, so
 * every test depends on the dialog's object names. The cleanup order matters because the dialog
 * holds the search it was given.
 */
#include "base/TGlobals.h"
#include "browse/TFileKinds.h"
#include "components/TShader.h"
#include "find/TFindFile1.h"
#include "find/TFolderSearch.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <memory>

// The find dialog driven as a user does: what it leaves in FindMask and FindKind and where it
// moves the search's start folder.
class TestFindFile1 : public QObject
{
    Q_OBJECT

    TGlobals mGlobals;
    // Built in each init before the dialog is made. The pictures test also reads its filterMask,
    // so that expectation follows the table rather than a copied string.
    TFileKinds mFileKinds;
    std::unique_ptr<TFolderSearch> mSearch;
    std::unique_ptr<TFindFile1> mDialog;
    // Every page the help callback received, in order; cleared in init.
    QStringList mHelpPages;
    // What the picker callback returns. It is cleared in init, so a test that sets nothing gets an
    // empty answer, which the cancelled-picker test expects to change nothing.
    QString mPickerAnswer;
    // Every start folder the picker callback was called with, so tests can check both that it ran
    // and where it opened.
    QStringList mPickerStarts;

    // qFatal ends the whole test run, not only the current case, so a renamed control stops every
    // later test too.
    template <typename T> T* control(const char* name) const
    {
        T* found = mDialog->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QLineEdit* text1() const { return control<QLineEdit>("Text1"); }
    QCheckBox* beginFolder() const { return control<QCheckBox>("CHKBEGINFOLDER"); }

    // Clicks a kind button on its indicator, as a user does.
    void check(const char* kind) const
    {
        QRadioButton* button = control<QRadioButton>(kind);
        // The click lands at x=6 and half the button's height, on the indicator, so it hits
        // whatever the caption's length. QVERIFY in this helper only returns from the helper: the
        // calling test records the failure and goes on.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        QVERIFY(button->isChecked());
    }

    // 559 x 480, wider only where the fonts need it to show every caption whole.
    QSize designSize() const
    {
        // Each dimension grows separately to the minimum size hint. For example, a hint of 600 x
        // 400 gives 600 x 480.
        const QSize size(TFindFile1::kWidth, TFindFile1::kHeight);
        return size.expandedTo(mDialog->minimumSizeHint());
    }

    void showDialog()
    {
        mDialog->show();
        // Waits until the window is really on screen, so later clicks and key presses reach live
        // widgets.
        QVERIFY(QTest::qWaitForWindowExposed(mDialog.get()));
    }

    // Clears the field by selecting all and pressing Delete, then sends each character as a key
    // event, so the line edit's own editing runs as it would for a user.
    void type(const QString& text)
    {
        text1()->setFocus();
        text1()->selectAll();
        QTest::keyClick(text1(), Qt::Key_Delete);
        QTest::keyClicks(text1(), text);
    }

private slots:
    void init()
    {
        mFileKinds.BuildFileKindTables();
        // The preset mask "before" and kind 5 are values the dialog should never produce. The
        // leave-without-choice test relies on them to show that nothing was written.
        mSearch = std::make_unique<TFolderSearch>(mGlobals);
        mSearch->setSearchFolder(QStringLiteral("/tmp"));
        mSearch->FindMask = QStringLiteral("before");
        mSearch->FindKind = 5;
        mHelpPages.clear();
        mPickerStarts.clear();
        mPickerAnswer.clear();
        // The picker callback ignores its parent widget argument. Both callbacks capture this, so
        // they only write to the test's own members.
        mDialog = std::make_unique<TFindFile1>(
            mGlobals, mFileKinds, *mSearch, [this](const QString& page) { mHelpPages << page; },
            [this](QWidget*, const QString& start) {
                mPickerStarts << start;
                return mPickerAnswer;
            });
    }

    void cleanup()
    {
        // The dialog goes first because it was given *mSearch by reference.
        mDialog.reset();
        mSearch.reset();
    }

    void firstShowingOffersTheKinds()
    {
        showDialog();
        QCOMPARE(mDialog->windowTitle(), QStringLiteral("Find Files or File Types"));
        QCOMPARE(mDialog->size(), designSize());
        const QList<QRadioButton*> kinds = mDialog->findChildren<QRadioButton*>();
        // Counts every radio button child, so an added or removed kind fails here.
        QCOMPARE(kinds.size(), 35);
        QVERIFY(control<QRadioButton>("RDFIND01")->isChecked());
        QCOMPARE(control<QRadioButton>("RDFIND01")->toolTip(),
                 QStringLiteral("Find JPEG and JPEG 2000 Files."));
        QCOMPARE(control<QRadioButton>("RDFIND35")->text(),
                 QStringLiteral("Enter File Name or letters to Locate"));
        QCOMPARE(control<QRadioButton>("RDFIND35")->toolTip(),
                 QStringLiteral("Enter File Name or letters to Locate"));
        QVERIFY(!beginFolder()->isChecked());
        // One group: checking a kind unchecks the others.
        check("RDFIND20");
        // After checking RDFIND20, exactly one of the 35 buttons may be checked, which proves they
        // share one exclusive group.
        int checked = 0;
        for (QRadioButton* kind : kinds)
            checked += kind->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);
    }

    // Buttons 1 to 29 give the filter row one lower than their number (RDFIND29 gives 28), but
    // RDFIND33 gives 34, RDFIND34 gives 35 and RDFIND35 gives 37.
    void okLeavesTheKindsChoice_data()
    {
        QTest::addColumn<QString>("kind"); // empty: the kind checked at first
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<int>("filterRow");

        QTest::newRow("default state") << ""
                                       << ""
                                       << "*.JPG;*.JPEG;*J2K;*.JP2" << 0;
        // The typed "x" is ignored because a kind other than RDFIND35 is checked; the kind's own
        // list becomes the mask.
        QTest::newRow("video") << "RDFIND29"
                               << "x"
                               << "*.AVI;*.MPG;*.MPEG;*.MOV;*.ASF;*.ASX;*.WMV;*.MP2;*.MP4;*.FLV"
                               << 28;
        QTest::newRow("text kind skips two rows") << "RDFIND33"
                                                  << ""
                                                  << "*.TXT;*.RTF;*.INI;*.LOG;*.BAT;*.BAK;*.DOS;"
                                                     "*.SYS;*.DOC;*.WPS;*.WDB;*.WRI;*.LST;*.HTM;"
                                                     "*.HTML;*.SHTM;*.SHTML;*.ASP;*.URL;*.MSG;"
                                                     "*.PDF;*.PHP;*.EML"
                                                  << 34;
        QTest::newRow("database") << "RDFIND34"
                                  << ""
                                  << "*.DBF;*.DB;*.MDB" << 35;
        // Leading and trailing blanks, the tab included, are trimmed, while the inner space stays
        // in the mask.
        QTest::newRow("name between blanks") << "RDFIND35"
                                             << "  holiday photo.jpg \t"
                                             << "holiday photo.jpg" << 37;
        // A field of blanks only gives an empty mask, but the typed-name row 37 is still stored.
        QTest::newRow("only blanks") << "RDFIND35"
                                     << "    "
                                     << "" << 37;
    }

    void okLeavesTheKindsChoice()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, mask);
        QFETCH(int, filterRow);
        showDialog();
        if (!kind.isEmpty())
            check(qPrintable(kind));
        type(typed);
        QTest::mouseClick(control<QPushButton>("OKBtn1"), Qt::LeftButton);
        QVERIFY(!mDialog->isVisible());
        QCOMPARE(mDialog->result(), int(QDialog::Accepted));
        QCOMPARE(mSearch->FindMask, mask);
        QCOMPARE(mSearch->FindKind, filterRow);
        // OK keeps the start folder, which setSearchFolder already stored as "/tmp/" with a
        // trailing slash.
        QCOMPARE(mSearch->searchFolder(), QStringLiteral("/tmp/"));
    }

    // "Any or all Picture Files" searches with the filter table's all-pictures masks.
    void anyPictureSearchesTheAllPicturesMasks()
    {
        showDialog();
        check("RDFIND32");
        QTest::mouseClick(control<QPushButton>("OKBtn1"), Qt::LeftButton);
        // Row and mask both come from FilterRow::Pictures, so the check holds even if the table's
        // mask list changes; the PNG check makes sure that list is not empty.
        QCOMPARE(mSearch->FindKind, FilterRow::Pictures);
        QCOMPARE(mSearch->FindMask, mFileKinds.filterMask(FilterRow::Pictures));
        QVERIFY(mSearch->FindMask.contains(QLatin1String("*.PNG")));
    }

    void enterActsAsOkWhateverKindIsChecked()
    {
        showDialog();
        check("RDFIND03");
        // The typed name is ignored because RDFIND03 is checked; the expected result is that
        // kind's "*.BMP" and row 2.
        type(QStringLiteral("holiday.jpg"));
        int accepted = 0;
        // The counter shows that Return accepts exactly once and does not also trigger another
        // path to accept.
        connect(mDialog.get(), &QDialog::accepted, this, [&accepted] { ++accepted; });
        QTest::keyClick(text1(), Qt::Key_Return);
        QVERIFY(!mDialog->isVisible());
        QCOMPARE(accepted, 1);
        QCOMPARE(mSearch->FindMask, QStringLiteral("*.BMP"));
        QCOMPARE(mSearch->FindKind, 2);
    }

    void waysOutWithoutAChoice_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close box") << "close";
        QTest::newRow("Escape") << "escape";
    }

    // Each of the three ways must give Rejected, leave the preset mask and kind untouched, and
    // keep RDFIND08 checked when the dialog is shown again.
    void waysOutWithoutAChoice()
    {
        QFETCH(QString, way);
        showDialog();
        check("RDFIND08");
        if (way == QLatin1String("cancel"))
            QTest::mouseClick(control<QPushButton>("CancelBtn"), Qt::LeftButton);
        else if (way == QLatin1String("close"))
            QVERIFY(mDialog->close());
        else
            QTest::keyClick(text1(), Qt::Key_Escape);
        QVERIFY(!mDialog->isVisible());
        QCOMPARE(mDialog->result(), int(QDialog::Rejected));
        QCOMPARE(mSearch->FindMask, QStringLiteral("before"));
        QCOMPARE(mSearch->FindKind, 5);
        // The kind stays checked for the next showing.
        showDialog();
        QVERIFY(control<QRadioButton>("RDFIND08")->isChecked());
    }

    void pickedFolderThenBeginningOfDisk()
    {
        showDialog();
        mPickerAnswer = QStringLiteral("/usr/share");
        QTest::mouseClick(control<QToolButton>("StrtSrchBtn"), Qt::LeftButton);
        // The picker opens on the current search folder as stored, trailing slash included.
        QCOMPARE(mPickerStarts, QStringList{QStringLiteral("/tmp/")});
        // The picked folder gains a trailing slash in the search, but the text field shows it as
        // picked, without one.
        QCOMPARE(mSearch->searchFolder(), QStringLiteral("/usr/share/"));
        QCOMPARE(text1()->text(), QStringLiteral("/usr/share"));
        QVERIFY(!beginFolder()->isChecked());

        QTest::mouseClick(beginFolder(), Qt::LeftButton);
        // Checking the beginning-of-disk box sets "/" at once, before OK.
        QCOMPARE(mSearch->searchFolder(), QStringLiteral("/"));
        QTest::mouseClick(control<QPushButton>("OKBtn1"), Qt::LeftButton);
        QCOMPARE(mSearch->searchFolder(), QStringLiteral("/"));
    }

    void pickingAFolderUnchecksTheBeginningOfDisk()
    {
        showDialog();
        QTest::mouseClick(beginFolder(), Qt::LeftButton);
        QVERIFY(beginFolder()->isChecked());
        mPickerAnswer = QStringLiteral("/usr");
        QTest::mouseClick(control<QToolButton>("StrtSrchBtn"), Qt::LeftButton);
        QVERIFY(!beginFolder()->isChecked());
        // Unchecking by hand changes nothing; OK leaves the picked folder.
        QTest::mouseClick(beginFolder(), Qt::LeftButton);
        QTest::mouseClick(beginFolder(), Qt::LeftButton);
        QVERIFY(!beginFolder()->isChecked());
        // The first of the two clicks checked the box and set "/". The second unchecked it without
        // bringing back "/usr/", so the folder stays "/" until the next pick.
        QCOMPARE(mSearch->searchFolder(), QStringLiteral("/"));
        mPickerAnswer = QStringLiteral("/usr");
        QTest::mouseClick(control<QToolButton>("StrtSrchBtn"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>("OKBtn1"), Qt::LeftButton);
        QCOMPARE(mSearch->searchFolder(), QStringLiteral("/usr/"));
    }

    void cancelledPickerChangesNothing()
    {
        showDialog();
        type(QStringLiteral("kept"));
        QTest::mouseClick(beginFolder(), Qt::LeftButton);
        // Resets the folder by hand after the checkbox set "/". An unchanged "/tmp/" afterwards
        // then shows that the empty picker answer changed nothing.
        mSearch->setSearchFolder(QStringLiteral("/tmp"));
        QTest::mouseClick(control<QToolButton>("StrtSrchBtn"), Qt::LeftButton);
        QCOMPARE(mPickerStarts.size(), 1);
        QCOMPARE(mSearch->searchFolder(), QStringLiteral("/tmp/"));
        QCOMPARE(text1()->text(), QStringLiteral("kept"));
        QVERIFY(beginFolder()->isChecked());
    }

    void helpLeavesTheDialogOpen()
    {
        showDialog();
        QTest::mouseClick(control<QPushButton>("HelpBtn"), Qt::LeftButton);
        // The help button sends this one fixed page name and does not close the dialog.
        QCOMPARE(mHelpPages, QStringList{QStringLiteral("finding multimedia files.htm")});
        QVERIFY(mDialog->isVisible());
    }

    void colorsAndSizeOnEveryShowing()
    {
        // The numbers hold red in the low byte: EntryBackColor 0x00FFFF shows as QColor(255, 255,
        // 0), and SelectionTextColor 0xFF0000 shows as blue text.
        mGlobals.SelectionBackColor = 0x0000FF;
        mGlobals.SelectionBackColorTo = 0x00FF00;
        mGlobals.SelectionTextColor = 0xFF0000;
        mGlobals.EntryBackColor = 0x00FFFF;
        mGlobals.BoldText = true;
        showDialog();
        auto* panel = mDialog->findChild<TShader*>();
        QVERIFY(panel);
        // The shader panel gets the two selection colors as they are, with no byte swap.
        QCOMPARE(panel->fromColor(), 0x0000FF);
        QCOMPARE(panel->toColor(), 0x00FF00);
        QCOMPARE(text1()->palette().color(QPalette::Base), QColor(255, 255, 0));
        QRadioButton* kind = control<QRadioButton>("RDFIND12");
        QCOMPARE(kind->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(kind->font().bold());
        QVERIFY(beginFolder()->font().bold());

        mDialog->hide();
        // Hiding, resizing and changing the globals before showing again checks that size, colors
        // and bold are applied on every showing, not only once.
        mDialog->resize(300, 300);
        mGlobals.EntryBackColor = 0x00FF00;
        mGlobals.BoldText = false;
        showDialog();
        QCOMPARE(mDialog->size(), designSize());
        QCOMPARE(text1()->palette().color(QPalette::Base), QColor(0, 255, 0));
        QVERIFY(!kind->font().bold());
    }
};

QTEST_MAIN(TestFindFile1)
#include "tst_findfile1.moc"
