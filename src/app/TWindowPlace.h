#pragma once

#include <QObject>
#include <QRect>

class QWidget;

// Where a top-level window stands, as Options.INI keeps it: the top-left corner of its outer
// frame (the window manager's title bar and border included) and the size of its inside.
// While the window is maximised, minimised or full screen, normalPlace() is the place it had
// last in its normal state, so that it comes back there. Interface thread only.
class TWindowPlace : public QObject
{
    Q_OBJECT
public:
    explicit TWindowPlace(QWidget* window);

    // Puts the frame's top-left corner at `frameTopLeft` and makes the inside `size` big. Works
    // before and after the window is shown.
    void place(const QPoint& frameTopLeft, const QSize& size);

    // The normal place: x and y of the frame's top-left corner, width and height of the inside.
    QRect normalPlace() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isNormal() const;
    QRect currentPlace() const;

    QWidget* mWindow;
    QRect mNormal;
    // The frame's place asked for before the window was first shown on the screen.
    QPoint mFrameTopLeft;
    bool mPlacing = false;
};
