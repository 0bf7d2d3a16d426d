#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QWidget>

// The picture of a picture window (Image1): shows one picture on a soft-shadow background, at a
// zoom, stretched or fitted to the window, smoothly scaled, with the outline of the selected area
// over it. Mouse presses, moves and releases are reported in picture coordinates.
class TPictureView : public QWidget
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

    // The outline of the selected area, in picture coordinates (empty: no selection).
    void setSelectionOutline(const QPainterPath& outline);

signals:
    void pressed(QPoint picturePoint, Qt::MouseButton button);
    void moved(QPoint picturePoint);
    void released(QPoint picturePoint, Qt::MouseButton button);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRectF pictureRect() const;
    QPoint toPicture(const QPointF& widgetPoint) const;
    double fitZoom() const;

    QImage mPicture;
    QColor mBackground{Qt::blue};
    QPainterPath mSelection;
    double mZoom = 1.0;
    bool mAutoStretch = false;
    bool mAutoFit = false;
};
