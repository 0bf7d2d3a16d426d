#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class TChildWindowHost;

// Building blocks of the menus that child windows merge into the main window's menu bar.

// Adds an item named `objectName` (found by tests and tool buttons through it) to `menu`. An
// empty `shortcut` gives none; an item without a handler is shown disabled.
QAction* addMenuItem(QMenu* menu, const char* objectName, const QString& caption,
                     const QString& shortcut, std::function<void()> handler);

// A command that shows the help page `page` through the main window.
std::function<void()> helpPageCommand(TChildWindowHost& host, const QString& page);

// A command that shows the tips window at `topic`.
std::function<void()> tipsCommand(TChildWindowHost& host, std::uint16_t topic);

// The last items of a child window's Help menu: "Getting Started" (tips at
// `gettingStartedTopic`), "Quick Tips" (tips at the quick tips topic) and the about window.
void addTipsAndAboutItems(QMenu* help, TChildWindowHost& host, std::uint16_t gettingStartedTopic,
                          const QString& quickTipsShortcut);
