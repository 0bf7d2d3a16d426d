/*
 * Paints the main window in the user's colours from TGlobals. applyMainWindowColors sets one
 * window-wide style sheet assembled from TMainPainter's rule methods, then handles the widgets
 * that sheet does not reach: the shader panels of the left pane and the scanner panels, the menu
 * font, the two find buttons, the pane's push buttons, the history heading, lists and combo boxes,
 * and last each widget's bold or plain type. TMainPainter resolves every stored value through one
 * TColorRule, so all parts read the settings the same way.
 */
#include "app/MainWindowColors.h"

#include "app/TCommandActions.h"
#include "app/TMainStatusBar.h"
#include "app/TMediaView1.h"
#include "app/TScannerPanel.h"
#include "app/TWindowTabBar.h"
#include "base/TGlobals.h"
#include "components/ColorStyles.h"
#include "components/TColorRule.h"
#include "components/TShader.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

namespace
{

// Compact tool buttons, so that the whole row fits the default window width.
QString compactToolButtons(const QString& selector)
{
    return selector + QStringLiteral(" { padding: 1px 1px; }\n");
}

// Resolves colour values and builds the style sheet rules the main window is painted with.
class TMainPainter
{
public:
    // Keeps a reference to globals, so the painter must not outlive them; the TColorRule is built
    // from the same settings.
    TMainPainter(const TGlobals& globals) : g(globals), rule(globals) {}

    // Passes a stored setting through TColorRule::color to get the QColor used in the sheets.
    QColor c(std::int32_t value) const { return rule.color(value); }

    QString gradient(std::int32_t from, std::int32_t to, GradientMirror mirror,
                     bool vertical = true) const
    {
        return gradientCss(c(from), c(to), vertical, mirror);
    }

    QString windowRule() const
    {
        return QStringLiteral("QMainWindow#MediaView1 { background: %1; color: %2; }\n")
            .arg(cssColor(c(g.MainBackColor)), cssColor(c(g.MainTextColor)));
    }

    QString toolBarRule() const
    {
        const ButtonColors buttons = rule.buttonColors();
        // The tool bar's gradient comes first, then the shared push-button colours for its tool
        // buttons, then the compact padding, which comes after the button rule in the sheet.
        return QStringLiteral("QToolBar#AdvToolBar1 { background: %1; border: none; }\n")
                   .arg(gradient(g.ToolbarBackColor, g.ToolbarBackColorTo, GradientMirror::None)) +
               pushButtonStyleSheet(buttons, QStringLiteral("QToolBar#AdvToolBar1 QToolButton")) +
               QLatin1Char('\n') +
               compactToolButtons(QStringLiteral("QToolBar#AdvToolBar1 QToolButton"));
    }

    QString menuRules() const
    {
        const QString bar =
            gradient(g.ToolbarBackColor, g.ToolbarBackColorTo, GradientMirror::None);
        const QString hot = gradient(g.HotBackColor, g.HotBackColorTo, GradientMirror::None);
        const QString selected =
            gradient(g.HotBackColor, g.HotBackColorTo, GradientMirror::Reversed);
        const QString text = cssColor(c(g.ToolbarTextColor));
        const QString hotText = cssColor(c(g.HotTextColor));
        // A %n marker may occur several times and the multi-argument arg() fills every occurrence,
        // so %2 colours both bar and item text. The bar's hot item uses the plain hot gradient, a
        // menu's selected item the reversed one.
        return QStringLiteral("QMenuBar { background: %1; color: %2; }\n"
                              "QMenuBar::item { background: transparent; color: %2; }\n"
                              "QMenuBar::item:selected { background: %3; color: %4; }\n"
                              "QMenu { background: %1; color: %2; }\n"
                              "QMenu::item:selected { background: %5; color: %4; }\n"
                              "QMenu::item:disabled { color: gray; }\n")
            .arg(bar, text, hot, hotText, selected);
    }

    QString tabPageRules() const
    {
        const QString back = gradient(g.MainBackColor, g.MainBackColorTo, GradientMirror::Reversed);
        const QString hot = gradient(g.HotBackColor, g.HotBackColorTo, GradientMirror::Reversed);
        // Tab borders are drawn in the resolved main background colour; hovered and selected tabs
        // share the reversed hot gradient and take the hot text colour as their border.
        return QStringLiteral("QTabWidget#PageControl1 > QTabBar::tab { background: %1; color: %2; "
                              "border: 1px solid %3; padding: 3px 8px; }\n"
                              "QTabWidget#PageControl1 > QTabBar::tab:hover, "
                              "QTabWidget#PageControl1 > QTabBar::tab:selected { background: %4; "
                              "border-color: %5; }\n"
                              "QWidget#SystemPage, QWidget#OrganizePage, QWidget#FavoritesPage "
                              "{ background: %1; }\n")
            .arg(back, cssColor(c(g.MainTextColor)), cssColor(c(g.MainBackColor)), hot,
                 cssColor(c(g.HotTextColor)));
    }

    QString windowTabRules() const
    {
        const QString back = gradient(g.MainBackColor, g.MainBackColorTo, GradientMirror::Reversed);
        // Same background and border scheme as the page tabs, but without hover or selected rules.
        return QStringLiteral("QWidget#WindowTabBar { background: %1; }\n"
                              "QWidget#WindowTabBar QTabBar::tab { background: %1; color: %2; "
                              "border: 1px solid %3; padding: 3px 8px; }\n")
            .arg(back, cssColor(c(g.MainTextColor)), cssColor(c(g.MainBackColor)));
    }

