/*
 * Paints a window's controls with the colour settings held in TGlobals. applyToTree() walks a
 * window's child widgets depth first, decides each one's kind with kindOf() (a KindProperty name
 * written by setKind(), else the widget's class) and hands it to apply(), which dispatches to one
 * apply method per kind; those methods resolve colour values through the stored palette with
 * color() and write palettes or style sheets. The rule keeps a reference to the globals, so they
 * must outlive it, and settings changed after construction show on the next apply call.
 */
#include "components/TColorRule.h"

#include "components/ColorValue.h"
#include "components/TShader.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <array>
#include <utility>

namespace
{

using Kind = TColorRule::Kind;

// The one table between kinds and their KindProperty names, used both ways: setKind() writes a
// name from it and kindOf() reads one back, so a kind absent here could be neither marked nor
// recognised.
constexpr std::array<std::pair<Kind, const char*>, 11> KindNames{{
    {Kind::Container, "container"},
    {Kind::Shader, "shader"},
    {Kind::Heading, "heading"},
    {Kind::HeadingSwapped, "headingSwapped"},
    {Kind::Entry, "entry"},
    {Kind::Display, "display"},
    {Kind::List, "list"},
    {Kind::FileList, "fileList"},
    {Kind::PushButton, "pushButton"},
    {Kind::PictureView, "pictureView"},
    {Kind::ThumbView, "thumbView"},
}};

// A background is kept in every colour group, so a disabled field keeps its fill; text
// colours are set for the active and inactive groups only, leaving disabled text grey.
void setFillRole(QPalette& palette, QPalette::ColorRole role, const QColor& color)
{
    palette.setColor(role, color);
}

void setTextRole(QPalette& palette, QPalette::ColorRole role, const QColor& color)
{
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
}

// Class tests run in this order and the first match wins; a QToolButton or other non-push button,
// and any widget not listed, counts as a Container and is looked inside. Item views all come out
// as List; FileList, headings and picture views come only through KindProperty.
Kind kindByClass(const QWidget* widget)
{
    if (qobject_cast<const TShader*>(widget))
        return Kind::Shader;
    if (qobject_cast<const QPushButton*>(widget))
        return Kind::PushButton;
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return spin->isReadOnly() ? Kind::Display : Kind::Entry;
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->isReadOnly() ? Kind::Display : Kind::Entry;
    if (qobject_cast<const QComboBox*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) ||
        qobject_cast<const QAbstractItemView*>(widget))
        return Kind::List;
    return Kind::Container;
}

// Kinds whose insides belong to the control itself and are not visited.
bool isLeafKind(Kind kind)
{
    // Only Container and Shader are walked into by applyChildren().
    return kind != Kind::Container && kind != Kind::Shader;
}

QString gridLinesStyleSheet(const QColor& color)
{
    // QString::arg fills every %1, so both borders take the one colour.
    return QStringLiteral("QTreeView::item { border-right: 1px solid %1; "
                          "border-bottom: 1px solid %1; }")
        .arg(cssColor(color));
}

} // namespace

TColorRow TColorRow::selection(const TGlobals& globals)
{
    return {globals.SelectionBackColor, globals.SelectionBackColorTo, globals.SelectionTextColor};
}

TColorRow TColorRow::tips(const TGlobals& globals)
{
    return {globals.TipsBackColor, globals.TipsBackColorTo, globals.TipsTextColor};
}

// Without a row the window takes the selection colours; without a palette, the application's
// palette as it is at construction.
TColorRule::TColorRule(const TGlobals& globals)
    : TColorRule(globals, TColorRow::selection(globals), QGuiApplication::palette())
{
}

TColorRule::TColorRule(const TGlobals& globals, const TColorRow& row)
    : TColorRule(globals, row, QGuiApplication::palette())
{
}

// mGlobals is stored as a reference, while the row and the palette are copied.
TColorRule::TColorRule(const TGlobals& globals, const TColorRow& row, const QPalette& systemPalette)
    : mGlobals(globals), mRow(row), mSystemPalette(systemPalette)
{
}

QColor TColorRule::color(std::int32_t value) const
{
    return colorFromValue(value, mSystemPalette);
}

