/*
 * Builds Qt style sheet text from colours. gradientCss() writes a qlineargradient() brush, either
 * as a single run or cut into two halves at the middle; the GradientMirror overload picks the
 * colours of the second half. pushButtonStyleSheet() and gradientFillStyleSheet() put such brushes
 * into declarations and wrap them in selector blocks through wrapInSelector().
 */
#include "components/ColorStyles.h"

namespace
{

// A gradient stop that repeats a position replaces the earlier one, so the sharp edge between
// the halves sits just before the middle.
constexpr const char* HalfEdgeStop = "0.499";

// An empty selector leaves bare declarations, which apply to the widget the sheet is set on.
QString wrapInSelector(const QString& selector, const QString& declarations)
{
    if (selector.isEmpty())
        return declarations;
    return selector + QStringLiteral(" { ") + declarations + QStringLiteral(" }");
}

} // namespace

QString cssColor(const QColor& color)
{
    // HexRgb drops alpha, so the text is always "#rrggbb".
    return color.name(QColor::HexRgb);
}

QString gradientCss(const QColor& from, const QColor& to, const QColor& mirrorFrom,
                    const QColor& mirrorTo, bool vertical)
{
    // Gradient coordinates run 0..1 across the filled area, so the same axis fits any widget size.
    const QString axis = vertical ? QStringLiteral("x1:0, y1:0, x2:0, y2:1")
                                  : QStringLiteral("x1:0, y1:0, x2:1, y2:0");
    QString stops;
    // An invalid mirrorFrom means no mirror: one run from `from` to `to`.
    if (!mirrorFrom.isValid()) {
        stops = QStringLiteral("stop:0 %1, stop:1 %2").arg(cssColor(from), cssColor(to));
    } else {
        // With red to blue, mirrored the same way: red at 0, blue at 0.499, red again at 0.5 and
        // blue at 1. An invalid mirrorTo falls back to `from`.
        stops = QStringLiteral("stop:0 %1, stop:%2 %3, stop:0.5 %4, stop:1 %5")
                    .arg(cssColor(from), QLatin1String(HalfEdgeStop), cssColor(to),
                         cssColor(mirrorFrom), cssColor(mirrorTo.isValid() ? mirrorTo : from));
    }
    return QStringLiteral("qlineargradient(%1, %2)").arg(axis, stops);
}

QString gradientCss(const QColor& from, const QColor& to, bool vertical, GradientMirror mirror)
{
    switch (mirror) {
    case GradientMirror::Same:
        return gradientCss(from, to, from, to, vertical);
    case GradientMirror::Reversed:
        return gradientCss(from, to, to, from, vertical);
    case GradientMirror::None:
        break;
    }
    // Default-constructed QColors are invalid, which selects the single-run branch above.
    return gradientCss(from, to, QColor(), QColor(), vertical);
}

QString pushButtonStyleSheet(const ButtonColors& colors, const QString& buttonSelector)
{
    // An empty selector falls back to QAbstractButton, so it matches any kind of button.
    const QString selector =
        buttonSelector.isEmpty() ? QStringLiteral("QAbstractButton") : buttonSelector;
    // %2 fills both the caption colour and the border colour.
    const QString normal =
        QStringLiteral("background: %1; color: %2; border: 1px solid %2; border-radius: 3px; "
                       "padding: 3px 8px;")
            .arg(gradientCss(colors.back, colors.backTo, true, GradientMirror::Same),
                 cssColor(colors.text));
    const QString hot =
        QStringLiteral("background: %1; border-color: %2;")
            .arg(gradientCss(colors.hotBack, colors.hotBackTo, true, GradientMirror::Same),
                 cssColor(colors.hotText));
    // Hover and pressed share one rule. That rule sets only the background and the border colour,
    // so the caption keeps colors.text, and hotText colours only the border.
    const QString hotSelector =
        selector + QStringLiteral(":hover, ") + selector + QStringLiteral(":pressed");
    // The hot rule comes second, so under the mouse or when pressed its background replaces the
    // normal one.
    return wrapInSelector(selector, normal) + QLatin1Char('\n') + wrapInSelector(hotSelector, hot);
}

QString gradientFillStyleSheet(const QColor& from, const QColor& to, const QColor& textColor,
                               const QString& selector)
{
    // Reversed runs `from` to `to` over the top half and back to `from` over the bottom half.
    return wrapInSelector(selector, QStringLiteral("background: %1; color: %2;")
                                        .arg(gradientCss(from, to, true, GradientMirror::Reversed),
                                             cssColor(textColor)));
}
