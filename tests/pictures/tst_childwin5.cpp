// The thumbnail window, driven as a user does: the sheet of a folder's pictures, filled in on
// the thumbnail pool, those in sight first, opened by a double click, and stopped by closing.
#include "base/TGlobals.h"
#include "pictures/PicturePool.h"
#include "pictures/TChildWin5.h"
#include "pictures/TThumbnailFiller.h"
#include "pictures/TThumbnailModel.h"
#include "pictures/ThumbnailCache.h"
#include "pictures/ThumbnailSheet.h"

#include "common/TestChildWindowHost.h"
#include "common/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QImageWriter>
#include <QListView>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <memory>

namespace
{

// A picture of many colours, different for every `seed`.
QImage picture(int width, int height, int seed)
{
    // Format_RGB32 lets each scan line be written directly as an array of QRgb values, one per
    // pixel, with no alpha to handle.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Red and blue wrap with % 256 as the seed shifts them, so each seed gives a different
        // picture. For example, at x = 0 with seed 1, red is 37. Green runs from 0 towards 255
        // down the picture.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x * 255 / width + seed * 37) % 256, y * 255 / height,
                          ((x + y) * 255 / (width + height) + seed * 11) % 256);
    }
    return image;
}

// QImageWriter picks the format from the file suffix. A failed write aborts the whole run through
// qFatal, so no test ever goes on with a missing picture.
void writePicture(const QString& path, const QImage& image)
{
    QImageWriter writer(path);
    writer.setQuality(85);
    if (!writer.write(image))
        qFatal("cannot write %s", qPrintable(path));
}

// A place counts only when its DecorationRole holds a non-null QImage. A place whose thumbnail is
// not made yet converts to a null image and adds 0.
int thumbnailsIn(const TThumbnailModel& model)
{
    int count = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        count += model.data(model.index(row), Qt::DecorationRole).value<QImage>().isNull() ? 0 : 1;
    return count;
}

// Uses the model's default role, so it returns the display texts in row order, which is the order
// the sheet shows.
QStringList labelsOf(const TThumbnailModel& model)
{
    QStringList labels;
    for (int row = 0; row < model.rowCount(); ++row)
        labels << model.data(model.index(row)).toString();
    return labels;
}

// Counts only .png files directly in `folder`, not in subfolders. The tests use it on the
// normal-size cache folder, where they expect one PNG per thumbnail written.
int pngFilesUnder(const QString& folder)
{
    return int(QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files).size());
}

} // namespace

// init gives every test a fresh host, picture folder and thumbnail cache, and cleanup waits on the
// thumbnail pool. Together they keep one test's jobs from writing into another test's folders.
class TstChildWin5 : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mCache;
    // Holds the pictures each test writes; the sheet opens on this folder.
    std::unique_ptr<QTemporaryDir> mFolder;
    // The tests read the status panels, opened files, tip topics and main caption back from this
    // host.
    std::unique_ptr<TestChildWindowHost> mHost;

    // This is the same layout ThumbnailCache uses under the per-test XDG_CACHE_HOME, so files
    // written by the sheet's filler land here.
    QString normalThumbnails() const
    {
        return mCache->filePath(QStringLiteral("thumbnails/normal"));
    }

    // A sheet of `masks` in the test folder, shown at 800 x 600; `listed` runs when its places
    // are there, before any thumbnail is made.
    std::unique_ptr<TChildWin5> openSheet(const QString& masks,
                                          const std::function<void(TChildWin5&)>& listed = {})
    {
        // The folder is the request's file and `masks` its filter. An empty masks string leaves
        // the request's own default.
        auto window = std::make_unique<TChildWin5>(
            *mHost, TChildWindowRequest{.file = mFolder->path(), .masks = masks});
        // The raw pointer is captured because `window` moves out on return. Connecting with
        // `sheet` as context ends the callback with the window.
        TChildWin5* sheet = window.get();
        if (listed)
            connect(sheet, &TChildWin5::listed, sheet, [sheet, listed] { listed(*sheet); });
        // Resizing before show makes the first layout use 800 x 600, which the column counts and
        // in-sight checks rely on.
        window->resize(800, 600);
        window->show();
        return window;
    }

    // The finished check comes first because `filled` may already have been emitted. A spy made
    // after that would wait the full 20 seconds and return false.
    static bool waitFilled(TChildWin5& window)
    {
        if (window.filler() && window.filler()->isFinished())
            return true;
        QSignalSpy filled(&window, &TChildWin5::filled);
        return filled.wait(20000);
    }