void TColorRule::setKind(QWidget* widget, Kind kind)
{
    if (!widget)
        return;
    for (const auto& [k, name] : KindNames) {
        if (k == kind)
            widget->setProperty(KindProperty, QString::fromLatin1(name));
    }
}

void TColorRule::optOut(QWidget* widget)
{
    if (widget)
        widget->setProperty(OptOutProperty, true);
}

TColorRule::Kind TColorRule::kindOf(const QWidget* widget)
{
    if (!widget)
        return Kind::Container;
    // A name not in the table falls back to the class test; names compare case-sensitively.
    const QVariant marked = widget->property(KindProperty);
    if (marked.isValid()) {
        const QString name = marked.toString();
        for (const auto& [kind, kindName] : KindNames) {
            if (name == QLatin1String(kindName))
                return kind;
        }
    }
    return kindByClass(widget);
}

void TColorRule::applyBold(QWidget* widget) const
{
    if (!widget)
        return;
    QFont font = widget->font();
    font.setBold(mGlobals.BoldText);
    widget->setFont(font);
}

void TColorRule::applyWindow(QWidget* window) const
{
    if (!window)
        return;
    QPalette palette = window->palette();
    setFillRole(palette, QPalette::Window, color(mRow.BackColor));
    setTextRole(palette, QPalette::WindowText, color(mRow.TextColor));
    window->setPalette(palette);
    // A child window sits inside a frame and fills its background only when asked.
    window->setAutoFillBackground(true);
    applyBold(window);
}

void TColorRule::applyShader(TShader* shader) const
{
    if (!shader)
        return;
    // The mirror pair is the main pair reversed, so a mirrored panel runs from BackColor to
    // BackColorTo and back again; the text colour still goes through the palette.
    shader->setFromColor(mRow.BackColor);
    shader->setToColor(mRow.BackColorTo);
    shader->setFromColorMirror(mRow.BackColorTo);
    shader->setToColorMirror(mRow.BackColor);
    QPalette palette = shader->palette();
    setTextRole(palette, QPalette::WindowText, color(mRow.TextColor));
    shader->setPalette(palette);
    applyBold(shader);
}

void TColorRule::applyHeading(QWidget* label, bool swapped) const
{
    if (!label)
        return;
    QColor from = color(mRow.BackColor);
    QColor to = color(mRow.BackColorTo);
    if (swapped)
        std::swap(from, to);
    // The style sheet replaces any the label had and is rebuilt from the current row on every
    // call.
    label->setStyleSheet(gradientFillStyleSheet(from, to, color(mRow.TextColor)));
    applyBold(label);
}

void TColorRule::paintField(QWidget* widget, std::int32_t back, std::int32_t text, bool fill) const
{
    QPalette palette = widget->palette();
    const QColor background = color(back);
    const QColor foreground = color(text);
    // Fields paint from Base, combo boxes and spin buttons from Button, labels from Window.
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
        setFillRole(palette, role, background);
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        setTextRole(palette, role, foreground);
    widget->setPalette(palette);
    // A list or text box is painted by its viewport, which a style sheet above it gives a
    // palette of its own when it polishes the viewport; the viewport takes the same colours.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        area->viewport()->setPalette(palette);
    // Without fill the widget's own painting decides whether the background shows; Display and
    // ThumbView pass true.
    if (fill)
        widget->setAutoFillBackground(true);
    applyBold(widget);
}

void TColorRule::applyEntry(QWidget* field) const
{
    if (field)
        paintField(field, mGlobals.EntryBackColor, mGlobals.EntryTextColor, false);
}

void TColorRule::applyDisplay(QWidget* field) const
{
    // A display field may be a label, which shows a background only when it fills it.
    if (field)
        paintField(field, mGlobals.DisplayBackColor, mGlobals.DisplayTextColor, true);
}

void TColorRule::applyList(QWidget* list) const
{
    if (list)
        paintField(list, mGlobals.ListBackColor, mGlobals.ListTextColor, false);
}

void TColorRule::applyFileList(QAbstractItemView* list) const
{
    if (!list)
        return;
    // A new style sheet polishes the list again, which puts back the palette of the style
    // sheets; the colours go on afterwards.
    if (auto* table = qobject_cast<QTableView*>(list)) {
        // Turning GridLines off also takes effect: the table's grid is hidden and the tree's style
        // sheet is cleared. The grid line colour comes from the palette's Mid role, not from the
        // settings.
        table->setShowGrid(mGlobals.GridLines);
    } else if (qobject_cast<QTreeView*>(list)) {
        list->setStyleSheet(mGlobals.GridLines
                                ? gridLinesStyleSheet(mSystemPalette.color(QPalette::Mid))
                                : QString());
    }
    applyList(list);
}

