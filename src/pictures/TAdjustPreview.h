#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// The preview of the picture adjustment prompt: one picture on a gradient background, either
// fitted (scaled up or down to fill the box, keeping its proportions) or at 100 %, centred and
// cut at the edges. It only shows what it is given; the prompt computes the picture.
// Interface thread only.
class TAdjustPreview : public QWidget
{
    Q_OBJECT
public:
    // The background's design colours, top to bottom: cream to sky blue.
    static constexpr QColor kGradientTop{255, 251, 240};
    static constexpr QColor kGradientBottom{166, 202, 240};

    explicit TAdjustPreview(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return mPicture; }

    bool fitted() const { return mFitted; }
    void setFitted(bool fitted);

    // The box the picture is shown in, in device pixels.
    QSize boxPixels() const;

signals:
    void doubleClicked();
    void boxResized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage mPicture;
    bool mFitted = true;
};
