#pragma once

#include "base/TGlobals.h"
#include "components/ColorStyles.h"

#include <QColor>
#include <QPalette>

#include <cstdint>

class QAbstractButton;
class QAbstractItemView;
class QWidget;
class TShader;

// One row of gradient settings: start, end and text colour values.
struct TColorRow {
    std::int32_t BackColor = 0;
    std::int32_t BackColorTo = 0;
    std::int32_t TextColor = 0;

    static TColorRow selection(const TGlobals& globals);
    static TColorRow tips(const TGlobals& globals);
};

// The colour rule every dialog and child window applies to its own controls, from its show
// handler, each time it is shown. The window, its gradient panels and heading labels take the
// given row (the selection row unless told otherwise); the other kinds take their own settings.
// Every font the rule touches becomes bold when BoldText is set and plain otherwise.
//
// Colours go into widget palettes (a list's viewport too), except for headings, push buttons and
// the grid lines of a tree view, whose style sheets the rule replaces. Colour values are resolved
// through a palette that should be the application's own, never a palette the rule has already
// changed. Applying the rule again with other settings overwrites everything it set before. Null
// widgets are ignored. Interface thread only.
class TColorRule
{
public:
    // Dynamic property: a widget whose property is true is left alone by applyToTree(), and so
    // is everything inside it.
    static constexpr const char* OptOutProperty = "vviNoColorRule";
    // Dynamic property holding the kind name a widget should be painted as by applyToTree(),
    // for kinds that cannot be told from the widget's class (headings, file lists, picture and
    // thumbnail views) or to override the class's kind. The names are "container", "shader",
    // "heading", "headingSwapped", "entry", "display", "list", "fileList", "pushButton",
    // "pictureView" and "thumbView"; setKind() writes them.
    static constexpr const char* KindProperty = "vviColorKind";

    enum class Kind {
        Container,      // not painted; applyToTree() looks inside
        Shader,         // TShader; painted, then looked inside
        Heading,        // heading label with gradient fill
        HeadingSwapped, // heading label whose fill runs the other way
        Entry,          // editable field
        Display,        // read-only field
        List,           // list box, tree, combo box, memo
        FileList,       // list with grid lines by GridLines
        PushButton,
        PictureView,
        ThumbView,
    };

    explicit TColorRule(const TGlobals& globals);
    TColorRule(const TGlobals& globals, const TColorRow& row);
    TColorRule(const TGlobals& globals, const TColorRow& row, const QPalette& systemPalette);

    // Resolves a colour value through the rule's palette.
    QColor color(std::int32_t value) const;

    // Marks a widget for applyToTree(); optOut() sets OptOutProperty.
    static void setKind(QWidget* widget, Kind kind);
    static void optOut(QWidget* widget);
    // The kind applyToTree() paints a widget as: its KindProperty, else its class.
    static Kind kindOf(const QWidget* widget);

    void applyWindow(QWidget* window) const;
    void applyShader(TShader* shader) const;
    void applyHeading(QWidget* label, bool swapped = false) const;
    void applyEntry(QWidget* field) const;
    void applyDisplay(QWidget* field) const;
    void applyList(QWidget* list) const;
    // List colours plus grid lines when GridLines is set: the grid of a QTableView, or a
    // style sheet the rule owns on a QTreeView. Other views get the list colours only.
    void applyFileList(QAbstractItemView* list) const;
    void applyPushButton(QAbstractButton* button) const;
    void applyPictureView(QWidget* view) const;
    // Background, text and selection colours from the thumbnail settings.
    void applyThumbView(QWidget* view) const;
    // Bold or plain by BoldText.
    void applyBold(QWidget* widget) const;

    // Paints a widget as the given kind (Container does nothing).
    void apply(QWidget* widget, Kind kind) const;

    // Applies the rule to a window and, by kind, to every widget inside it. Separate windows
    // parented to it (dialogs, pop-ups) and opted-out widgets are skipped; the insides of
    // painted controls (a spin box's editor, a view's scroll bars) are not visited.
    void applyToTree(QWidget* root) const;

    // The push button colours of the settings, for callers that style other buttons.
    ButtonColors buttonColors() const;

private:
    void applyChildren(QWidget* parent) const;
    void paintField(QWidget* widget, std::int32_t back, std::int32_t text, bool fill) const;

    const TGlobals& mGlobals;
    TColorRow mRow;
    QPalette mSystemPalette;
};