ButtonColors TColorRule::buttonColors() const
{
    // Each call resolves the six values afresh through the stored palette.
    return {color(mGlobals.ButtonBackColor), color(mGlobals.ButtonBackColorTo),
            color(mGlobals.ButtonTextColor), color(mGlobals.HotBackColor),
            color(mGlobals.HotBackColorTo),  color(mGlobals.HotTextColor)};
}

void TColorRule::applyPushButton(QAbstractButton* button) const
{
    if (!button)
        return;
    // The most specific of three class names the button has is passed as the selector, and the
    // result replaces the button's style sheet.
    QString selector = QStringLiteral("QAbstractButton");
    if (qobject_cast<QPushButton*>(button))
        selector = QStringLiteral("QPushButton");
    else if (qobject_cast<QToolButton*>(button))
        selector = QStringLiteral("QToolButton");
    button->setStyleSheet(pushButtonStyleSheet(buttonColors(), selector));
    applyBold(button);
}

void TColorRule::applyPictureView(QWidget* view) const
{
    if (!view)
        return;
    // Only the two background roles change; the view's text colour and font are left as they are.
    QPalette palette = view->palette();
    const QColor background = color(mGlobals.PictureBackColor);
    setFillRole(palette, QPalette::Window, background);
    setFillRole(palette, QPalette::Base, background);
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

void TColorRule::applyThumbView(QWidget* view) const
{
    if (!view)
        return;
    paintField(view, mGlobals.ThumbBackColor, mGlobals.ThumbTextColor, true);
    // The palette is read back after paintField() has set it, so the field colours stay and only
    // the selection roles are added.
    QPalette palette = view->palette();
    // The selection keeps its colours when the view loses the focus.
    setFillRole(palette, QPalette::Highlight, color(mGlobals.ThumbSelectedColor));
    setTextRole(palette, QPalette::HighlightedText, color(mGlobals.ThumbSelectedTextColor));
    view->setPalette(palette);
}

void TColorRule::apply(QWidget* widget, Kind kind) const
{
    switch (kind) {
    case Kind::Container:
        return;
    case Kind::Shader:
        // A widget marked shader or pushButton whose class does not match casts to null, and the
        // apply method then does nothing.
        return applyShader(qobject_cast<TShader*>(widget));
    case Kind::Heading:
        return applyHeading(widget, false);
    case Kind::HeadingSwapped:
        return applyHeading(widget, true);
    case Kind::Entry:
        return applyEntry(widget);
    case Kind::Display:
        return applyDisplay(widget);
    case Kind::List:
        return applyList(widget);
    case Kind::FileList:
        // A fileList mark on a widget that is no item view still gets plain list colours.
        if (auto* view = qobject_cast<QAbstractItemView*>(widget))
            return applyFileList(view);
        return applyList(widget);
    case Kind::PushButton:
        return applyPushButton(qobject_cast<QAbstractButton*>(widget));
    case Kind::PictureView:
        return applyPictureView(widget);
    case Kind::ThumbView:
        return applyThumbView(widget);
    }
}

void TColorRule::applyToTree(QWidget* root) const
{
    // An opted-out root leaves the whole window untouched; otherwise the root always gets window
    // colours, whatever its own kind would be.
    if (!root || root->property(OptOutProperty).toBool())
        return;
    applyWindow(root);
    applyChildren(root);
}

void TColorRule::applyChildren(QWidget* parent) const
{
    // Children are visited in the parent's own child order, depth first, through a copy of the
    // list.
    const QObjectList children = parent->children();
    for (QObject* object : children) {
        auto* widget = qobject_cast<QWidget*>(object);
        // Separate windows and opted-out widgets are skipped together with everything inside them.
        if (!widget || widget->isWindow() || widget->property(OptOutProperty).toBool())
            continue;
        const Kind kind = kindOf(widget);
        apply(widget, kind);
        if (!isLeafKind(kind))
            applyChildren(widget);
    }
}
