#pragma once

#include <QAbstractItemDelegate>
#include <QColor>
#include <QSize>

// How the places of the thumbnail sheet look.
struct TThumbnailLook {
    QSize thumbnail{88, 88};        // the thumbnail's box
    QColor background;              // inside the box (ThumbBackColor)
    QColor text;                    // border and label (ThumbTextColor)
    QColor selected;                // selection frame and label background (ThumbSelectedColor)
    QColor selectedText;            // label of a selected place (ThumbSelectedTextColor)
    static constexpr int gap = 5;   // above and below each place
    static constexpr int frame = 3; // selection frame around the box
};

// Paints one place of the thumbnail sheet: a soft shadow, the box filled with the thumbnail
// colour and bordered in the text colour, the thumbnail centred in it (or nothing while it is
// being made), and the file name under it, cut short with "..." when it does not fit. A selected
// place gets a frame and a label background of the selection colour. Interface thread only.
class TThumbnailDelegate : public QAbstractItemDelegate
{
    Q_OBJECT
public:
    explicit TThumbnailDelegate(QObject* parent = nullptr);

    void setLook(const TThumbnailLook& look) { mLook = look; }
    const TThumbnailLook& look() const { return mLook; }

    // The size of every place with labels in `font`'s metrics.
    QSize cellSize(const QFontMetrics& metrics) const;
    // Where the box of a place painted in `cell` lies.
    QRect boxIn(const QRect& cell) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TThumbnailLook mLook;
};
