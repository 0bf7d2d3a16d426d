#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>

// Gradient background panel of the dialogs: fills itself with one gradient, or two mirrored
// halves, and draws a one-line caption over it. Other widgets sit on it as on any container.
//
// Colours are colour values (0x00BBGGRR, or a negative system colour index resolved through the
// application palette when painting; kColorNone means no colour). The caption is drawn in the
// panel's font and in its palette's foreground (WindowText) colour.
class TShader : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int FromColor READ fromColor WRITE setFromColor)
    Q_PROPERTY(int ToColor READ toColor WRITE setToColor)
    Q_PROPERTY(int FromColorMirror READ fromColorMirror WRITE setFromColorMirror)
    Q_PROPERTY(int ToColorMirror READ toColorMirror WRITE setToColorMirror)
    Q_PROPERTY(int Steps READ steps WRITE setSteps)
    Q_PROPERTY(bool Direction READ direction WRITE setDirection)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)

public:
    explicit TShader(QWidget* parent = nullptr);

    std::int32_t fromColor() const { return mFromColor; }
    std::int32_t toColor() const { return mToColor; }
    std::int32_t fromColorMirror() const { return mFromColorMirror; }
    std::int32_t toColorMirror() const { return mToColorMirror; }
    // Kept for the property's sake; painting always uses the same number of bands.
    int steps() const { return mSteps; }
    // false: top to bottom; true: left to right.
    bool direction() const { return mDirection; }
    QString caption() const { return mCaption; }
    // Only the horizontal part counts: left, right or centred.
    Qt::Alignment alignment() const { return mAlignment; }

    void setFromColor(std::int32_t value);
    void setToColor(std::int32_t value);
    void setFromColorMirror(std::int32_t value);
    void setToColorMirror(std::int32_t value);
    void setSteps(int steps);
    void setDirection(bool direction);
    void setCaption(const QString& caption);
    void setAlignment(Qt::Alignment alignment);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setColorValue(std::int32_t& field, std::int32_t value);

    std::int32_t mFromColor;
    std::int32_t mToColor;
    std::int32_t mFromColorMirror;
    std::int32_t mToColorMirror;
    int mSteps = 20;
    bool mDirection = false;
    QString mCaption;
    Qt::Alignment mAlignment = Qt::AlignLeft;
};
