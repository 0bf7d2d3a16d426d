#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QPainterPath>

// The picture of a picture window (Image1): shows one picture on a soft-shadow background, at a
// zoom, stretched or fitted to the window, smoothly scaled, with the outline of the selected area
// over it. A picture larger than the window gets scroll bars: the wheel scrolls (with Shift, or a
// sideways wheel, across), and dragging with the middle button, or with the left one while the
// left button does not select, moves the picture. Other presses, moves and releases are reported
// in picture coordinates, wherever the picture is scrolled to.
class TPictureView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TPictureView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return mPicture; }

    void setBackground(const QColor& color);
    QColor background() const { return mBackground; }

    // Normal: the picture at the zoom; the automatic modes off.
    void showNormal(int zoomPercent);
    // Stretched: the picture grows or shrinks to fill the window, keeping its proportions.
    void setAutoStretch(bool on);
    bool autoStretch() const { return mAutoStretch; }
    // Fits the picture into the window once, at the zoom that makes it fit.
    void fitOnce();
    // The fit that follows the window's size (double click).
    void setAutoFit(bool on);
    bool autoFit() const { return mAutoFit; }
    // The zoom the picture is shown at now, in percent.
    double shownZoom() const;

    // Whether a left-button drag selects (reported as presses and moves) or moves the picture.
    void setLeftButtonSelects(bool selects);

    // Where the picture is drawn, in the coordinates of the viewport.
    QRectF pictureRect() const;

    // The outline of the selected area, in picture coordinates (empty: no selection).
    void setSelectionOutline(const QPainterPath& outline);

signals:
    void pressed(QPoint picturePoint, Qt::MouseButton button);
    void moved(QPoint picturePoint);
    void released(QPoint picturePoint, Qt::MouseButton button);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The scroll ranges for the picture at its zoom; repaints.
    void updateLayout();
    QSize contentSize() const;
    QPoint toPicture(const QPointF& viewportPoint) const;
    double fitZoom() const;
    bool pans(Qt::MouseButton button) const;

    QImage mPicture;
    QColor mBackground{Qt::blue};
    QPainterPath mSelection;
    double mZoom = 1.0;
    bool mAutoStretch = false;
    bool mAutoFit = false;
    bool mLeftButtonSelects = false;
    // A drag that moves the picture: its button, where it started, the scroll position then.
    Qt::MouseButton mPanButton = Qt::NoButton;
    QPointF mPanStart;
    QPoint mPanScrollStart;
};
