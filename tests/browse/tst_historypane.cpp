/*
 * Tests THistoryPane and its THistoryModel. They cover loading the history file into the tree,
 * finding or adding today's day node and recording openings under it. They also cover clearing and
 * deleting through the pane's buttons, and the heading and open request that follow clicks. init
 * gives each test a fresh sandbox and pane, with a QAbstractItemModelTester checking every model
 * change; cleanup removes the tester, then the pane, then the sandbox. Confirmation boxes block
 * inside the click, so TQuestionAnswerer answers them from a polling timer.
 */
#include "HistoryFixtures.h"

#include "browse/HistoryFile.h"
#include "browse/TFileKinds.h"
#include "browse/THistoryModel.h"
#include "browse/THistoryPane.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace
{

// Answers the next message box with `button` once it shows, and keeps its text.
class TQuestionAnswerer : public QObject
{
public:
    explicit TQuestionAnswerer(QMessageBox::StandardButton button) : mButton(button)
    {
        connect(&mTimer, &QTimer::timeout, this, &TQuestionAnswerer::answer);
        // Polls every 10 ms, so the 500-tick limit gives up after about five seconds without a
        // message box.
        mTimer.start(10);
    }
    QString text() const { return mText; }
    QString caption() const { return mCaption; }

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            // Some other dialog, or none for a long time: close it rather than hang the test.
            if (modal || ++mTicks > 500) {
                mTimer.stop();
                if (modal)
                    modal->close();
            }
            return;
        }
        mTimer.stop();
        mText = box->text();
        mCaption = box->windowTitle();
        // The timer is stopped first, so only the first message box is answered.
        box->button(mButton)->click();
    }

    QMessageBox::StandardButton mButton;
    QTimer mTimer;
    QString mText;
    QString mCaption;
    int mTicks = 0;
};

// The tree as the model shows it, one line per node: "text|icon" for a level-0 node,
// "  text|icon" for an entry.
QStringList describeModel(const THistoryModel& model)
{
    // Reads through the model's textAt and iconAt, so icons show as the numbers the pane assigns,
    // not as ByKind. Only two levels are walked.
    QStringList nodes;
    for (int day = 0; day < model.rowCount(); ++day) {
        const QModelIndex dayIndex = model.index(day, 0);
        nodes << QStringLiteral("%1|%2").arg(model.textAt(dayIndex)).arg(model.iconAt(dayIndex));
        for (int entry = 0; entry < model.rowCount(dayIndex); ++entry) {
            const QModelIndex index = model.index(entry, 0, dayIndex);
            nodes << QStringLiteral("  %1|%2").arg(model.textAt(index)).arg(model.iconAt(index));
        }
    }
    return nodes;
}

} // namespace

class TestHistoryPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsOnADay_data();
    void startsOnADay();
    void restartKeepsDays_data();
    void restartKeepsDays();
    void loadsInOneStep();
    void failedLoadKeepsTree();
    void recordsUnderToday();
    void clearThenRecord();
    void clearButton_data();
    void clearButton();
    void deleteButton_data();
    void deleteButton();
    void clickShowsEntry();
    void doubleClickOpens_data();
    void doubleClickOpens();

private:
    QString fixture(const QStringList& lines);
    QModelIndex nodeAt(int day, int entry = -1) const;
    void showNode(const QModelIndex& index);

    TFileKinds mKinds;
    std::unique_ptr<QTemporaryDir> mSandbox;
    std::unique_ptr<THistoryPane> mPane;
    std::unique_ptr<QAbstractItemModelTester> mTester;
};

void TestHistoryPane::initTestCase()
{
    mKinds.BuildFileKindTables();
    QApplication::setApplicationDisplayName(QStringLiteral("Vantorell Virar Izezar"));
}

