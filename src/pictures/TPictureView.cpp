#include "pictures/TPictureView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace
{

constexpr int kShadowOffset = 5;
constexpr int kMargin = 8;

} // namespace

TPictureView::TPictureView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image1"));
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 64);
}

void TPictureView::setPicture(const QImage& picture)
{
    mPicture = picture;
    update();
}

void TPictureView::setBackground(const QColor& color)
{
    mBackground = color;
    update();
}

void TPictureView::showNormal(int zoomPercent)
{
    mAutoFit = false;
    mAutoStretch = false;
    mZoom = std::max(1, zoomPercent) / 100.0;
    update();
}

void TPictureView::setAutoStretch(bool on)
{
    mAutoStretch = on;
    update();
}

void TPictureView::fitOnce()
{
    mAutoStretch = false;
    mZoom = fitZoom();
    update();
}

void TPictureView::setAutoFit(bool on)
{
    mAutoFit = on;
    update();
}

double TPictureView::fitZoom() const
{
    if (mPicture.isNull())
        return 1.0;
    const double available = std::max(1, width() - 2 * kMargin);
    const double availableHeight = std::max(1, height() - 2 * kMargin);
    return std::min(available / mPicture.width(), availableHeight / mPicture.height());
}

double TPictureView::shownZoom() const
{
    if (mAutoStretch)
        return fitZoom();
    // A fitted picture only shrinks; a small picture keeps its own size.
    if (mAutoFit)
        return std::min(1.0, fitZoom());
    return mZoom;
}

QRectF TPictureView::pictureRect() const
{
    if (mPicture.isNull())
        return {};
    const double zoom = shownZoom();
    const QSizeF size(mPicture.width() * zoom, mPicture.height() * zoom);
    // Centred when it fits, from the top left corner when it does not.
    const double left = std::max<double>(kMargin, (width() - size.width()) / 2);
    const double top = std::max<double>(kMargin, (height() - size.height()) / 2);
    return {QPointF(left, top), size};
}

QPoint TPictureView::toPicture(const QPointF& widgetPoint) const
{
    const QRectF rect = pictureRect();
    const double zoom = shownZoom();
    if (rect.isEmpty() || zoom <= 0)
        return {};
    const QPointF p = (widgetPoint - rect.topLeft()) / zoom;
    return {std::clamp(int(p.x()), 0, mPicture.width() - 1),
            std::clamp(int(p.y()), 0, mPicture.height() - 1)};
}

void TPictureView::setSelectionOutline(const QPainterPath& outline)
{
    mSelection = outline;
    update();
}

void TPictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), mBackground);
    if (mPicture.isNull())
        return;
    const QRectF target = pictureRect();
    // Soft shadow: a few translucent layers down and to the right of the picture.
    for (int i = kShadowOffset; i > 0; --i) {
        painter.fillRect(target.translated(i, i), QColor(0, 0, 0, 18 * (kShadowOffset - i + 1)));
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, mPicture);
    if (!mSelection.isEmpty()) {
        const double zoom = shownZoom();
        painter.translate(target.topLeft());
        painter.scale(zoom, zoom);
        QPen pen(Qt::white, 0, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(mSelection);
        pen.setColor(Qt::black);
        pen.setDashOffset(4);
        painter.setPen(pen);
        painter.drawPath(mSelection);
    }
}

void TPictureView::mousePressEvent(QMouseEvent* event)
{
    emit pressed(toPicture(event->position()), event->button());
}

void TPictureView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::NoButton)
        emit moved(toPicture(event->position()));
}

void TPictureView::mouseReleaseEvent(QMouseEvent* event)
{
    emit released(toPicture(event->position()), event->button());
}

void TPictureView::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doubleClicked();
}
