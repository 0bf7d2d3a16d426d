#pragma once

#include <QColor>
#include <QString>

// Style sheet pieces shared by every window that paints controls from the colour settings.
// They only build text; the callers decide which widget receives it.

// "#rrggbb" of an opaque colour.
QString cssColor(const QColor& color);

// How the second half of a gradient repeats the first.
enum class GradientMirror {
    None,     // one gradient from start to end over the whole length
    Same,     // two halves, each from start to end (a glossy button)
    Reversed, // start to end over the first half, end back to start over the second
};

// A qlineargradient() brush for style sheets. vertical runs top to bottom, otherwise left to
// right. With a mirror, the gradient is cut at the middle: the first half runs from `from` to
// `to`, the second from `mirrorFrom` to `mirrorTo`.
QString gradientCss(const QColor& from, const QColor& to, const QColor& mirrorFrom,
                    const QColor& mirrorTo, bool vertical);
QString gradientCss(const QColor& from, const QColor& to, bool vertical,
                    GradientMirror mirror = GradientMirror::None);

// Colours of a push button: normal fill from back to backTo (repeated in the mirror half),
// border and caption in text; under the mouse or pressed, the fill runs from hotBack to
// hotBackTo and the border takes hotText.
struct ButtonColors {
    QColor back;
    QColor backTo;
    QColor text;
    QColor hotBack;
    QColor hotBackTo;
    QColor hotText;
};

// Style sheet for buttons matched by selector (a type selector such as "QPushButton" or
// "QToolButton"; empty means any button). It sets no font, so a widget font such as bold stays in
// force.
QString pushButtonStyleSheet(const ButtonColors& colors,
                             const QString& selector = QStringLiteral("QPushButton"));

// Style sheet of a heading filled top to bottom from `from` to `to` and back to `from`, with
// its text in textColor. An empty selector gives bare declarations that apply to the widget
// the sheet is set on.
QString gradientFillStyleSheet(const QColor& from, const QColor& to, const QColor& textColor,
                               const QString& selector = QString());