    QString statusBarRules() const
    {
        // The status bar reuses the tool bar colours with the gradient reversed and colours its
        // labels' text.
        return QStringLiteral("QStatusBar#StatusBar1 { background: %1; }\n"
                              "QStatusBar#StatusBar1 QLabel { color: %2; }\n")
            .arg(gradient(g.ToolbarBackColor, g.ToolbarBackColorTo, GradientMirror::Reversed),
                 cssColor(c(g.ToolbarTextColor)));
    }

    const TGlobals& g;
    TColorRule rule;
};

// The gradient of the left pane's panel and the scanner source panel.
void paintMainPanel(TShader* panel, const TGlobals& g)
{
    // The shader takes raw settings, not resolved QColors; its mirror pair is the same two colours
    // swapped.
    panel->setFromColor(g.MainBackColor);
    panel->setToColor(g.MainBackColorTo);
    panel->setFromColorMirror(g.MainBackColorTo);
    panel->setToColorMirror(g.MainBackColor);
}

void paintLeftPane(TLeftPane& pane, const TMainPainter& p)
{
    const TGlobals& g = p.g;
    paintMainPanel(pane.panel(), g);
    TShader* caption = pane.captionBar();
    caption->setFromColor(g.MainBackColor);
    // The caption's gradient runs from the main background to the main text colour, while its
    // palette text is the resolved text colour.
    caption->setToColor(g.MainTextColor);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, p.c(g.MainTextColor));
    caption->setPalette(palette);
}

QList<QWidget*> findNextToolButtons(TMediaView1& window)
{
    QList<QWidget*> buttons;
    // widgetForAction returns null when the action has no widget in the tool bar, so absent
    // buttons are skipped.
    for (const Command command : {Command::FindMulti, Command::FindNext}) {
        if (QWidget* button =
                window.toolBar()->widgetForAction(window.commands().toolAction(command)))
            buttons << button;
    }
    return buttons;
}

} // namespace

void applyMainWindowColors(TMediaView1& window, const TGlobals& globals)
{
    const TMainPainter painter(globals);
    const TColorRule& rule = painter.rule;
    TLeftPane& pane = *window.leftPane();

    // Window, pane, bars, tabs and buttons.
    window.setStyleSheet(painter.windowRule() + painter.toolBarRule() + painter.menuRules() +
                         painter.tabPageRules() + painter.windowTabRules() +
                         painter.statusBarRules());
    paintLeftPane(pane, painter);
    // Only direct children of the window are painted here as scanner panels.
    for (TScannerPanel* panel : window.findChildren<TScannerPanel*>(Qt::FindDirectChildrenOnly))
        paintMainPanel(panel, globals);
    // The style hint lets Qt pick a sans-serif substitute where this font is not installed.
    QFont menuFont(QStringLiteral("MS Sans Serif"), 9);
    menuFont.setStyleHint(QFont::SansSerif);
    window.menuBar()->setFont(menuFont);
    const ButtonColors buttons = rule.buttonColors();
    // These two buttons get their own sheet with the same button colours and padding as the tool
    // bar rule.
    for (QWidget* button : findNextToolButtons(window))
        button->setStyleSheet(pushButtonStyleSheet(buttons, QStringLiteral("QToolButton")) +
                              QLatin1Char('\n') +
                              compactToolButtons(QStringLiteral("QToolButton")));
    for (QPushButton* button : pane.findChildren<QPushButton*>())
        rule.applyPushButton(button);
    if (auto* heading = pane.findChild<QWidget*>(QStringLiteral("HistoryHeading"))) {
        heading->setStyleSheet(gradientFillStyleSheet(painter.c(globals.MainBackColor),
                                                      painter.c(globals.MainBackColorTo),
                                                      painter.c(globals.MainTextColor)));
    }

    // Lists, trees and combo boxes of the pane.
    QList<QWidget*> lists;
    for (QAbstractItemView* view : pane.findChildren<QAbstractItemView*>()) {
        // Views whose parent is a combo box, or that sit in another top-level window, are skipped;
        // combo boxes are collected whole below.
        if (!qobject_cast<QComboBox*>(view->parentWidget()) && view->window() == window.window())
            lists << view;
    }
    for (QComboBox* combo : pane.findChildren<QComboBox*>())
        lists << combo;
    // std::as_const keeps the range loop from detaching the shared QList.
    for (QWidget* list : std::as_const(lists)) {
        // File lists get their own rule; every other list, tree or combo box here gets the general
        // list rule.
        if (TColorRule::kindOf(list) == TColorRule::Kind::FileList)
            rule.applyFileList(qobject_cast<QAbstractItemView*>(list));
        else
            rule.applyList(list);
    }

    // Bold or plain type.
    QList<QWidget*> boldable = lists;
    // The boldable set starts as a copy of the lists and adds the bars, window tabs, status panels
    // and pane tabs, so all of them follow one bold setting.
    boldable << window.menuBar() << window.toolBar() << window.windowTabs() << window.statusPanels()
             << pane.tabs();
    boldable << findNextToolButtons(window);
    // Menus are found as children of the menu bar, so the drop-down menus under it follow the same
    // type.
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
        boldable << menu;
    for (QPushButton* button : pane.findChildren<QPushButton*>())
        boldable << button;
    if (auto* heading = pane.findChild<QWidget*>(QStringLiteral("HistoryHeading")))
        boldable << heading;
    for (QWidget* widget : std::as_const(boldable))
        rule.applyBold(widget);
}
