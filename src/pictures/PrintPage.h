#pragma once

#include "pictures/PrintModel.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPaintDevice;
class QPainter;

// The page the print dialog prints: a header with the date and time, the title, the picture and
// the description, placed from the page model (PrintModel.h). Positions are in inches on a page
// of 8.5 x 10.5 inches; a page of another size (the printer's paper) takes them scaled across
// and down by its own width and height, so that the model always stands for the whole page.
// Texts keep their point sizes. Pixel positions are the values rounded to whole pixels.
//
// layoutPrintPage() and paintPrintPage() only touch the device and painter they are given, so
// that a print job may run them on a worker thread.

// What is printed besides the picture, as the dialog hands it over.
struct TPrintTexts {
    QString title;   // the title label's text
    QFont titleFont; // the title label's font name and style, the title field's size
    QColor titleColor;
    QString description;   // the description label's text (descriptionLabelText())
    QFont descriptionFont; // likewise, with the description field's size
    QColor descriptionColor;
};

struct TPrintPageSpec {
    TPrintPlacement placement;
    TPrintTexts texts;
    // The moment of printing and the formats the date and time are written in.
    QDateTime when;
    QLocale locale;
};

// The page on the device: its resolution in pixels per inch and the size of the area the
// painter draws in, in inches.
struct TPrintDevicePage {
    double dpiX = 0;
    double dpiY = 0;
    QSizeF inches{PrintModel::kPageWidthInches, PrintModel::kPageHeightInches};
};

// Everything drawn, at its place in device pixels. Text positions are the top left corners of
// their lines.
struct TPrintPageLayout {
    QFont headerFont;
    QString dateLabel = QStringLiteral("Date:");
    QString date;
    QString timeLabel = QStringLiteral("Time:");
    QString time;
    QPoint dateLabelAt;
    QPoint dateAt;
    QPoint timeLabelAt;
    QPoint timeAt;
    QFont titleFont;
    QColor titleColor;
    QString title;
    QPoint titleAt;
    QRect picture;
    QFont descriptionFont;
    QColor descriptionColor;
    QString description;
    QPoint descriptionAt;
};

// The description label's text for the lines of the description field: each line followed by a
// line feed and a carriage return.
QString descriptionLabelText(const QStringList& lines);

// A label's text as printed: trimmed, on one line (each line break becomes one blank).
QString printedLine(const QString& labelText);

// Places everything on the page. `device` measures the texts (their widths centre the title and
// the description); it is the device that will be painted.
TPrintPageLayout layoutPrintPage(const TPrintPageSpec& spec, const TPrintDevicePage& page,
                                 QPaintDevice* device);

// Draws the page laid out; the picture is stretched to its box.
void paintPrintPage(QPainter& painter, const TPrintPageLayout& layout, const QImage& picture);