void TestHistoryPane::init()
{
    mSandbox = std::make_unique<QTemporaryDir>();
    QVERIFY(mSandbox->isValid());
    // A pane per test keeps the today node and tree from leaking between tests.
    mPane = std::make_unique<THistoryPane>(mKinds);
    mPane->resize(300, 500);
    // Checks the model's answers and signals on every change a test makes.
    mTester = std::make_unique<QAbstractItemModelTester>(
        mPane->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestHistoryPane::cleanup()
{
    // The tester watches the pane's model, so it goes before the pane, and the pane goes before
    // the folder it may have read.
    mTester.reset();
    mPane.reset();
    mSandbox.reset();
}

QString TestHistoryPane::fixture(const QStringList& lines)
{
    return writeHistoryFixture(*mSandbox, historyFileBytes(lines));
}

QModelIndex TestHistoryPane::nodeAt(int day, int entry) const
{
    // An entry of -1 gives the level-0 node itself.
    const QModelIndex dayIndex = mPane->model()->index(day, 0);
    return entry < 0 ? dayIndex : mPane->model()->index(entry, 0, dayIndex);
}

void TestHistoryPane::showNode(const QModelIndex& index)
{
    if (!mPane->isVisible()) {
        mPane->show();
        QVERIFY(QTest::qWaitForWindowExposed(mPane.get()));
    }
    // Expanding gives entry rows a visual rect, and scrolling brings the row into the viewport so
    // a click at its centre lands on it.
    mPane->tree()->expandAll();
    mPane->tree()->scrollTo(index);
}

// Empty lines mean no file, and LoadHistory then returns false. A missing today node is appended
// at the end with icon 8, while a match found ignoring case keeps its own text and icon 5. After
// loading, the pane gives entries icons by kind: jpg 1, avi 2, mp3 3.
void TestHistoryPane::startsOnADay_data()
{
    QTest::addColumn<QStringList>("lines"); // empty: no file
    QTest::addColumn<QString>("today");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<int>("todayRow");

    QTest::newRow("no file") << QStringList{} << "16.12.2025" << QStringList{"16.12.2025|8"} << 0;
    QTest::newRow("today in the file")
        << QStringList{"## 15.12.2025", "/p/a.jpg - ", "## 16.12.2025", "/p/b.avi - "}
        << "16.12.2025"
        << QStringList{"15.12.2025|5", "  /p/a.jpg - |1", "16.12.2025|5", "  /p/b.avi - |2"} << 1;
    QTest::newRow("today in other letter case")
        << QStringList{"## 16-Dec-2025"} << "16-DEC-2025" << QStringList{"16-Dec-2025|5"} << 0;
    QTest::newRow("a new day after the others")
        << QStringList{"## 14.12.2025", "/p/a.mp3 - ", "## 15.12.2025"} << "16.12.2025"
        << QStringList{"14.12.2025|5", "  /p/a.mp3 - |3", "15.12.2025|5", "16.12.2025|8"} << 2;
    // The level-0 node read from an entry line matches today's text, so no day is added; its kind
    // lookup gives 0.
    QTest::newRow("a level-0 node read from an entry line counts")
        << QStringList{"16.12.2025 - "} << "16.12.2025 - " << QStringList{"16.12.2025 - |0"} << 0;
}

void TestHistoryPane::startsOnADay()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, today);
    QFETCH(QStringList, tree);
    QFETCH(int, todayRow);

    const QString path = lines.isEmpty() ? mSandbox->filePath("History.Ini") : fixture(lines);
    QCOMPARE(mPane->LoadHistory(path), !lines.isEmpty());
    mPane->AddTodayHistoryNode(today);

    QCOMPARE(describeModel(*mPane->model()), tree);
    QCOMPARE(mPane->todayNodeIndex(), todayRow);
    // nodeCount counts days and entries, so it equals the number of described lines.
    QCOMPARE(mPane->nodeCount(), tree.size());
}

void TestHistoryPane::restartKeepsDays_data()
{
    QTest::addColumn<QString>("secondDay");
    QTest::addColumn<QStringList>("file");

    QTest::newRow("same day") << "16.12.2025"
                              << QStringList{"## 16.12.2025", "/p/a.jpg - ", "/p/b.txt - "};
    QTest::newRow("next day") << "17.12.2025"
                              << QStringList{"## 16.12.2025", "/p/a.jpg - ", "## 17.12.2025",
                                             "/p/b.txt - "};
}

