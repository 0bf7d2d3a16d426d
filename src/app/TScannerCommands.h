#pragma once

#include "components/ScannerEngine.h"

#include <QList>
#include <QObject>

#include <memory>

class TMediaView1;
class TScannerPanel;
class TScanRunner;
struct TAcquireResult;
struct TDeviceSearch;

// The main window's scanner commands and what they show:
// - start-up fills the scanner source panel with the scanners in the order the engine reports
//   them, selecting the first; the search runs in the background, so the start does not wait;
// - "Twain Select Source" shows the panel at the top left of the client area and minimises the
//   topmost child window; a click on an entry selects that scanner;
// - "Twain Acquire Picture" scans from the selected scanner in the background (busy cursor,
//   progress in status panel 3) into "Pictures/Twain<date><time>.JPG" of the program folder and
//   opens the picture in a picture window with its tab, without a history entry. A scan that
//   fails writes no file and says why in status panel 3. Asked for while the search still runs,
//   it starts when the search ends.
// Interface thread only.
class TScannerCommands : public QObject
{
    Q_OBJECT
public:
    static constexpr int kStatusPanel = 3;

    // Binds the commands and the start-up step; the engine is used from the scanner thread.
    TScannerCommands(TMediaView1& mainWindow, std::shared_ptr<TScannerEngine> engine);
    ~TScannerCommands() override;

    TScannerPanel* panel() const { return mPanel; }
    // The scanners found at start, in the engine's order.
    const QList<TScanDevice>& sources() const { return mSources; }
    // The index of the selected scanner in sources(), or -1.
    int selectedSource() const { return mSelectedSource; }
    bool isAcquiring() const;

    void SelectSource();
    void AcquirePicture();

signals:
    // The search for scanners ended and the panel shows what it found.
    void sourcesFilled();

private:
    void fillSources(const TDeviceSearch& search);
    void showProgress(int percent);
    void acquired(const TAcquireResult& result);
    void setBusy(bool busy);
    void showStatus(const QString& text);

    TMediaView1& mMain;
    TScannerPanel* mPanel;
    TScanRunner* mRunner;
    QList<TScanDevice> mSources;
    QString mSearchError;
    int mSelectedSource = -1;
    bool mAcquireWhenFound = false;
    bool mBusy = false;
};
