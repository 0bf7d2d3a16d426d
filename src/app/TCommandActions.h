#pragma once

#include "app/MainCommands.h"

#include <QObject>

#include <array>
#include <functional>

class QAction;
class QMenu;
class QToolBar;

// The actions behind the main window's menu items and tool buttons. A command is enabled only
// once a handler is bound to it, so a command whose window does not exist yet shows disabled.
class TCommandActions : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    explicit TCommandActions(QObject* parent = nullptr);

    void setHandler(Command command, Handler handler);
    bool hasHandler(Command command) const;
    void run(Command command) const;

    // The menu item of a command, or nullptr for commands that only have a tool button.
    QAction* menuAction(Command command) const;
    // The tool button's action, or nullptr for commands without one.
    QAction* toolAction(Command command) const;

    // Adds the items of one main menu, in table order.
    void fillMenu(QMenu* menu, MainMenu which) const;
    // Adds the tool buttons and separators, left to right.
    void fillToolBar(QToolBar* toolBar) const;

private:
    static constexpr auto kCount = static_cast<std::size_t>(Command::Count);
    static constexpr std::size_t index(Command c) { return static_cast<std::size_t>(c); }
    void updateEnabled(Command command);

    std::array<Handler, kCount> mHandlers;
    std::array<QAction*, kCount> mMenuActions{};
    std::array<QAction*, kCount> mToolActions{};
};
