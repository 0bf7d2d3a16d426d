/*
 * Paints one picture with a shadow at a chosen zoom inside a scroll area and maps mouse events to
 * picture pixels. shownZoom() chooses between a stretch-to-fill zoom, a shrink-only fit and the
 * fixed mZoom. contentSize() turns that zoom into a scrolled size with room for the frame;
 * updateLayout() sets the scroll ranges from it, and pictureRect() places the picture for both
 * painting and coordinate mapping. A press with a panning button starts a drag that moves the
 * scroll bars; any other press, move or release is emitted in picture coordinates.
 */
#include "pictures/TPictureView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kShadowOffset = 5;
constexpr int kMargin = 8;
// Room around the picture: the margin on both sides and the shadow.
constexpr int kFrame = 2 * kMargin + kShadowOffset;
constexpr int kScrollStep = 20;

} // namespace

TPictureView::TPictureView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("Image1"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // paintEvent() fills the whole viewport with the background, so Qt need not erase it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(false);
    setMinimumSize(64, 64);
}

void TPictureView::setPicture(const QImage& picture)
{
    mPicture = picture;
    updateLayout();
}

void TPictureView::setBackground(const QColor& color)
{
    mBackground = color;
    viewport()->update();
}

void TPictureView::showNormal(int zoomPercent)
{
    mAutoFit = false;
    mAutoStretch = false;
    // Percent becomes a factor: 150 gives 1.5; values below 1 are raised to 1 percent, so the zoom
    // stays positive.
    mZoom = std::max(1, zoomPercent) / 100.0;
    updateLayout();
}

void TPictureView::setAutoStretch(bool on)
{
    mAutoStretch = on;
    updateLayout();
}

void TPictureView::fitOnce()
{
    mAutoStretch = false;
    // The zoom is fixed at the current fit; later resizes do not change it unless a fit mode is
    // on.
    mZoom = fitZoom();
    updateLayout();
}

void TPictureView::setAutoFit(bool on)
{
    mAutoFit = on;
    updateLayout();
}

void TPictureView::setLeftButtonSelects(bool selects)
{
    mLeftButtonSelects = selects;
}

double TPictureView::fitZoom() const
{
    if (mPicture.isNull())
        return 1.0;
    // The whole area, as it is without scroll bars: a fitted picture needs none.
    const QSize area = maximumViewportSize();
    const double availableWidth = std::max(1, area.width() - kFrame);
    const double availableHeight = std::max(1, area.height() - kFrame);
    // For an area of 421 × 321 and a picture of 800 × 600: available 400 × 300, zoom min(0.5, 0.5)
    // = 0.5; the smaller ratio keeps the whole picture inside.
    return std::min(availableWidth / mPicture.width(), availableHeight / mPicture.height());
}

double TPictureView::shownZoom() const
{
    // Stretch wins over fit, and fit over the fixed zoom.
    if (mAutoStretch)
        return fitZoom();
    // A fitted picture only shrinks; a small picture keeps its own size.
    if (mAutoFit)
        return std::min(1.0, fitZoom());
    return mZoom;
}

QSize TPictureView::contentSize() const
{
    if (mPicture.isNull())
        return {};
    const double zoom = shownZoom();
    // A fitted picture's size may come out a hair above a whole pixel.
    const auto side = [zoom](int pixels) {
        // 333 pixels at 0.3 gives 99.9, rounded up to 100, plus 21 = 121; the small epsilon stops
        // a product like 400.00000000000006 from rounding up to 401.
        return int(std::ceil(pixels * zoom - 1e-6)) + kFrame;
    };
    return {side(mPicture.width()), side(mPicture.height())};
}

void TPictureView::updateLayout()
{
    const QSize content = contentSize();
    // Content that fits the area without scroll bars needs none, whatever the viewport's size
    // while they are still shown.
    const QSize whole = maximumViewportSize();
    // expandedTo() equals the whole area only when the content fits in both directions; otherwise
    // the viewport's actual size, with the scroll bars taken off, is used.
    const QSize area = whole.expandedTo(content) == whole ? whole : viewport()->size();
    // A range of 0 hides the bar under the ScrollBarAsNeeded policy.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setRange(0, std::max(0, content.height() - area.height()));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setSingleStep(kScrollStep);
    viewport()->update();
}

