/*
 * Paints the gradient panel. Each paint resolves the four stored colour values against the
 * application palette, fills the bands that shaderBands computes from them, and then draws the
 * caption on top. Setters store a value and ask for a repaint only when it changed.
 */
#include "components/TShader.h"

#include "components/ColorValue.h"
#include "components/ShaderBands.h"

#include <QGuiApplication>
#include <QPainter>

#include <optional>

namespace
{

// Resolving at paint time lets negative system colour values follow the current application
// palette, while kColorNone stays empty rather than becoming a colour.
std::optional<QRgb> resolvedColor(std::int32_t value)
{
    if (value == kColorNone)
        return std::nullopt;
    return colorFromValue(value, QGuiApplication::palette()).rgb();
}

} // namespace

TShader::TShader(QWidget* parent)
    : QWidget(parent), mFromColor(colorValue(0, 0, 255)), mToColor(colorValue(0, 0, 0)),
      mFromColorMirror(kColorNone), mToColorMirror(kColorNone)
{
}

void TShader::setColorValue(std::int32_t& field, std::int32_t value)
{
    // Equal values return early, so repeated property writes cause no needless repaint.
    if (field == value)
        return;
    field = value;
    update();
}

void TShader::setFromColor(std::int32_t value)
{
    setColorValue(mFromColor, value);
}

void TShader::setToColor(std::int32_t value)
{
    setColorValue(mToColor, value);
}

void TShader::setFromColorMirror(std::int32_t value)
{
    setColorValue(mFromColorMirror, value);
}

void TShader::setToColorMirror(std::int32_t value)
{
    setColorValue(mToColorMirror, value);
}

void TShader::setSteps(int steps)
{
    mSteps = steps;
}

void TShader::setDirection(bool direction)
{
    if (mDirection == direction)
        return;
    mDirection = direction;
    update();
}

void TShader::setCaption(const QString& caption)
{
    if (mCaption == caption)
        return;
    mCaption = caption;
    update();
}

void TShader::setAlignment(Qt::Alignment alignment)
{
    if (mAlignment == alignment)
        return;
    mAlignment = alignment;
    update();
}

void TShader::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const ShaderColors colors{resolvedColor(mFromColor), resolvedColor(mToColor),
                              resolvedColor(mFromColorMirror), resolvedColor(mToColorMirror)};
    for (const ShaderBand& band : shaderBands(width(), height(), colors, mDirection))
        painter.fillRect(band.rect, band.color);

    if (mCaption.isEmpty())
        return;
    // Vertical bits are dropped and the caption is always vertically centred. Any horizontal value
    // other than right or centred, such as AlignJustify or AlignRight combined with AlignAbsolute,
    // is drawn left-aligned.
    Qt::Alignment horizontal = mAlignment & Qt::AlignHorizontal_Mask;
    if (horizontal != Qt::AlignRight && horizontal != Qt::AlignHCenter)
        horizontal = Qt::AlignLeft;
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(rect(), static_cast<int>(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine,
                     mCaption);
}
