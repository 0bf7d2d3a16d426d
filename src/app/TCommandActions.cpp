/*
 * Builds one QAction per entry of the menu table and of the tool-button table, each wired to run()
 * with its command, and keeps them in arrays indexed by Command. Handlers are bound later through
 * setHandler(). Because run() looks the handler up when the action fires, an action made before
 * its handler exists starts working as soon as one is bound. updateEnabled() keeps both the menu
 * and the tool action of a command disabled while its handler is empty. fillMenu() and
 * fillToolBar() then place the already made actions by walking the same tables.
 */
#include "app/TCommandActions.h"

#include "components/TImageList.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QSet>
#include <QToolBar>

TCommandActions::TCommandActions(QObject* parent) : QObject(parent)
{
    // A shortcut belongs to the first item in menu order that carries it; a later item with the
    // same shortcut only shows it, so the key never becomes ambiguous.
    QSet<QString> takenShortcuts;
    for (const TMenuCommand& item : menuCommands()) {
        auto* action = new QAction(QString::fromUtf8(item.caption), this);
        action->setObjectName(QString::fromUtf8(item.objectName));
        const QString shortcut = QString::fromUtf8(item.shortcut);
        if (!shortcut.isEmpty()) {
            if (takenShortcuts.contains(shortcut)) {
                // For example, with two items carrying Ctrl+O, the first gets the real shortcut
                // and the second's text becomes its caption, a tab and "Ctrl+O", so the key is
                // only displayed.
                action->setText(action->text() + QLatin1Char('\t') + shortcut);
            } else {
                action->setShortcut(QKeySequence(shortcut));
                takenShortcuts.insert(shortcut);
            }
        }
        const Command command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
        mMenuActions[index(command)] = action;
        // No handler can be bound yet during construction, so this leaves the new action disabled.
        updateEnabled(command);
    }
    for (const TToolCommand& item : toolCommands()) {
        // A Command::Count entry in the tool table marks a separator, so no action is made for it;
        // fillToolBar() turns the same entry into a separator.
        if (item.command == Command::Count)
            continue;
        auto* action = new QAction(TImageList::toolIcon(QString::fromUtf8(item.icon)),
                                   QString::fromUtf8(item.caption), this);
        action->setObjectName(QString::fromUtf8(item.objectName));
        const Command command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
        mToolActions[index(command)] = action;
        updateEnabled(command);
    }
}

void TCommandActions::setHandler(Command command, Handler handler)
{
    mHandlers[index(command)] = std::move(handler);
    // Binding an empty handler disables the command again.
    updateEnabled(command);
}

bool TCommandActions::hasHandler(Command command) const
{
    return static_cast<bool>(mHandlers[index(command)]);
}

void TCommandActions::run(Command command) const
{
    // Copied: a handler may replace itself while it runs.
    const Handler handler = mHandlers[index(command)];
    if (handler)
        handler();
}

QAction* TCommandActions::menuAction(Command command) const
{
    return mMenuActions[index(command)];
}

QAction* TCommandActions::toolAction(Command command) const
{
    return mToolActions[index(command)];
}

void TCommandActions::fillMenu(QMenu* menu, MainMenu which) const
{
    for (const TMenuCommand& item : menuCommands()) {
        if (item.menu == which)
            menu->addAction(menuAction(item.command));
    }
}

void TCommandActions::fillToolBar(QToolBar* toolBar) const
{
    for (const TToolCommand& item : toolCommands()) {
        if (item.command == Command::Count)
            toolBar->addSeparator();
        else
            toolBar->addAction(toolAction(item.command));
    }
}

void TCommandActions::updateEnabled(Command command)
{
    const bool enabled = hasHandler(command);
    if (QAction* action = mMenuActions[index(command)])
        action->setEnabled(enabled);
    if (QAction* action = mToolActions[index(command)])
        action->setEnabled(enabled);
}
