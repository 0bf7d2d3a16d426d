/*
 * Lays out and paints the printed page. layoutPrintPage turns the model's placement in inches and
 * the dialog's texts into positions in device pixels, and it measures the title and the
 * description on the device to centre them. paintPrintPage draws that layout in order: header,
 * title, picture, description. descriptionLabelText and printedLine are the two ends of the
 * description's text: the first joins the field's lines with a line feed and a carriage return,
 * and the second flattens such text back to one line for printing.
 */
#include "pictures/PrintPage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace
{

// Header texts print at 8 points whatever the title's size; the other constants are positions or
// offsets in model inches, scaled per axis in layoutPrintPage.
constexpr int kHeaderPointSize = 8;
constexpr double kHeaderLabelX = 0.3;
constexpr double kHeaderValueX = 0.9;
constexpr double kDateY = 0.2;
constexpr double kTimeY = 0.3;
constexpr double kTitleY = 0.25;
constexpr double kDescriptionBelow = 0.25;

int toPixels(double value)
{
    // Halves round away from zero here, unlike the model's centring, which rounds them to even.
    return int(std::lround(value));
}

// Draws a line of text with the top left corner of its line at `at`.
void drawLine(QPainter& painter, const QFont& font, const QColor& color, QPoint at,
              const QString& text)
{
    painter.setFont(font);
    painter.setPen(color);
    // The metrics come from the device being painted so the ascent matches its resolution; adding
    // the ascent turns the line's top into the baseline that drawText expects.
    const QFontMetricsF metrics(painter.font(), painter.device());
    painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), text);
}

} // namespace

QString descriptionLabelText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\n\r");
    return text;
}

QString printedLine(const QString& labelText)
{
    // The line feed plus carriage return pair comes before the single characters, so that such a
    // pair becomes one blank and not two.
    static const QRegularExpression lineBreaks(QStringLiteral("\n\r|\r\n|[\r\n]"));
    return labelText.trimmed().replace(lineBreaks, QStringLiteral(" "));
}

TPrintPageLayout layoutPrintPage(const TPrintPageSpec& spec, const TPrintDevicePage& page,
                                 QPaintDevice* device)
{
    using namespace PrintModel;
    // Inches on the 8.5 x 10.5 inch model to device pixels on the page.
    const double perInchX = page.dpiX * page.inches.width() / kPageWidthInches;
    // Example: a 600 dpi printer whose area is 8 inches wide gives 600 × 8 / 8.5 ≈ 564.7 pixels
    // per model inch, so the model's 8.5 inches span exactly the area's 4800 pixels.
    const double perInchY = page.dpiY * page.inches.height() / kPageHeightInches;
    const double pageWidth = kPageWidthInches * perInchX;
    const TPrintTexts& texts = spec.texts;
    TPrintPageLayout layout;

    layout.headerFont = texts.titleFont;
    layout.headerFont.setPointSize(kHeaderPointSize);
    layout.date = spec.locale.toString(spec.when.date(), QLocale::ShortFormat);
    layout.time = spec.locale.toString(spec.when.time(), QLocale::LongFormat);
    layout.dateLabelAt = QPoint(toPixels(kHeaderLabelX * perInchX), toPixels(kDateY * perInchY));
    layout.dateAt = QPoint(toPixels(kHeaderValueX * perInchX), toPixels(kDateY * perInchY));
    layout.timeLabelAt = QPoint(toPixels(kHeaderLabelX * perInchX), toPixels(kTimeY * perInchY));
    layout.timeAt = QPoint(toPixels(kHeaderValueX * perInchX), toPixels(kTimeY * perInchY));

    layout.titleFont = texts.titleFont;
    layout.titleColor = texts.titleColor;
    layout.title = texts.title.trimmed();
    // The width is measured on the device to be painted so the centring holds at the printer's
    // resolution; a title wider than the page gets a negative left.
    const double titleWidth =
        QFontMetricsF(layout.titleFont, device).horizontalAdvance(layout.title);
    layout.titleAt = QPoint(toPixels((pageWidth - titleWidth) / 2), toPixels(kTitleY * perInchY));

    const TPrintPlacement& place = spec.placement;
    const int left = toPixels(double(place.x) * perInchX);
    const int top = toPixels(double(place.y) * perInchY);
    layout.picture = QRect(left, top, toPixels(double(place.width) * perInchX),
                           toPixels(double(place.height) * perInchY));

    layout.descriptionFont = texts.descriptionFont;
    layout.descriptionColor = texts.descriptionColor;
    layout.description = printedLine(texts.description);
    const double descriptionWidth =
        QFontMetricsF(layout.descriptionFont, device).horizontalAdvance(layout.description);
    layout.descriptionAt =
        QPoint(toPixels((pageWidth - descriptionWidth) / 2),
               toPixels((double(place.descriptionTop) + kDescriptionBelow) * perInchY));
    return layout;
}

void paintPrintPage(QPainter& painter, const TPrintPageLayout& layout, const QImage& picture)
{
    const QColor headerColor = Qt::black;
    drawLine(painter, layout.headerFont, headerColor, layout.dateLabelAt, layout.dateLabel);
    drawLine(painter, layout.headerFont, headerColor, layout.dateAt, layout.date);
    drawLine(painter, layout.headerFont, headerColor, layout.timeLabelAt, layout.timeLabel);
    drawLine(painter, layout.headerFont, headerColor, layout.timeAt, layout.time);
    drawLine(painter, layout.titleFont, layout.titleColor, layout.titleAt, layout.title);
    // A null picture or an empty box skips only the picture; the header, title and description
    // still print.
    if (!picture.isNull() && !layout.picture.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(layout.picture, picture);
    }
    drawLine(painter, layout.descriptionFont, layout.descriptionColor, layout.descriptionAt,
             layout.description);
}