QRectF TPictureView::pictureRect() const
{
    if (mPicture.isNull())
        return {};
    const double zoom = shownZoom();
    const QSizeF size(mPicture.width() * zoom, mPicture.height() * zoom);
    const QSize area = viewport()->size();
    const QSize content = contentSize();
    // Centred when it fits, scrolled from the margin when it does not.
    const double left = content.width() <= area.width()
                            ? std::max<double>(kMargin, (area.width() - size.width()) / 2)
                            : kMargin - horizontalScrollBar()->value();
    const double top = content.height() <= area.height()
                           ? std::max<double>(kMargin, (area.height() - size.height()) / 2)
                           : kMargin - verticalScrollBar()->value();
    return {QPointF(left, top), size};
}

QPoint TPictureView::toPicture(const QPointF& viewportPoint) const
{
    const QRectF rect = pictureRect();
    const double zoom = shownZoom();
    // Without a picture every point maps to (0, 0).
    if (rect.isEmpty() || zoom <= 0)
        return {};
    const QPointF p = (viewportPoint - rect.topLeft()) / zoom;
    // floor() rounds negative offsets downwards, and the clamp maps points beside the picture to
    // its nearest edge pixel.
    return {std::clamp(int(std::floor(p.x())), 0, mPicture.width() - 1),
            std::clamp(int(std::floor(p.y())), 0, mPicture.height() - 1)};
}

void TPictureView::setSelectionOutline(const QPainterPath& outline)
{
    mSelection = outline;
    viewport()->update();
}

void TPictureView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateLayout();
}

void TPictureView::scrollContentsBy(int, int)
{
    // The deltas are ignored because pictureRect() reads the scroll values afresh at each paint.
    viewport()->update();
}

void TPictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), mBackground);
    if (mPicture.isNull())
        return;
    const QRectF target = pictureRect();
    // Soft shadow: a few translucent layers down and to the right of the picture.
    for (int i = kShadowOffset; i > 0; --i) {
        // i runs from 5 to 1, so alpha goes 18, 36 … 90; the overlapping layers make the shadow
        // darkest next to the picture.
        painter.fillRect(target.translated(i, i), QColor(0, 0, 0, 18 * (kShadowOffset - i + 1)));
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, mPicture);
    if (!mSelection.isEmpty()) {
        const double zoom = shownZoom();
        // The outline is in picture coordinates, so the painter is moved and scaled into the
        // picture's place; pen width 0 keeps a one-pixel line at any zoom.
        painter.translate(target.topLeft());
        painter.scale(zoom, zoom);
        QPen pen(Qt::white, 0, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(mSelection);
        pen.setColor(Qt::black);
        // The black dashes are offset by 4 so they fall in the white line's gaps, keeping the
        // outline visible on light and dark pictures.
        pen.setDashOffset(4);
        painter.setPen(pen);
        painter.drawPath(mSelection);
    }
}

bool TPictureView::pans(Qt::MouseButton button) const
{
    return button == Qt::MiddleButton || (button == Qt::LeftButton && !mLeftButtonSelects);
}

void TPictureView::mousePressEvent(QMouseEvent* event)
{
    // While a pan is under way, presses of other buttons are ignored.
    if (mPanButton != Qt::NoButton)
        return;
    if (pans(event->button())) {
        mPanButton = event->button();
        mPanStart = event->position();
        // The drag is measured from this point and scroll position, not step by step.
        mPanScrollStart = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
        viewport()->setCursor(Qt::ClosedHandCursor);
        return;
    }
    emit pressed(toPicture(event->position()), event->button());
}

void TPictureView::mouseMoveEvent(QMouseEvent* event)
{
    if (mPanButton != Qt::NoButton) {
        const QPointF moved = event->position() - mPanStart;
        // Dragging 30 pixels right lowers the scroll value by 30, so the picture follows the
        // pointer.
        horizontalScrollBar()->setValue(mPanScrollStart.x() - int(std::lround(moved.x())));
        verticalScrollBar()->setValue(mPanScrollStart.y() - int(std::lround(moved.y())));
        return;
    }
    // Viewport tracking is off, and moves are reported only while a button is held.
    if (event->buttons() != Qt::NoButton)
        emit moved(toPicture(event->position()));
}

void TPictureView::mouseReleaseEvent(QMouseEvent* event)
{
    if (mPanButton != Qt::NoButton) {
        // Only the pan's own button ends the pan; releases of other buttons during it are
        // swallowed.
        if (event->button() == mPanButton) {
            mPanButton = Qt::NoButton;
            viewport()->unsetCursor();
        }
        return;
    }
    emit released(toPicture(event->position()), event->button());
}

void TPictureView::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doubleClicked();
}
