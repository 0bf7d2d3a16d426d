/*
 * Checks the pure track arithmetic of trackAfterSteps on a table of discs and list positions, and
 * that a CdAudioPlayer with no disc open throws MediaError from each transport command it is
 * given.
 */
#include "components/MediaError.h"
#include "media/CdAudioPlayer.h"

#include <QTest>

class TestCdAudio : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a disc's first track and track count, the steps taken down the list, and the
    // expected track. For example, a disc starting at track 3 plus one step gives 4. Twenty-five
    // steps on a ten-track disc stop at track 10. A step count of -1, meaning nothing is selected,
    // gives the first track.
    void trackFollowsTheListPosition_data()
    {
        QTest::addColumn<int>("firstTrack");
        QTest::addColumn<int>("trackCount");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("track");
        QTest::newRow("first file plays track 1") << 1 << 10 << 0 << 1;
        QTest::newRow("fourth file plays track 4") << 1 << 10 << 3 << 4;
        QTest::newRow("disc starting at track 3") << 3 << 5 << 1 << 4;
        QTest::newRow("past the last track stops on it") << 1 << 10 << 25 << 10;
        QTest::newRow("no selection plays the first") << 1 << 10 << -1 << 1;
    }

    void trackFollowsTheListPosition()
    {
        QFETCH(int, firstTrack);
        QFETCH(int, trackCount);
        QFETCH(int, steps);
        QFETCH(int, track);
        // The device path only fills the CdDisc; the arithmetic under test does not open it.
        QCOMPARE(trackAfterSteps(CdDisc{QStringLiteral("/dev/sr0"), firstTrack, trackCount}, steps),
                 track);
    }

    void commandsWithoutADiscFail()
    {
        // A default-constructed player has no disc, so each command below must throw instead of
        // acting.
        CdAudioPlayer player;
        QVERIFY(!player.isOpen());
        QVERIFY_THROWS_EXCEPTION(MediaError, player.play());
        QVERIFY_THROWS_EXCEPTION(MediaError, player.pause());
        QVERIFY_THROWS_EXCEPTION(MediaError, player.stop());
        QVERIFY_THROWS_EXCEPTION(MediaError, player.nextTrack());
        QVERIFY_THROWS_EXCEPTION(MediaError, player.previousTrack());
    }
};

QTEST_GUILESS_MAIN(TestCdAudio)
#include "tst_cdaudio.moc"
