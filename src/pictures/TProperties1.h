#pragma once

#include "base/TFileDialogs.h"
#include "pictures/PictureFacts.h"

#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class QPushButton;
class TChildWindowHost;
class TShader;

// The window "File Properties": facts about one file. For a picture: bits per pixel, colour
// count, orientation estimate, height, width, the minimum bitmap size setting (2), the picture's
// format name and its resolution (PictureFacts.h); for a text or document file: its size on
// disk; for any other file, and a name without extension: only the path. Every value is a
// decimal number of at most 11 characters (the format name aside).
//
// Made once, hidden; showFile() shows it modally. The picture is read on the picture pool with
// the busy cursor, its values shown when they arrive; values that arrive after the window closed
// are dropped. A picture that cannot be read says so under the path. OK and Cancel close the
// window. Interface thread only.
class TProperties1 : public QDialog, public TPropertiesDialog
{
    Q_OBJECT
public:
    static constexpr int kClientWidth = 393;
    static constexpr int kClientHeight = 367;
    // The picture component's minimum bitmap size setting, never changed.
    static constexpr int kMinimumBitmapSize = 2;

    explicit TProperties1(TChildWindowHost& host, QWidget* parent = nullptr);

    void showFile(const QString& path, TPropertiesKind kind) override;

    // Whether a picture is being read.
    bool busy() const { return mReading; }

signals:
    // The values of a picture were shown (or the picture could not be read).
    void factsShown();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The rows of values, in the window's order (Label10 to Label18).
    enum Row { Bits, Colors, Orientation, Height, Width, BitmapSize, Design, DpiX, DpiY, RowCount };

    void buildControls();
    void startShowing();
    void readPicture();
    void showFacts(const TPictureFacts& facts);
    void showValue(Row row, const QString& text);
    void setBusy(bool busy);

    TChildWindowHost& mHost;
    QString mPath;
    TPropertiesKind mKind = TPropertiesKind::Other;
    quint64 mReadGeneration = 0;
    bool mReading = false;

    TShader* mBackground = nullptr;
    QLabel* mLabel19 = nullptr;
    QLabel* mProblem = nullptr;
    QLabel* mLabel6 = nullptr;
    std::array<QLabel*, RowCount> mValues{};
    QPushButton* mOkButton = nullptr;
    QPushButton* mCancelButton = nullptr;
    QPushButton* mHelpButton = nullptr;
};
