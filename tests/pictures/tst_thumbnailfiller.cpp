// Filling a thumbnail model: every file gets its turn, the model keeps no more thumbnails than its
// budget allows, and places in sight get theirs back once the budget let them go.
#include "pictures/PicturePool.h"
#include "pictures/TThumbnailFiller.h"
#include "pictures/TThumbnailModel.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace
{

int thumbnailsIn(const TThumbnailModel& model)
{
    int count = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        count += model.data(model.index(row), Qt::DecorationRole).value<QImage>().isNull() ? 0 : 1;
    return count;
}

} // namespace

class TstThumbnailFiller : public QObject
{
    Q_OBJECT

private slots:
    void placesInSightGetTheirThumbnailsBack()
    {
        QTemporaryDir pictures;
        QTemporaryDir cache;
        QStringList files;
        for (int n = 0; n < 12; ++n) {
            QImage picture(60, 40, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(n * 30, 200, 200));
            files << pictures.filePath(QStringLiteral("%1.png").arg(n));
            QVERIFY(picture.save(files.last()));
        }
        // Room for three thumbnails of 40 x 27 at 32 bits.
        const qint64 oneThumbnail = 40 * 27 * 4;
        TThumbnailModel model(3 * oneThumbnail + oneThumbnail / 2);
        model.setFiles(files);
        TThumbnailOrder order;
        order.box = QSize(40, 40);
        order.colorBits = 24;
        order.cache =
            ThumbnailCache(cache.filePath(QStringLiteral("thumbnails")), QStringLiteral("vvi-4.1"));
        std::pair<int, int> inSight{4, 6};
        TThumbnailFiller filler(model, order, [&inSight] { return inSight; });
        QSignalSpy finished(&filler, &TThumbnailFiller::finished);
        filler.start();
        QVERIFY(finished.wait(10000));
        QCOMPARE(filler.done(), 12);
        QCOMPARE(model.rowCount(), 12);
        // The places in sight were made first, then every other; the budget kept three, and the
        // ones in sight are back once the last of the others is in.
        QTRY_VERIFY(model.hasThumbnail(4) && model.hasThumbnail(5) && model.hasThumbnail(6));
        QCOMPARE(thumbnailsIn(model), 3);

        // A scroll brings others into sight: theirs are made again, from the shared cache.
        inSight = {0, 1};
        filler.visibleRowsChanged();
        QTRY_VERIFY(model.hasThumbnail(0) && model.hasThumbnail(1));
        QVERIFY(thumbnailsIn(model) <= 3);
        thumbnailPool().waitForDone();
        QCOMPARE(filler.done(), 12);
    }
};

QTEST_GUILESS_MAIN(TstThumbnailFiller)
#include "tst_thumbnailfiller.moc"
