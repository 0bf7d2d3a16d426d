/*
 * Tests how TColorRule spreads a TGlobals colour set over a widget tree. Each test fills every
 * setting with a distinct colour and builds a Form holding one control of each kind. It then
 * applies a rule made from a TColorRow and a palette whose roles all differ, and reads back
 * palettes, style sheets, fonts or rendered pixels. Because every value differs, a wrong colour
 * points at the setting or palette role it came from. Some tests apply twice, the opposite setting
 * first, so the second application must undo the first; colorFromValue, gradientCss and
 * pushButtonStyleSheet are also checked on their own.
 */
#include "components/ColorStyles.h"
#include "components/ColorValue.h"
#include "components/TColorRule.h"
#include "components/TShader.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace
{

// A palette whose roles all differ, so that a system colour shows which role it came from.
QPalette distinctPalette()
{
    QPalette palette;
    // Shades step by 17 from 10, so the twelve roles get red 10, 27, …, 197; for example Base is
    // (10, 245, 5) and Text (27, 228, 13), and no two roles share a colour.
    int shade = 10;
    for (const QPalette::ColorRole role :
         {QPalette::Base, QPalette::Text, QPalette::Light, QPalette::Shadow, QPalette::Highlight,
          QPalette::ButtonText, QPalette::Button, QPalette::ToolTipBase, QPalette::Dark,
          QPalette::Window, QPalette::WindowText, QPalette::Mid}) {
        palette.setColor(role, QColor(shade, 255 - shade, shade / 2));
        shade += 17;
    }
    return palette;
}

// Every setting a different explicit colour, except the selection start, which is the
// system window colour.
void fillSettings(TGlobals& g)
{
    // n runs from 1 to 29, one per setting, and red is n * 8, so every value differs; the third,
    // MainTextColor, is colorValue(24, 226, 111).
    int n = 1;
    for (std::int32_t* setting :
         {&g.MainBackColor,          &g.MainBackColorTo,    &g.MainTextColor,
          &g.ToolbarBackColor,       &g.ToolbarTextColor,   &g.ToolbarBackColorTo,
          &g.ListBackColor,          &g.ListTextColor,      &g.EntryBackColor,
          &g.EntryTextColor,         &g.DisplayBackColor,   &g.DisplayTextColor,
          &g.ThumbBackColor,         &g.ThumbTextColor,     &g.ThumbSelectedColor,
          &g.ThumbSelectedTextColor, &g.SelectionBackColor, &g.SelectionBackColorTo,
          &g.SelectionTextColor,     &g.TipsBackColor,      &g.TipsBackColorTo,
          &g.TipsTextColor,          &g.PictureBackColor,   &g.ButtonBackColor,
          &g.ButtonBackColorTo,      &g.ButtonTextColor,    &g.HotBackColor,
          &g.HotBackColorTo,         &g.HotTextColor}) {
        *setting = colorValue(n * 8, 250 - n * 8, (n * 37) % 256);
        ++n;
    }
    // Overwritten after the loop: with a system colour as the selection start, the tests can check
    // that system values are resolved through the palette, as the window's Window role shows.
    g.SelectionBackColor = systemColorValue(5);
}

// Resolves a setting against the same distinctPalette the tests pass to TColorRule, so an expected
// colour and an applied one come from the same lookup.
QColor rgb(std::int32_t value)
{
    return colorFromValue(value, distinctPalette());
}

// A form with one control of each kind.
struct Form {
    // The window owns every other member through Qt parenting, so destroying the Form frees them
    // all; most controls sit inside the shader.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TShader* shader = new TShader(window.get());
    QLineEdit* entry = new QLineEdit(shader);
    QSpinBox* spin = new QSpinBox(shader);
    QLineEdit* display = new QLineEdit(shader);
    QLabel* heading = new QLabel(QStringLiteral("Heading"), shader);
    QLabel* swappedHeading = new QLabel(QStringLiteral("Swapped"), shader);
    QLabel* plainLabel = new QLabel(QStringLiteral("Label"), shader);
    QListWidget* list = new QListWidget(shader);
    QComboBox* combo = new QComboBox(shader);
    QPlainTextEdit* memo = new QPlainTextEdit(shader);
    QTreeView* fileTree = new QTreeView(shader);
    QTableView* fileTable = new QTableView(shader);
    QPushButton* button = new QPushButton(QStringLiteral("OK"), shader);
    QWidget* picture = new QWidget(shader);
    QListView* thumbs = new QListView(shader);
    // Opted out through TColorRule::optOut, whereas optedOutBox sets the property by hand, so both
    // ways are tested; insideOptedOut checks that a box's opt-out covers its children.
    QLineEdit* optedOut = new QLineEdit(shader);
    QWidget* optedOutBox = new QWidget(shader);
    QLineEdit* insideOptedOut = new QLineEdit(optedOutBox);
    // A dialog whose parent is the window is still a window of its own; applying the rule to the
    // form's tree must leave it alone.
    QDialog* ownedDialog = new QDialog(window.get());
    QLineEdit* dialogEntry = new QLineEdit(ownedDialog);

    // No layouts: the tests size the controls they render.
    Form()
    {
        // Read-only is the only difference from entry, and it makes this edit take the Display
        // colours instead of the Entry ones.
        display->setReadOnly(true);
        TColorRule::setKind(heading, TColorRule::Kind::Heading);
        TColorRule::setKind(swappedHeading, TColorRule::Kind::HeadingSwapped);
        TColorRule::setKind(fileTree, TColorRule::Kind::FileList);
        TColorRule::setKind(fileTable, TColorRule::Kind::FileList);
        TColorRule::setKind(picture, TColorRule::Kind::PictureView);
        TColorRule::setKind(thumbs, TColorRule::Kind::ThumbView);
        TColorRule::optOut(optedOut);
        optedOutBox->setProperty(TColorRule::OptOutProperty, true);
    }
};

QColor role(const QWidget* w, QPalette::ColorRole r)
{
    return w->palette().color(QPalette::Active, r);
}

// Colour of one pixel of a rendered widget.
QColor renderedAt(QWidget* w, QPoint point)
{
    // The magenta fill shows wherever the widget paints nothing, so an unpainted pixel cannot pass
    // for a setting's colour.
    QImage image(w->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    w->render(&image);
    return image.pixelColor(point);
}

// Gradients are sampled at pixel centres, so a pixel near a stop is close to, not at, its colour.
bool near(const QColor& a, const QColor& b)
{
    // Each channel may differ by up to 4, where QCOMPARE would demand exact equality.
    return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4 &&
           std::abs(a.blue() - b.blue()) <= 4;
}

} // namespace

class TstColorRule : public QObject
{
    Q_OBJECT

private slots:
    void colorValues_data()
    {
        // Settings store red in the low byte, then green, then blue: 0x0000FF is red, and 32896
        // (0x008080) gives red 128, green 128, blue 0.
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("expected");
        const QPalette p = distinctPalette();
        QTest::newRow("red") << 0x0000FF << QColor(255, 0, 0);
        QTest::newRow("blue, 16711680") << 16711680 << QColor(0, 0, 255);
        QTest::newRow("olive, 32896") << 32896 << QColor(128, 128, 0);
        // kColorNone resolves to white rather than to a palette role.
        QTest::newRow("no colour is white") << kColorNone << QColor(255, 255, 255);
        // System values map to palette roles, so each expectation is read from distinctPalette,
        // and a wrong role gives a visibly different colour.
        QTest::newRow("window") << -16777211 << p.color(QPalette::Base);
        QTest::newRow("window text") << -16777208 << p.color(QPalette::Text);
        QTest::newRow("3-D light") << -16777194 << p.color(QPalette::Light);
        QTest::newRow("3-D dark shadow") << -16777195 << p.color(QPalette::Shadow);
        QTest::newRow("highlight") << systemColorValue(13) << p.color(QPalette::Highlight);
        QTest::newRow("button text") << systemColorValue(18) << p.color(QPalette::ButtonText);
        QTest::newRow("info background") << systemColorValue(24) << p.color(QPalette::ToolTipBase);
        // System indices with no role, whether inside the table or past it, give black.
        QTest::newRow("unused index 25") << systemColorValue(25) << QColor(0, 0, 0);
        QTest::newRow("index past the table") << systemColorValue(200) << QColor(0, 0, 0);
    }

    void colorValues()
    {
        QFETCH(int, value);
        QFETCH(QColor, expected);
        QCOMPARE(colorFromValue(value, distinctPalette()), expected);
    }

    void controlsTakeTheirSettings()
    {
        TGlobals g;
        fillSettings(g);
        g.GridLines = true;
        Form f;
        // The selection row gives the window, the shader and the headings their colours;
        // tipsRowReplacesSelectionRow checks the tips row in that place.
        TColorRule(g, TColorRow::selection(g), distinctPalette()).applyToTree(f.window.get());

        // SelectionBackColor is system colour 5, which distinctPalette resolves to its Base role,
        // so the window's background is Base while its text is the explicit SelectionTextColor.
        QCOMPARE(role(f.window.get(), QPalette::Window), distinctPalette().color(QPalette::Base));
        QCOMPARE(role(f.window.get(), QPalette::WindowText), rgb(g.SelectionTextColor));

        // The shader gets the row's gradient both ways: the mirror pair swaps start and end.
        QCOMPARE(f.shader->fromColor(), g.SelectionBackColor);
        QCOMPARE(f.shader->toColor(), g.SelectionBackColorTo);
        QCOMPARE(f.shader->fromColorMirror(), g.SelectionBackColorTo);
        QCOMPARE(f.shader->toColorMirror(), g.SelectionBackColor);
        QCOMPARE(role(f.shader, QPalette::WindowText), rgb(g.SelectionTextColor));

        // A spin box takes the entry colours just as a line edit does.
        for (QWidget* entry : {static_cast<QWidget*>(f.entry), static_cast<QWidget*>(f.spin)}) {
            QCOMPARE(role(entry, QPalette::Base), rgb(g.EntryBackColor));
            QCOMPARE(role(entry, QPalette::Text), rgb(g.EntryTextColor));
        }
        QCOMPARE(role(f.display, QPalette::Base), rgb(g.DisplayBackColor));
        QCOMPARE(role(f.display, QPalette::Text), rgb(g.DisplayTextColor));
        // Memos and both file-list views, tree and table, which are marked FileList, use the list
        // colours.
        for (QWidget* list :
             {static_cast<QWidget*>(f.list), static_cast<QWidget*>(f.memo),
              static_cast<QWidget*>(f.fileTree), static_cast<QWidget*>(f.fileTable)}) {
            QCOMPARE(role(list, QPalette::Base), rgb(g.ListBackColor));
            QCOMPARE(role(list, QPalette::Text), rgb(g.ListTextColor));
        }
        // A closed combo box paints itself from the button roles.
        QCOMPARE(role(f.combo, QPalette::Button), rgb(g.ListBackColor));
        QCOMPARE(role(f.combo, QPalette::ButtonText), rgb(g.ListTextColor));

        // The picture view fills its background itself, so both its Window role and
        // autoFillBackground must be set.
        QCOMPARE(role(f.picture, QPalette::Window), rgb(g.PictureBackColor));
        QVERIFY(f.picture->autoFillBackground());
        QCOMPARE(role(f.thumbs, QPalette::Base), rgb(g.ThumbBackColor));
        QCOMPARE(role(f.thumbs, QPalette::Text), rgb(g.ThumbTextColor));
        // The selected-thumbnail colour is checked in the Inactive group, which applies while the
        // window is not active.
        QCOMPARE(f.thumbs->palette().color(QPalette::Inactive, QPalette::Highlight),
                 rgb(g.ThumbSelectedColor));
        QCOMPARE(role(f.thumbs, QPalette::HighlightedText), rgb(g.ThumbSelectedTextColor));

        // A plain label is not a control of the rule: it keeps the window's colours.
        QCOMPARE(role(f.plainLabel, QPalette::WindowText), rgb(g.SelectionTextColor));
        QVERIFY(f.plainLabel->styleSheet().isEmpty());
    }

    void gridLines_data()
    {
        QTest::addColumn<bool>("gridLines");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void gridLines()
    {
        QFETCH(bool, gridLines);
        TGlobals g;
        fillSettings(g);
        Form f;
        // Apply the opposite first: the second application must undo it.
        g.GridLines = !gridLines;
        TColorRule(g, TColorRow::selection(g), distinctPalette()).applyToTree(f.window.get());
        g.GridLines = gridLines;
        TColorRule(g, TColorRow::selection(g), distinctPalette()).applyToTree(f.window.get());

        // The table shows its grid through showGrid, while the tree gets bottom borders from its
        // style sheet; both must follow the last application.
        QCOMPARE(f.fileTable->showGrid(), gridLines);
        QCOMPARE(f.fileTree->styleSheet().contains(QStringLiteral("border-bottom")), gridLines);
    }

    void listsUnderAStyleSheetShowTheirColour_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("list") << "list";
        QTest::newRow("memo") << "memo";
        QTest::newRow("file list with grid lines") << "fileTree";
        QTest::newRow("file list without grid lines") << "fileTreePlain";
        QTest::newRow("thumbnails") << "thumbs";
    }

    // A window painted by style sheets (as the main window is) polishes every control inside it;
    // the colours the rule gives a list still show where the list is empty.
    void listsUnderAStyleSheetShowTheirColour()
    {
        QFETCH(QString, control);
        TGlobals g;
        fillSettings(g);
        g.GridLines = control != QStringLiteral("fileTreePlain");
        Form f;
        // Any style sheet on the window will do: it makes the style-sheet style polish every
        // control inside, and the test shows the rule's colours survive that.
        f.window->setStyleSheet(QStringLiteral("QPushButton { padding: 2px; }"));
        f.window->resize(400, 300);
        f.shader->resize(400, 300);
        // Shown and exposed before the rule runs, so the rule works on controls the style sheet
        // has already polished.
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        TColorRule(g, TColorRow::selection(g), distinctPalette()).applyToTree(f.window.get());

        // Picks the scroll area by the row's name; fileTree and fileTreePlain share the tree and
        // differ only in GridLines.
        QAbstractScrollArea* area = f.list;
        std::int32_t back = g.ListBackColor;
        if (control == QStringLiteral("memo"))
            area = f.memo;
        else if (control.startsWith(QStringLiteral("fileTree")))
            area = f.fileTree;
        else if (control == QStringLiteral("thumbs"))
            area = f.thumbs;
        if (area == f.thumbs)
            back = g.ThumbBackColor;
        // With no layouts the area is sized here; the sample point, 3 pixels in from the
        // viewport's bottom-right corner, lies where the empty view shows only its background.
        area->resize(120, 90);
        QWidget* inside = area->viewport();
        const QPoint empty(inside->width() - 3, inside->height() - 3);
        // Compared exactly, as a plain background fill has no gradient to blur it.
        QCOMPARE(renderedAt(inside, empty), rgb(back));
    }

    void headings_data()
    {
        QTest::addColumn<bool>("swapped");
        QTest::newRow("start to end") << false;
        QTest::newRow("swapped") << true;
    }

    void headings()
    {
        QFETCH(bool, swapped);
        TGlobals g;
        fillSettings(g);
        // An explicit colour replaces the system one fillSettings put here, so both ends of the
        // gradient are explicit colours.
        g.SelectionBackColor = colorValue(200, 30, 30);
        Form f;
        TColorRule(g, TColorRow::selection(g), distinctPalette()).applyToTree(f.window.get());

        QLabel* label = swapped ? f.swappedHeading : f.heading;
        // 401 pixels high puts rows 0, 200 and 400 at the start, the middle and the end of the
        // fill, whose colour runs start, end, start.
        label->resize(120, 401);
        const QColor start = rgb(swapped ? g.SelectionBackColorTo : g.SelectionBackColor);
        const QColor end = rgb(swapped ? g.SelectionBackColor : g.SelectionBackColorTo);
        // Filled top to bottom from the start colour to the end and back again.
        QVERIFY(near(renderedAt(label, QPoint(115, 0)), start));
        QVERIFY(near(renderedAt(label, QPoint(115, 200)), end));
        QVERIFY(near(renderedAt(label, QPoint(115, 400)), start));
        // The heading's text colour arrives through its style sheet, written with cssColor.
        QVERIFY(label->styleSheet().contains(cssColor(rgb(g.SelectionTextColor))));
    }

    void pushButtonColours()
    {
        TGlobals g;
        fillSettings(g);
        Form f;
        TColorRule(g, TColorRow::selection(g), distinctPalette()).applyToTree(f.window.get());
        // Tall, so the vertical fill changes little near the top and the pixel at y 2 stays within
        // near() of the start colour.
        f.button->resize(100, 400);

        // Normal: the fill starts with ButtonBackColor inside a ButtonTextColor border.
        QVERIFY(near(renderedAt(f.button, QPoint(50, 2)), rgb(g.ButtonBackColor)));
        QVERIFY(near(renderedAt(f.button, QPoint(50, 0)), rgb(g.ButtonTextColor)));

        // Pressed (and under the mouse, which the same rule covers): the hot colours.
        f.button->setDown(true);
        QVERIFY(near(renderedAt(f.button, QPoint(50, 2)), rgb(g.HotBackColor)));
        QVERIFY(near(renderedAt(f.button, QPoint(50, 0)), rgb(g.HotTextColor)));
    }

    void bold_data()
    {
        QTest::addColumn<bool>("boldText");
        QTest::newRow("bold") << true;
        QTest::newRow("plain") << false;
    }

    void bold()
    {
        QFETCH(bool, boldText);
        TGlobals g;
        fillSettings(g);
        Form f;
        // The opposite first, so that each font has to change.
        g.BoldText = !boldText;
        TColorRule(g, TColorRow::selection(g), distinctPalette()).applyToTree(f.window.get());
        g.BoldText = boldText;
        TColorRule(g, TColorRow::selection(g), distinctPalette()).applyToTree(f.window.get());

        // plainLabel is checked too: it keeps the window's colours but still takes the bold
        // setting.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 f.window.get(), f.shader, f.entry, f.spin, f.display, f.heading, f.list, f.combo,
                 f.memo, f.fileTree, f.button, f.thumbs, f.plainLabel})
            QVERIFY2(w->font().bold() == boldText, w->metaObject()->className());
    }

    void optOutAndOtherWindowsAreLeftAlone()
    {
        TGlobals g;
        fillSettings(g);
        // Bold on, so any widget the rule touched would carry a font of its own, shown by
        // Qt::WA_SetFont.
        g.BoldText = true;
        Form f;
        // Taken before the rule, to show that the opted-out edit's palette is unchanged
        // afterwards.
        const QPalette before = f.optedOut->palette();
        TColorRule(g, TColorRow::selection(g), distinctPalette()).applyToTree(f.window.get());

        for (QWidget* w :
             {static_cast<QWidget*>(f.optedOut), static_cast<QWidget*>(f.insideOptedOut),
              static_cast<QWidget*>(f.dialogEntry)}) {
            QVERIFY2(w->palette().color(QPalette::Base) != rgb(g.EntryBackColor),
                     qPrintable(w->objectName()));
            QVERIFY(!w->testAttribute(Qt::WA_SetFont));
        }
        QCOMPARE(f.optedOut->palette().color(QPalette::Base), before.color(QPalette::Base));
        QVERIFY(!f.ownedDialog->font().bold());

        // A window that opts out as a whole is not touched at all.
        Form whole;
        TColorRule::optOut(whole.window.get());
        TColorRule(g, TColorRow::selection(g), distinctPalette()).applyToTree(whole.window.get());
        // The shader still reports 0xFF0000 rather than a colour from the settings, so the rule
        // never reached it.
        QCOMPARE(whole.shader->fromColor(), 0xFF0000);
        QVERIFY(!whole.window->font().bold());
    }

    void tipsRowReplacesSelectionRow()
    {
        TGlobals g;
        fillSettings(g);
        Form f;
        // The tips row takes the selection row's place for the window, the shader and the
        // headings.
        TColorRule(g, TColorRow::tips(g), distinctPalette()).applyToTree(f.window.get());

        QCOMPARE(role(f.window.get(), QPalette::Window), rgb(g.TipsBackColor));
        QCOMPARE(f.shader->fromColor(), g.TipsBackColor);
        QCOMPARE(f.shader->toColor(), g.TipsBackColorTo);
        QCOMPARE(f.shader->fromColorMirror(), g.TipsBackColorTo);
        QCOMPARE(f.shader->toColorMirror(), g.TipsBackColor);
        QCOMPARE(role(f.shader, QPalette::WindowText), rgb(g.TipsTextColor));
        // The heading's gradient is written into its style sheet, so the tips start colour must
        // appear there.
        QVERIFY(f.heading->styleSheet().contains(cssColor(rgb(g.TipsBackColor))));
        // The other kinds keep their own settings.
        QCOMPARE(role(f.entry, QPalette::Base), rgb(g.EntryBackColor));
    }

    void kindProperty_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::newRow("entry") << "entry" << int(TColorRule::Kind::Entry);
        QTest::newRow("display") << "display" << int(TColorRule::Kind::Display);
        QTest::newRow("thumbView") << "thumbView" << int(TColorRule::Kind::ThumbView);
        // An unknown name falls back to the class: a combo box is a list.
        QTest::newRow("unknown") << "nonsense" << int(TColorRule::Kind::List);
    }

    void kindProperty()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QComboBox combo;
        // A name in KindProperty picks the kind whatever the widget's class; only an unknown name
        // falls back to the class.
        combo.setProperty(TColorRule::KindProperty, name);
        QCOMPARE(int(TColorRule::kindOf(&combo)), kind);
    }

    void gradientStrings()
    {
        const QColor a(1, 2, 3);
        const QColor b(250, 251, 252);
        // The third argument sets the direction: true runs top to bottom (y2:1), false left to
        // right (x2:1); colours are lower-case hex, so (250, 251, 252) is #fafbfc.
        QCOMPARE(gradientCss(a, b, true),
                 QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #010203, "
                                "stop:1 #fafbfc)"));
        // A mirror splits the gradient at 0.5: Reversed comes back from the end colour to the
        // start, while Same starts over from the start colour.
        QCOMPARE(gradientCss(a, b, false, GradientMirror::Reversed),
                 QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #010203, "
                                "stop:0.499 #fafbfc, stop:0.5 #fafbfc, stop:1 #010203)"));
        QCOMPARE(gradientCss(a, b, true, GradientMirror::Same),
                 QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #010203, "
                                "stop:0.499 #fafbfc, stop:0.5 #010203, stop:1 #fafbfc)"));
        // Six colours and a selector; the sheet is written for that selector, with hover and
        // pressed sharing one rule.
        const QString sheet =
            pushButtonStyleSheet({a, b, a, b, a, b}, QStringLiteral("QToolButton"));
        QVERIFY(sheet.startsWith(QStringLiteral("QToolButton {")));
        QVERIFY(sheet.contains(QStringLiteral("QToolButton:hover, QToolButton:pressed {")));
    }
};

QTEST_MAIN(TstColorRule)
#include "tst_colorrule.moc"
