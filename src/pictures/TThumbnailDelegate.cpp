/*
 * Lays out and paints one cell of the thumbnail sheet from the TThumbnailLook colours and box
 * size. cellSize() stacks, from top to bottom, a gap, the frame, the box, the frame, one label
 * line and a gap. boxIn() centres the box horizontally at that offset, so paint() and sizeHint()
 * share one geometry. paint() takes the thumbnail from DecorationRole and the label from
 * DisplayRole.
 */
#include "pictures/TThumbnailDelegate.h"

#include <QImage>
#include <QPainter>

namespace
{

// Offset in pixels, down and to the right, of the outer shadow step.
constexpr int kShadow = 3;

} // namespace

TThumbnailDelegate::TThumbnailDelegate(QObject* parent) : QAbstractItemDelegate(parent) {}

QSize TThumbnailDelegate::cellSize(const QFontMetrics& metrics) const
{
    // The shadow lies within the room of the selection frame.
    static_assert(kShadow <= TThumbnailLook::frame);
    // With the default 88×88 box, frame 3, gap 5 and a 16-pixel font line: width 88 + 6 = 94,
    // height 5 + 3 + 88 + 3 + 16 + 5 = 120.
    return {mLook.thumbnail.width() + 2 * TThumbnailLook::frame,
            TThumbnailLook::gap + TThumbnailLook::frame + mLook.thumbnail.height() +
                TThumbnailLook::frame + metrics.height() + TThumbnailLook::gap};
}

QRect TThumbnailDelegate::boxIn(const QRect& cell) const
{
    // Integer division rounds an odd leftover toward the left; for example, a 95-pixel cell places
    // the 88-pixel box 3 pixels in.
    const int left = cell.left() + (cell.width() - mLook.thumbnail.width()) / 2;
    const int top = cell.top() + TThumbnailLook::gap + TThumbnailLook::frame;
    return {QPoint(left, top), mLook.thumbnail};
}

void TThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    // The pen, brush and font are changed below on the view's painter, so its state is saved here
    // and restored at the end.
    painter->save();
    const QRect box = boxIn(option.rect);
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        // The selection fill reaches frame pixels past the box on every side, the same room the
        // shadow uses; the box fill below then covers its middle.
        painter->fillRect(box.adjusted(-TThumbnailLook::frame, -TThumbnailLook::frame,
                                       TThumbnailLook::frame, TThumbnailLook::frame),
                          mLook.selected);
    } else {
        // A soft shadow: two steps of darkening below and to the right.
        painter->fillRect(box.translated(kShadow, kShadow), QColor(0, 0, 0, 40));
        // The second step is drawn one pixel closer over the first, so where the two overlap the
        // shade is darker.
        painter->fillRect(box.translated(kShadow - 1, kShadow - 1), QColor(0, 0, 0, 50));
    }
    painter->fillRect(box, mLook.background);

    const QImage thumbnail = index.data(Qt::DecorationRole).value<QImage>();
    if (!thumbnail.isNull()) {
        // Each side is capped at the box's side; a thumbnail no larger than the box is drawn at
        // its own size, centred in the box.
        const QSize size = thumbnail.size().boundedTo(box.size());
        const QRect place(box.left() + (box.width() - size.width()) / 2,
                          box.top() + (box.height() - size.height()) / 2, size.width(),
                          size.height());
        painter->drawImage(place, thumbnail);
    }
    // The border, and an inner border one pixel inside it.
    painter->setPen(mLook.text);
    // Shrunk by one pixel because a one-pixel pen's rectangle covers width + 1 pixels; this keeps
    // the border inside the box.
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    QColor inner = mLook.text;
    inner.setAlpha(80);
    painter->setPen(inner);
    painter->drawRect(box.adjusted(1, 1, -2, -2));

    const QFontMetrics metrics(option.font);
    // The label line starts one pixel below the bottom edge of the selection frame.
    const QRect label(option.rect.left(), box.bottom() + TThumbnailLook::frame + 1,
                      option.rect.width(), metrics.height());
    const QString text =
        metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, label.width());
    if (selected) {
        // The label background hugs the text with 3 pixels on each side, but is never wider than
        // the cell.
        const int width = std::min(label.width(), metrics.horizontalAdvance(text) + 6);
        painter->fillRect(
            QRect(label.left() + (label.width() - width) / 2, label.top(), width, label.height()),
            mLook.selected);
        painter->setPen(mLook.selectedText);
    } else {
        painter->setPen(mLook.text);
    }
    painter->setFont(option.font);
    painter->drawText(label, Qt::AlignHCenter | Qt::AlignTop, text);
    // Focus is a dotted rectangle around the whole cell, in the same colour as the label text.
    if (option.state & QStyle::State_HasFocus) {
        QPen focus(selected ? mLook.selectedText : mLook.text, 1, Qt::DotLine);
        painter->setPen(focus);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize TThumbnailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return cellSize(QFontMetrics(option.font));
}