// Two runs of the program: each loads the file, finds or adds today's node, records one opening
// and saves.
void TestHistoryPane::restartKeepsDays()
{
    QFETCH(QString, secondDay);
    QFETCH(QStringList, file);

    const QString path = mSandbox->filePath("History.Ini");
    const QList<std::pair<QString, QString>> runs{{"16.12.2025", "/p/a.jpg"},
                                                  {secondDay, "/p/b.txt"}};
    for (const auto& [day, opened] : runs) {
        THistoryPane pane(mKinds);
        pane.LoadHistory(path);
        pane.AddTodayHistoryNode(day);
        // The arguments are the entry text, its icon and the day it belongs under.
        pane.recordOpening(historyEntryText(opened), 1, day);
        QVERIFY(pane.SaveHistory(path));
    }
    QCOMPARE(fileBytes(path), historyFileBytes(file));
}

// 30 days with 40 entries each make 1200 entries plus 30 days, or 30 × 41 nodes. The whole load
// must reach the model as a single reset, with no row insertions.
void TestHistoryPane::loadsInOneStep()
{
    QStringList lines;
    for (int day = 0; day < 30; ++day) {
        lines << QStringLiteral("## %1.11.2025").arg(day + 1);
        for (int entry = 0; entry < 40; ++entry)
            lines << QStringLiteral("/p/%1/%2.jpg - ").arg(day).arg(entry);
    }
    const QString path = fixture(lines);

    QSignalSpy resets(mPane->model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(mPane->model(), &QAbstractItemModel::rowsInserted);
    // Shown before loading, so the view is attached to the model while it resets.
    mPane->show();
    QVERIFY(mPane->LoadHistory(path));

    QCOMPARE(resets.size(), 1);
    QCOMPARE(inserts.size(), 0);
    QCOMPARE(mPane->nodeCount(), 30 * 41);
    QCOMPARE(mPane->model()->rowCount(), 30);
    QCOMPARE(mPane->model()->rowCount(nodeAt(29)), 40);
    QCOMPARE(nodeAt(29, 39).data().toString(), "/p/29/39.jpg - ");
    QVERIFY(!nodeAt(29, 39).data(Qt::DecorationRole).value<QIcon>().isNull());
}

void TestHistoryPane::failedLoadKeepsTree()
{
    QVERIFY(mPane->LoadHistory(fixture({"## d", "/p/a.jpg - "})));
    mPane->AddTodayHistoryNode("d");
    // A failed load leaves the tree and today's row as they were.
    QVERIFY(!mPane->LoadHistory(mSandbox->filePath("Other.Ini")));
    QCOMPARE(describeModel(*mPane->model()), (QStringList{"d|5", "  /p/a.jpg - |1"}));
    QCOMPARE(mPane->todayNodeIndex(), 0);
}

void TestHistoryPane::recordsUnderToday()
{
    QVERIFY(mPane->LoadHistory(fixture({"## d1", "/p/a.jpg - ", "## d2", "## d3"})));
    // Finds the existing "d2" ignoring case instead of adding a node.
    mPane->AddTodayHistoryNode("D2");
    mPane->recordOpening(historyEntryText("/p/b.mp3"), 3, "D2");
    mPane->recordOpening(historyEntryText("/p/b.mp3"), 3, "D2");

    // Recording the same path twice keeps both entries. The day that receives an entry shows icon
    // 1 instead of 5.
    QCOMPARE(describeModel(*mPane->model()),
             (QStringList{"d1|5", "  /p/a.jpg - |1", "d2|1", "  /p/b.mp3 - |3", "  /p/b.mp3 - |3",
                          "d3|5"}));
    QCOMPARE(mPane->nodeCount(), 6);
    QVERIFY(mPane->SaveHistory(mSandbox->filePath("History.Ini")));
    QCOMPARE(
        fileBytes(mSandbox->filePath("History.Ini")),
        historyFileBytes({"## d1", "/p/a.jpg - ", "## d2", "/p/b.mp3 - ", "/p/b.mp3 - ", "## d3"}));
}

void TestHistoryPane::clearThenRecord()
{
    QVERIFY(mPane->LoadHistory(fixture({"## d1", "/p/a.jpg - ", "## d2"})));
    mPane->AddTodayHistoryNode("d2");
    // Clearing removes every node and forgets today's row.
    mPane->clearHistory();
    QCOMPARE(mPane->nodeCount(), 0);
    QCOMPARE(mPane->todayNodeIndex(), -1);

    // With no today node left, recording creates the day again at row 0.
    mPane->recordOpening(historyEntryText("/p/c.avi"), 2, "d2");
    QCOMPARE(describeModel(*mPane->model()), (QStringList{"d2|1", "  /p/c.avi - |2"}));
    QCOMPARE(mPane->todayNodeIndex(), 0);
    QVERIFY(mPane->SaveHistory(mSandbox->filePath("History.Ini")));
    QCOMPARE(fileBytes(mSandbox->filePath("History.Ini")),
             historyFileBytes({"## d2", "/p/c.avi - "}));
}

void TestHistoryPane::clearButton_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("nodesLeft");

    QTest::newRow("yes") << QMessageBox::Yes << 0;
    QTest::newRow("no") << QMessageBox::No << 3;
}

