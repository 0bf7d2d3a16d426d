/*
 * Wraps a QSlider in a widget that also paints tick values and the current position below it. The
 * layout's bottom margin reserves two text lines under the slider, and paintEvent() writes into
 * that space. It places each text at thumbCentre(), the x where the style would draw the thumb for
 * that value. Range, value and interval calls pass straight to the slider, and value and range
 * changes repaint the widget.
 */
#include "pictures/TTrackBar.h"

#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace
{

// Lends the slider's own style option, so that thumb positions are the style's.
class TExposedSlider : public QSlider
{
public:
    using QSlider::initStyleOption;
    using QSlider::QSlider;
};

constexpr int kTextGap = 4; // pixels kept free between two tick texts

} // namespace

TTrackBar::TTrackBar(QWidget* parent) : QWidget(parent)
{
    mSlider = new TExposedSlider(Qt::Horizontal, this);
    mSlider->setObjectName(QStringLiteral("Slider"));
    mSlider->setTickPosition(QSlider::TicksBelow);
    // Repaints on every value change because the position text follows the thumb.
    connect(mSlider, &QSlider::valueChanged, this, [this](int value) {
        update();
        emit valueChanged(value);
    });
    // qOverload<> picks the argument-free update(); the tick texts depend on the range.
    connect(mSlider, &QSlider::rangeChanged, this, qOverload<>(&QWidget::update));

    auto* layout = new QVBoxLayout(this);
    // Two lines below the slider: the tick texts, then the position under the thumb.
    layout->setContentsMargins(0, 0, 0, 2 * fontMetrics().height() + 2);
    layout->addWidget(mSlider);
}

int TTrackBar::value() const
{
    return mSlider->value();
}

void TTrackBar::setValue(int value)
{
    mSlider->setValue(value);
}

int TTrackBar::minimum() const
{
    return mSlider->minimum();
}

int TTrackBar::maximum() const
{
    return mSlider->maximum();
}

void TTrackBar::setRange(int minimum, int maximum)
{
    mSlider->setRange(minimum, maximum);
}

int TTrackBar::tickInterval() const
{
    return mSlider->tickInterval();
}

void TTrackBar::setTickInterval(int interval)
{
    // A negative interval is stored as 0, which gives ticks at both ends only; the explicit
    // update() repaints the texts after the change.
    mSlider->setTickInterval(std::max(0, interval));
    update();
}

int TTrackBar::thumbCentre(int value) const
{
    QStyleOptionSlider option;
    // The cast holds because the constructor creates mSlider as a TExposedSlider.
    static_cast<TExposedSlider*>(mSlider)->initStyleOption(&option);
    // The option is filled from the slider and then only the position is changed, so the style
    // computes the handle as it would for that value.
    option.sliderPosition = value;
    option.sliderValue = value;
    const QRect handle = mSlider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                          QStyle::SC_SliderHandle, mSlider);
    // The handle rectangle is in slider coordinates; adding the slider's x moves it into this
    // widget's coordinates.
    return mSlider->x() + handle.center().x();
}

void TTrackBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = metrics.height();
    // Tick texts start on the row just below the slider.
    const int ticksTop = mSlider->geometry().bottom() + 1;

    // Places a text centred on x, kept inside the widget.
    const auto textRect = [&](const QString& text, int x, int top) {
        const int textWidth = metrics.horizontalAdvance(text);
        // A text near an edge is pushed inward. For example, a 30-pixel text centred at x = 5
        // starts at 0 rather than -10, and a text wider than the widget also starts at 0.
        const int left = std::clamp(x - textWidth / 2, 0, std::max(0, width() - textWidth));
        return QRect(left, top, textWidth, lineHeight);
    };

    const int minimum = mSlider->minimum();
    const int maximum = mSlider->maximum();
    const int interval = mSlider->tickInterval();
    // The leftmost x where the next text may start; it begins at the lowest int so the first tick
    // is always drawn.
    int freeFrom = std::numeric_limits<int>::min();
    const auto drawTick = [&](int value) {
        const QString text = QString::number(value);
        const QRect rect = textRect(text, thumbCentre(value), ticksTop);
        // Ticks go left to right, so a text that would come within kTextGap of the last one drawn
        // is skipped, while a later tick may still fit.
        if (rect.left() < freeFrom)
            return;
        painter.drawText(rect, Qt::AlignCenter, text);
        freeFrom = rect.right() + 1 + kTextGap;
    };
    if (interval > 0) {
        // In 64 bits, so that a range near the ends of int cannot overflow the loop.
        for (qint64 value = minimum; value <= maximum; value += interval)
            drawTick(int(value));
    } else {
        // With no interval only the ends are labelled, and only once when the two are equal.
        drawTick(minimum);
        if (maximum != minimum)
            drawTick(maximum);
    }

    const QString position = tr("Pos: %1").arg(mSlider->value());
    // The position text sits one line below the tick texts and moves with the thumb.
    painter.drawText(textRect(position, thumbCentre(mSlider->value()), ticksTop + lineHeight),
                     Qt::AlignCenter, position);
}
