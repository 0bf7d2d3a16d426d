#pragma once

#include "base/ChildWindowRequest.h"
#include "base/TMdiChild.h"
#include "components/TltmmPlayCtrl.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class CdAudioPlayer;
class QAction;
class QMenu;
class QSlider;
class QSplitter;
class QToolBar;
class TChildWindowHost;
class TltmmConvertCtrl;
class TOrganizerPanel;

// The media player window: plays one video, music or sound file through the play control, or an
// audio CD track through the CD player. A tool bar at the bottom drives play, pause, stop,
// seeking, selection marks, frame steps, capture, continuous play, the video size, volume, mute
// and the position; the marked selection can be saved as an AVI file by the convert control, whose
// progress and end show in the main window's status bar. The play list panel stands beside the
// video, on the left or the right; it saves unsaved play lists when the window is deactivated or
// closed and reloads them when the window is activated.
//
// Made for one file (the caption), shown at once while the file opens in the background (busy
// cursor over the window meanwhile); every command that fails, and an opening that fails, shows
// an error box and is abandoned. A captured frame is written on a worker thread and then opened
// through the host. Interface thread only.
class TChildWin1 : public QWidget, public TMdiChild
{
    Q_OBJECT
public:
    // Plays request.file (a CD track when request.cdAudio). `output`: Headless for tests.
    TChildWin1(TChildWindowHost& host, const TChildWindowRequest& request,
               PlayOutput output = PlayOutput::Screen, QWidget* parent = nullptr);
    ~TChildWin1() override;

    QList<QMenu*> mergedMenus() const override { return mMenus; }
    void activated() override;
    // Unsaved play list changes are saved when another window takes over.
    void deactivated() override;
    int tag() const override { return 1; }
    void closeCdAudio() override;

    TltmmPlayCtrl* player() const { return mPlayer; }
    TltmmConvertCtrl* converter() const { return mConverter.get(); }
    QToolBar* toolBar() const { return mToolBar; }
    // The menu item, tool button or bar with that object name (for tests and the host).
    QAction* command(const QString& objectName) const;
    QSlider* volumeBar() const { return mTrackBar1; }
    TOrganizerPanel* playListPanel() const { return mPlayListPanel; }
    QSlider* positionBar() const { return mTrackBar2; }
    bool isMuted() const { return mMuted; }
    bool repeatOn() const { return mRepeatOn; }
    bool fitToWindow() const { return mFitToWindow; }
    qint64 fileSize() const { return mFileSize; }

    // Saves the play control's selection of its file as an AVI file `target` (Save as AVI once a
    // name is chosen). Returns at once; the conversion reports in the status bar.
    void saveAsAvi(const QString& target);

signals:
    // The conversion started by saveAsAvi() ended.
    void conversionFinished(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildToolBar();
    void buildMenus();
    QAction* addTool(const char* objectName, const QString& hint, const QIcon& icon,
                     std::function<void()> handler);
    void FormShow();
    void showFile();
    void playCdTrack();
    void applyColors();
    // Shows or hides the play list panel, enabling the splitter with it.
    void showPlayLists(bool show);
    void UpdateMediaStatus();

    // Runs a command of the play control or the CD player; a failure shows an error box.
    void attempt(const std::function<void()>& work);
    void runCommand(void (TltmmPlayCtrl::*onPlayer)(), void (CdAudioPlayer::*onCd)());
    void volumeChanged(int position);
    void positionChanged(int position);
    void trackingPositionChanged(int position);
    void toggleMute();
    void toggleRepeat();
    void toggleSize();
    void setSizeMode(int mode);
    void capture();
    void stillPictureSaved(const QString& path, const QString& error);
    void chooseAviTarget();
    void conversionEnded(bool ok, const QString& error);
    void restoreVideoArea();
    // The button picture `name` of the Bmps folder on `tool`; an error box when it is missing.
    void setButtonPicture(QAction* tool, const QString& name);

    TChildWindowHost& mHost;
    QString mFile;
    TltmmPlayCtrl* mPlayer = nullptr;
    std::unique_ptr<TltmmConvertCtrl> mConverter;
    std::unique_ptr<CdAudioPlayer> mCdPlayer;
    QSplitter* mSplitter = nullptr;
    TOrganizerPanel* mPlayListPanel = nullptr;
    QToolBar* mToolBar = nullptr;
    QSlider* mTrackBar1 = nullptr; // volume
    QSlider* mTrackBar2 = nullptr; // position
    QList<QMenu*> mMenus;
    QAction* mContinuousPlayItem = nullptr;

    bool mShown = false;
    bool mCdAudio = false;
    bool mMuted = false;
    bool mRepeatOn = false;
    bool mFitToWindow = false;
    QString mExtension;
    qint64 mFileSize = 0;
};