void TestHistoryPane::clearButton()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, nodesLeft);

    QVERIFY(mPane->LoadHistory(fixture({"## d1", "/p/a.jpg - ", "## d2"})));
    mPane->show();
    auto* button = mPane->findChild<QPushButton*>("HistClrBtn");
    QVERIFY(button);
    QCOMPARE(button->text(), "Clear Viewing History");

    // Created before the click, which blocks in the confirmation box until it is answered.
    TQuestionAnswerer answerer(answer);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(answerer.text(), "Do You want Clear All History ?");
    QCOMPARE(answerer.caption(), "Vantorell Virar Izezar");
    // Answering No leaves all three nodes: d1, its entry and d2.
    QCOMPARE(mPane->nodeCount(), nodesLeft);
}

// Only entries are deleted. Selecting nothing, a day, or a level-0 node read from an entry line
// leaves the tree unchanged.
void TestHistoryPane::deleteButton_data()
{
    QTest::addColumn<int>("day"); // -1: nothing selected
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("tree");

    const QStringList all{"early.jpg - |1", "d1|5", "  /p/a.jpg - |1", "  /p/b.mp3 - |3", "d2|5"};
    QTest::newRow("nothing selected") << -1 << -1 << all;
    QTest::newRow("a day") << 1 << -1 << all;
    QTest::newRow("a level-0 node read from an entry") << 0 << -1 << all;
    QTest::newRow("an entry") << 1 << 0
                              << QStringList{"early.jpg - |1", "d1|5", "  /p/b.mp3 - |3", "d2|5"};
    QTest::newRow("the last entry")
        << 1 << 1 << QStringList{"early.jpg - |1", "d1|5", "  /p/a.jpg - |1", "d2|5"};
}

void TestHistoryPane::deleteButton()
{
    QFETCH(int, day);
    QFETCH(int, entry);
    QFETCH(QStringList, tree);

    QVERIFY(mPane->LoadHistory(
        fixture({"early.jpg - ", "## d1", "/p/a.jpg - ", "/p/b.mp3 - ", "## d2"})));
    if (day >= 0) {
        const QModelIndex index = nodeAt(day, entry);
        showNode(index);
        // The click makes the row current, and the delete button acts on the current index.
        QTest::mouseClick(mPane->tree()->viewport(), Qt::LeftButton, {},
                          mPane->tree()->visualRect(index).center());
        QCOMPARE(mPane->tree()->currentIndex(), index);
    }
    auto* button = mPane->findChild<QPushButton*>("HistDelBtn");
    QVERIFY(button);
    QCOMPARE(button->text(), "Delete Highlighted Viewing History");
    button->click();
    QCOMPARE(describeModel(*mPane->model()), tree);
}

