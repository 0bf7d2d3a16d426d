#include "app/TWindowPlace.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

TWindowPlace::TWindowPlace(QWidget* window) : QObject(window), mWindow(window)
{
    window->installEventFilter(this);
}

void TWindowPlace::place(const QPoint& frameTopLeft, const QSize& size)
{
    mWindow->resize(size);
    mWindow->move(frameTopLeft);
    // Once the native window exists but is not framed yet, move() takes the point for the
    // inside's corner; the native window is told that it is the frame's. (The widget's own
    // place must be set too, or showing the window would put the native window back there.)
    if (QWindow* handle = mWindow->windowHandle())
        handle->setFramePosition(frameTopLeft);
    mNormal = QRect(frameTopLeft, size);
    mFrameTopLeft = frameTopLeft;
    mPlacing = true;
}

QRect TWindowPlace::normalPlace() const
{
    return isNormal() ? currentPlace() : mNormal;
}

bool TWindowPlace::isNormal() const
{
    return !(mWindow->windowState() &
             (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

QRect TWindowPlace::currentPlace() const
{
    // pos() is the frame's corner for a top-level window; size() is the inside.
    return QRect(mWindow->pos(), mWindow->size());
}

bool TWindowPlace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != mWindow || (event->type() != QEvent::Move && event->type() != QEvent::Resize))
        return QObject::eventFilter(watched, event);
    // Until the window is on the screen, a new size (a child window opened at start-up may
    // widen it) would make the native window forget that its place is the frame's.
    QWindow* handle = mWindow->windowHandle();
    if (mPlacing && handle && !handle->isExposed()) {
        if (event->type() == QEvent::Resize)
            handle->setFramePosition(mFrameTopLeft);
    } else {
        mPlacing = false;
        if (isNormal() && mWindow->isVisible())
            mNormal = currentPlace();
    }
    return QObject::eventFilter(watched, event);
}