private slots:
    // These are set once for the whole run. The same version ends the cache name used in
    // colourBitsApplyToTheShownThumbnails, and the English locale fixes the status texts the tests
    // compare.
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("4.1"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void init()
    {
        // Replacing these removes the previous test's temporary folders, which is why cleanup must
        // first let every thumbnail job end.
        mCache = std::make_unique<QTemporaryDir>();
        mFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(mCache->isValid() && mFolder->isValid());
        // Every test has a thumbnail cache of its own.
        qputenv("XDG_CACHE_HOME", mCache->path().toUtf8());
        // A new host starts with empty panels and empty opened, tip topic and caption records.
        mHost = std::make_unique<TestChildWindowHost>();
        TGlobals& g = mHost->g;
        // These options are the defaults for each test; some tests change one before opening a
        // sheet.
        g.ProgramTitle = QStringLiteral("Vantorell Virar Izezar 4.1");
        g.ThumbHeightCm = 2.2;
        g.ThumbWidthCm = 2.2;
        g.ThumbColorBits = 24;
        g.PictureBackColor = 0x404040;
        g.ThumbBackColor = 16776960;
        g.ThumbTextColor = 0;
        g.ThumbSelectedColor = 16711680;
        g.ThumbSelectedTextColor = 16777215;
    }

    // Without this wait, a job still running could write into a cache or folder that the next init
    // has already deleted.
    void cleanup() { thumbnailPool().waitForDone(); }

    void placesComeAtOnceInTheFinalOrder()
    {
        // The masks below are upper case, so these lower-case .png names must match without regard
        // to case.
        for (int n = 1; n <= 12; ++n)
            writePicture(mFolder->filePath(QStringLiteral("p%1.png").arg(n)), picture(64, 48, n));
        // None of these three files matches the masks, so none may get a place.
        writeTestFile(*mFolder, QStringLiteral("p13.zip"), "PK");
        writeTestFile(*mFolder, QStringLiteral("README"), "text");
        writeTestFile(*mFolder, QStringLiteral("notes.txt"), "text");
        QStringList whenListed;
        int thumbnailsWhenListed = -1;
        // The callback takes its snapshot as soon as the places exist, before any thumbnail is
        // made.
        const auto window = openSheet(QStringLiteral("*.PNG;*.JPG"), [&](TChildWin5& sheet) {
            whenListed = labelsOf(*sheet.model());
            thumbnailsWhenListed = thumbnailsIn(*sheet.model());
        });
        QVERIFY(waitFilled(*window));
        // The expected order is p1, p2, and so on up to p12, not p1, p10, p11. The sheet therefore
        // orders digits by their value.
        QStringList expected;
        for (int n = 1; n <= 12; ++n)
            expected << QStringLiteral("p%1.png").arg(n);
        QCOMPARE(whenListed, expected);
        // Places are listed with no thumbnail yet, and all twelve get one by the time the sheet is
        // filled.
        QCOMPARE(thumbnailsWhenListed, 0);
        QCOMPARE(labelsOf(*window->model()), expected);
        QCOMPARE(thumbnailsIn(*window->model()), 12);
        QCOMPARE(window->model()->data(window->model()->index(0), TThumbnailModel::PathRole),
                 QVariant(mFolder->filePath(QStringLiteral("p1.png"))));
        // Panel 1 carries the picture count and panel 0 the folder's own name.
        QCOMPARE(mHost->panels.value(1), QStringLiteral("Pictures: 12"));
        QCOMPARE(mHost->panels.value(0), QFileInfo(mFolder->path()).fileName());
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    }

    void sizesAndColumnsFollowTheOptions_data()
    {
        // The size column implies 40 pixels per centimetre, so 2.2 cm gives 88.
        QTest::addColumn<double>("widthCm");
        QTest::addColumn<double>("heightCm");
        QTest::addColumn<QSize>("size");
        // Columns of an 800 pixel wide sheet: the view's width by the thumbnail width, rounded,
        // less one, unless fewer fit with their 3-pixel frames beside the scroll bar.
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("narrowColumns"); // 400 pixels wide
        // 800 / 88 is about 9.1, which rounds to 9; less one gives 8 columns. At 400 pixels, 4.5
        // rounds to 5, giving 4.
        QTest::newRow("2.2 cm") << 2.2 << 2.2 << QSize(88, 88) << 8 << 4;
        // 800 / 40 = 20, less one would be 19, but only 17 places fit with their frames beside the
        // scroll bar.
        QTest::newRow("1 by 3 cm: fewer fit") << 1.0 << 3.0 << QSize(40, 120) << 17 << 8;
        QTest::newRow("5 by 1.5 cm") << 5.0 << 1.5 << QSize(200, 60) << 3 << 1;
    }

    void sizesAndColumnsFollowTheOptions()
    {
        QFETCH(double, widthCm);
        QFETCH(double, heightCm);
        QFETCH(QSize, size);
        QFETCH(int, columns);
        QFETCH(int, narrowColumns);
        mHost->g.ThumbWidthCm = widthCm;
        mHost->g.ThumbHeightCm = heightCm;
        // Thirty pictures fill more than one row at every size, so the first row shows the full
        // column count.
        for (int n = 0; n < 30; ++n)
            writePicture(
                mFolder->filePath(QStringLiteral("%1.png").arg(n, 2, 10, QLatin1Char('0'))),
                picture(300, 200, n));
        const auto window = openSheet(QStringLiteral("*.PNG"));
        QVERIFY(waitFilled(*window));
        QCOMPARE(window->thumbnailSize(), size);
        const QImage first =
            window->model()->data(window->model()->index(0), Qt::DecorationRole).value<QImage>();
        // The thumbnail keeps the 3:2 shape. For example, 300 x 200 into 88 x 88 gives 88 x 58,
        // since 88 * 200 / 300 truncates to 58.
        QCOMPARE(first.size(), QSize(300, 200).scaled(size, Qt::KeepAspectRatio));

        QListView* view = window->view();
        QCOMPARE(view->width(), 800);
        QCOMPARE(window->columns(), columns);
        // Counts the places whose top matches the first place's top, which is the length of the
        // first row as actually laid out.
        const auto inFirstRow = [window = window.get(), view] {
            int count = 0;
            const int top = view->visualRect(window->model()->index(0)).top();
            for (int row = 0; row < window->model()->rowCount(); ++row)
                count += view->visualRect(window->model()->index(row)).top() == top ? 1 : 0;
            return count;
        };
        QCOMPARE(inFirstRow(), columns);

        // A narrower window takes fewer columns.
        window->resize(400, 600);
        // The view lays itself out again only after the resize event is handled, so both checks
        // retry until they hold.
        QTRY_COMPARE(window->columns(), narrowColumns);
        QTRY_COMPARE(inFirstRow(), narrowColumns);
    }

    void filesWithoutAPictureLeaveTheSheet()
    {
        writePicture(mFolder->filePath(QStringLiteral("good.png")), picture(64, 48, 1));
        // A .jpg name with content that decodes to no picture must not keep a place.
        writeTestFile(*mFolder, QStringLiteral("bad.jpg"), "\xFF\xD8\xFF not a picture");
        writeTestFile(*mFolder, QStringLiteral("empty.png"), "");
        writeTestFile(*mFolder, QStringLiteral("notes.txt"), "some text");
        // The mask `*.*` takes all four files, so all four are tried, but only one stays on the
        // sheet.
        const auto window = openSheet(QStringLiteral("*.*"));
        QVERIFY(waitFilled(*window));
        QCOMPARE(labelsOf(*window->model()), QStringList({"good.png"}));
        // done() counts every file tried, including the three that gave no picture.
        QCOMPARE(window->filler()->done(), 4);
        QCOMPARE(mHost->panels.value(1), QStringLiteral("Pictures: 1"));
    }

    void aFolderOfOnlyAZipArchiveGivesAnEmptySheet()
    {
        writeTestFile(*mFolder, QStringLiteral("pictures.zip"), "PK");
        const auto window = openSheet(QStringLiteral("*.*"));
        // Passes only if `filled` is also emitted for a sheet with no places at all.
        QVERIFY(waitFilled(*window));
        QCOMPARE(window->model()->rowCount(), 0);
        QCOMPARE(mHost->panels.value(1), QStringLiteral("Pictures: 0"));
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    }

    void colourBitsApplyToTheShownThumbnails_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("mostColours");
        // The most colours a palette of `bits` bits can show: 2 to the power of bits.
        QTest::newRow("1 bit") << 1 << 2;
        QTest::newRow("4 bits") << 4 << 16;
        // At 24 bits the bound is the pixel count of the thumbnail, since 400 x 300 fits into 88 x
        // 88 as 88 x 66.
        QTest::newRow("24 bits") << 24 << 88 * 66;
    }

    void colourBitsApplyToTheShownThumbnails()
    {
        QFETCH(int, bits);
        QFETCH(int, mostColours);
        mHost->g.ThumbColorBits = bits;
        writePicture(mFolder->filePath(QStringLiteral("many.png")), picture(400, 300, 3));
        const auto window = openSheet(QStringLiteral("*.PNG"));
        QVERIFY(waitFilled(*window));
        const QImage shown =
            window->model()->data(window->model()->index(0), Qt::DecorationRole).value<QImage>();
        QSet<QRgb> colours;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                colours.insert(shown.pixel(x, y));
        }
        QVERIFY2(colours.size() <= mostColours, qPrintable(QString::number(colours.size())));
        // The lower bound rejects a reduction that collapses to far fewer colours than the depth
        // allows. For example, at 4 bits it requires more than 4 colours.
        QVERIFY(colours.size() > mostColours / 4);
        // The shared cache keeps the thumbnail in full colour, for every program.
        QImage stored;
        // The check opens the shared cache from outside the window, on the same thumbnails folder.
        // The colour reduction applies only to what the sheet shows.
        const ThumbnailCache cache(mCache->filePath(QStringLiteral("thumbnails")),
                                   QStringLiteral("vvi-4.1"));
        QVERIFY(stored.load(cache.thumbnailPath(
            thumbnailUri(mFolder->filePath(QStringLiteral("many.png"))), ThumbnailSize::Normal)));
        QVERIFY(stored.format() != QImage::Format_Indexed8);
    }

    void doubleClickAndEnterOpenThePictureThroughTheHost()
    {
        for (const char* name : {"a.png", "b.png", "c.png"})
            writePicture(mFolder->filePath(QLatin1String(name)), picture(64, 48, 2));
        const auto window = openSheet(QStringLiteral("*.PNG"));
        // An active window gives the view keyboard focus, which the key clicks below depend on.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(waitFilled(*window));
        QListView* view = window->view();
        const QRect second = view->visualRect(window->model()->index(1));
        // The first click selects b.png. The double click then opens it through the host, which
        // records the path.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(mHost->opened, QStringList({mFolder->filePath(QStringLiteral("b.png"))}));

        // The arrow keys move the selection in the focused sheet; Enter opens it.
        QCOMPARE(QApplication::focusWidget(), view);
        // The selection is on b.png, so Right moves it to c.png and Return opens that. The host's
        // record grows in the order of opening.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(mHost->opened, QStringList({mFolder->filePath(QStringLiteral("b.png")),
                                             mFolder->filePath(QStringLiteral("c.png"))}));
    }

    void showingAndActivatingSetTheTipTopicAndCaption()
    {
        mHost->g.ShowStartUpTips = true;
        // Showing the sheet must clear this flag and report its tip topic once.
        mHost->g.FolderChanged = true;
        const auto window = openSheet(QStringLiteral("*.PNG"));
        QCOMPARE(mHost->tipTopics, QList<int>({66}));
        QVERIFY(!mHost->g.FolderChanged);
        QCOMPARE(window->windowTitle(), mFolder->path());
        QCOMPARE(window->view()->objectName(), QStringLiteral("ImageEnMView1"));
        QCOMPARE(window->view()->toolTip(), QStringLiteral("Double Click Picture to Select"));
        // PictureBackColor 0x404040 behind the places, which take the thumbnail colours.
        QCOMPARE(window->view()->viewport()->palette().color(QPalette::Base), QColor(64, 64, 64));
        QCOMPARE(window->view()->palette().color(QPalette::Highlight), QColor(0, 0, 255));

        mHost->g.TipTopic = 80;
        // Activation sets TipTopic back to the sheet's own value and builds the main caption from
        // the program title and the folder path.
        window->activated();
        QCOMPARE(mHost->g.TipTopic, quint16(66));
        QCOMPARE(mHost->mainCaption, "Vantorell Virar Izezar 4.1 - " + mFolder->path());
        // Waiting here lets the filler end while the window still exists.
        QVERIFY(waitFilled(*window));
    }

    void maximisedByOption_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("option set") << true;
        QTest::newRow("option clear") << false;
    }

    void maximisedByOption()
    {
        QFETCH(bool, maximised);
        mHost->g.PictureWindowsMaximized = maximised;
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        // QMdiArea::addSubWindow takes ownership of the window, so `area` deletes it when the test
        // ends.
        auto* window = new TChildWin5(*mHost, TChildWindowRequest{.file = mFolder->path()});
        QMdiSubWindow* frame = area.addSubWindow(window);
        // The frame is given a normal size before showing; with the option set, it must still come
        // out maximised.
        frame->resize(400, 300);
        frame->show();
        QCOMPARE(frame->isMaximized(), maximised);
        QVERIFY(waitFilled(*window));
    }

    void aSecondOpeningReadsTheSharedCache()
    {
        for (int n = 0; n < 6; ++n)
            writePicture(mFolder->filePath(QStringLiteral("%1.jpg").arg(n)), picture(640, 480, n));
        {
            // The block destroys the first window before the second opens, so the second can only
            // get its thumbnails from the cache files on disk.
            const auto first = openSheet(QStringLiteral("*.JPG"));
            QVERIFY(waitFilled(*first));
            // The cache is new for this test, so every thumbnail of the first opening is made from
            // the picture.
            QCOMPARE(first->filler()->fromCache(), 0);
        }
        QCOMPARE(pngFilesUnder(normalThumbnails()), 6);
        const auto second = openSheet(QStringLiteral("*.JPG"));
        QVERIFY(waitFilled(*second));
        QCOMPARE(second->filler()->fromCache(), 6);
        QCOMPARE(thumbnailsIn(*second->model()), 6);
    }

    // The model and filler are still read after close, so closing must hide the window without
    // deleting it.
    void closingMidFillStopsTheWork()
    {
        // Large enough that the sheet is far from full when it closes.
        constexpr int kFiles = 40;
        // One large JPEG is copied rather than encoded 40 times, which keeps the setup quick while
        // each thumbnail stays slow to make.
        writePicture(mFolder->filePath(QStringLiteral("00.jpg")), picture(2400, 1800, 1));
        for (int n = 1; n < kFiles; ++n)
            QVERIFY(QFile::copy(
                mFolder->filePath(QStringLiteral("00.jpg")),
                mFolder->filePath(QStringLiteral("%1.jpg").arg(n, 2, 10, QLatin1Char('0')))));
        int doneAtClose = -1;
        int progressAfterClose = 0;
        // Connecting at listed time catches the first progress, before any thumbnail is made.
        const auto window = openSheet(QStringLiteral("*.JPG"), [&](TChildWin5& sheet) {
            connect(sheet.filler(), &TThumbnailFiller::progressed, &sheet,
                    [&sheet, &doneAtClose, &progressAfterClose](int done) {
                        // Once the sheet is closed, any further progress is counted and fails the
                        // check below.
                        if (doneAtClose >= 0) {
                            ++progressAfterClose;
                            return;
                        }
                        // The count shows in the status bar while the sheet fills.
                        if (done == 2) {
                            doneAtClose = done;
                            sheet.close();
                        }
                    });
        });
        QTRY_COMPARE_WITH_TIMEOUT(doneAtClose, 2, 20000);
        QVERIFY(!window->isVisible());
        // What was running ends; nothing else starts.
        thumbnailPool().waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(progressAfterClose, 0);
        // Only the two thumbnails made before closing reached the model.
        QCOMPARE(thumbnailsIn(*window->model()), 2);
        const int written = pngFilesUnder(normalThumbnails());
        // Jobs already running at close may still finish writing their cache files. That allows up
        // to maxInFlight beyond the two shown.
        QVERIFY2(written <= 2 + TThumbnailFiller::maxInFlight(),
                 qPrintable(QString::number(written)));
        // Closing stops the filler; it does not run it to the end.
        QVERIFY(!window->filler()->isFinished());
        // The count left the status bar with its window.
        QCOMPARE(mHost->panels.value(1), QString());
    }

    void progressShowsInTheStatusBar()
    {
        for (int n = 0; n < 5; ++n)
            writePicture(mFolder->filePath(QStringLiteral("%1.png").arg(n)), picture(64, 48, n));
        QStringList shown;
        const auto window = openSheet(QStringLiteral("*.PNG"), [&](TChildWin5& sheet) {
            connect(sheet.filler(), &TThumbnailFiller::progressed, &sheet,
                    [this, &shown] { shown << mHost->panels.value(1); });
        });
        QVERIFY(waitFilled(*window));
        QCOMPARE(shown,
                 QStringList({"Thumbnails: 0 of 5", "Thumbnails: 1 of 5", "Thumbnails: 2 of 5",
                              "Thumbnails: 3 of 5", "Thumbnails: 4 of 5", "Pictures: 5"}));
    }

    void thePlacesInSightComeFirst()
    {
        // Three hundred small pictures are far more than fit in view, so after scrolling to the
        // bottom most places are out of sight.
        constexpr int kFiles = 300;
        for (int n = 0; n < kFiles; ++n)
            writePicture(
                mFolder->filePath(QStringLiteral("%1.png").arg(n, 3, 10, QLatin1Char('0'))),
                picture(48, 32, n));
        QList<int> madeRows;
        std::pair<int, int> inSight{-1, -1};
        const auto window = openSheet(QStringLiteral("*.PNG"), [&](TChildWin5& sheet) {
            // Scrolled to the end before the first thumbnail is asked for, once the window is
            // shown at its size: the listing may end before the window's first layout.
            QVERIFY(QTest::qWaitForWindowExposed(&sheet));
            QCoreApplication::processEvents();
            sheet.view()->doItemsLayout();
            sheet.view()->scrollToBottom();
            // Holds the first and last rows in sight after the scroll.
            inSight = sheet.visibleRows();
            // Each made thumbnail reports its place through dataChanged, so `madeRows` records the
            // order they were made in.
            connect(sheet.model(), &QAbstractItemModel::dataChanged, &sheet,
                    [&madeRows](const QModelIndex& place) { madeRows << place.row(); });
        });
        QVERIFY(waitFilled(*window));
        // One report arrives per file.
        QCOMPARE(madeRows.size(), kFiles);
        // Scrolled to the bottom, the last row in sight is the last place, and the first lies past
        // the middle.
        QVERIFY(inSight.first > kFiles / 2);
        QCOMPARE(inSight.second, kFiles - 1);
        QListView* view = window->view();
        // The first place counted in sight is in sight, and the one a row above it is not.
        const QRect viewport = view->viewport()->rect();
        QVERIFY(view->visualRect(window->model()->index(inSight.first)).intersects(viewport));
        const int perRow = window->columns();
        // Together with the check above, the range starts at the top of what is in sight and not a
        // row earlier.
        QVERIFY(
            !view->visualRect(window->model()->index(inSight.first - perRow)).intersects(viewport));
        // The places in sight were made before the others, but for the few jobs already under
        // way when a late first layout of the window moved what is in sight (two a thread).
        const int count = inSight.second - inSight.first + 1;
        // The allowance is two jobs for each thread the pool can run at once.
        const int underWay = 2 * QThread::idealThreadCount();
        int outOfSight = 0;
        // Of the first `count` thumbnails made, counts those that lay above the range in sight.
        for (int i = 0; i < count; ++i)
            outOfSight += madeRows[i] < inSight.first ? 1 : 0;
        QVERIFY2(outOfSight <= underWay, qPrintable(QString::number(outOfSight)));
    }
};

// QTEST_MAIN creates the QApplication and runs each private slot as a test. init runs before each
// test and cleanup after it, once per data row for tests with a _data function.
QTEST_MAIN(TstChildWin5)
#include "tst_childwin5.moc"