void TestHistoryPane::clickShowsEntry()
{
    QVERIFY(mPane->LoadHistory(fixture({"## d1", "/p/a.jpg - once", "/p/b.jpg - "})));
    auto* heading = mPane->findChild<QLabel*>("HistoryHeading");
    QVERIFY(heading);
    showNode(nodeAt(0, 0));
    // The heading starts hidden, and clicking a day does not show it.
    QVERIFY(heading->isHidden());
    const QRect treePlace = mPane->tree()->geometry();

    const auto click = [this](const QModelIndex& index) {
        QTest::mouseClick(mPane->tree()->viewport(), Qt::LeftButton, {},
                          mPane->tree()->visualRect(index).center());
        // Lets pending layout and repaint events run before the heading and geometry are checked.
        QCoreApplication::processEvents();
    };
    click(nodeAt(0));
    QVERIFY(heading->isHidden());
    click(nodeAt(0, 0));
    QVERIFY(heading->isVisible());
    QCOMPARE(heading->text(), "/p/a.jpg - once");
    // Showing the heading moves nothing under the mouse.
    QCOMPARE(mPane->tree()->geometry(), treePlace);
    // A day keeps the last entry's text.
    click(nodeAt(0));
    QCOMPARE(heading->text(), "/p/a.jpg - once");
    click(nodeAt(0, 1));
    QCOMPARE(heading->text(), "/p/b.jpg - ");

    // A long entry neither widens the pane nor moves the tree; its whole text is the tip.
    const QString longEntry = "/p/" + QString(400, QLatin1Char('x')) + ".jpg - ";
    mPane->recordOpening(longEntry, 1, "d1");
    showNode(nodeAt(0, 2));
    const int width = mPane->width();
    click(nodeAt(0, 2));
    QCOMPARE(heading->toolTip(), longEntry);
    QVERIFY(heading->text().startsWith("/p/"));
    QCOMPARE(mPane->width(), width);
    // The minimum size hint must not exceed the current width, or a layout could widen the pane.
    QVERIFY(mPane->minimumSizeHint().width() <= width);
    QCOMPARE(mPane->tree()->geometry().top(), treePlace.top());
}

void TestHistoryPane::doubleClickOpens_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("onDay");
    QTest::addColumn<QStringList>("opened");

    // The opened path is the entry's target, the text before the last " - ". Double-clicking a day
    // requests nothing.
    QTest::newRow("recorded entry") << "/p/a.jpg - " << false << QStringList{"/p/a.jpg"};
    QTest::newRow("separator inside the path")
        << "/m/Band - Song.mp3 - " << false << QStringList{"/m/Band - Song.mp3"};
    QTest::newRow("no separator") << "/p/a.mp3" << false << QStringList{"/p/a.mp3"};
    QTest::newRow("day") << "/p/a.jpg - " << true << QStringList{};
}

void TestHistoryPane::doubleClickOpens()
{
    QFETCH(QString, line);
    QFETCH(bool, onDay);
    QFETCH(QStringList, opened);

    QVERIFY(mPane->LoadHistory(fixture({"## d1", "/p/before.jpg - ", line, "/p/after.jpg - "})));
    QSignalSpy spy(mPane.get(), &THistoryPane::openRequested);
    const QModelIndex index = onDay ? nodeAt(0) : nodeAt(0, 1);
    showNode(index);
    // A double click is a click followed by the second press that the view sees as double;
    // between the two the pane has time to lay itself out again, while the mouse stays where it
    // is on the screen.
    QWidget* viewport = mPane->tree()->viewport();
    const QPoint onScreen = viewport->mapToGlobal(mPane->tree()->visualRect(index).center());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFromGlobal(onScreen));
    QCoreApplication::processEvents();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, viewport->mapFromGlobal(onScreen));

    // Each openRequested emission carries the path as its first argument.
    QStringList paths;
    for (const QList<QVariant>& arguments : std::as_const(spy))
        paths << arguments.at(0).toString();
    QCOMPARE(paths, opened);
    // Opening changes nothing in the tree by itself.
    QCOMPARE(mPane->nodeCount(), 4);
}

QTEST_MAIN(TestHistoryPane)
#include "tst_historypane.moc"
