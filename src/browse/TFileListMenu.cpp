/*
 * Builds the file list's pop-up menu and keeps each action in a slot indexed by its Item value, so
 * the folder pane can fetch and connect actions by name. prepare() then enables or disables them
 * from the State describing where the menu opens.
 */
#include "browse/TFileListMenu.h"

TFileListMenu::TFileListMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("FileListMenu"));
    // The order of these calls is the menu's order. Each Item is added exactly once, so action()
    // never returns null for any Item.
    add(Item::Open, tr("Open"));
    add(Item::OpenWith, tr("Open With Default Program"));
    addSeparator();
    add(Item::Cut, tr("Cut"), QKeySequence::Cut);
    add(Item::Copy, tr("Copy"), QKeySequence::Copy);
    add(Item::Paste, tr("Paste"), QKeySequence::Paste);
    addSeparator();
    add(Item::Rename, tr("Rename"), QKeySequence(Qt::Key_F2));
    add(Item::MoveToTrash, tr("Move to Trash"), QKeySequence::Delete);
    add(Item::NewFolder, tr("New Folder"));
    addSeparator();
    add(Item::Properties, tr("Properties"));
    addSeparator();
    add(Item::Back, QStringLiteral("Back"), QKeySequence(Qt::ALT | Qt::Key_Left));
    add(Item::Forward, QStringLiteral("Forward"), QKeySequence(Qt::ALT | Qt::Key_Right));
}

QAction* TFileListMenu::add(Item item, const QString& text, const QKeySequence& shortcut)
{
    QAction* action = addAction(text);
    // The keys are handled by the list itself; the menu only shows them.
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetShortcut);
    // The slot is the Item's enum value, which ItemCount sizes exactly.
    mActions[static_cast<std::size_t>(item)] = action;
    return action;
}

void TFileListMenu::prepare(const State& state)
{
    // For example, with two items selected Cut, Copy and Move to Trash are on, while Open, Open
    // With and Rename, which need exactly one item, are off.
    const bool any = state.selectedCount > 0;
    const bool one = state.selectedCount == 1;
    action(Item::Open)->setEnabled(one);
    action(Item::OpenWith)->setEnabled(one);
    action(Item::Cut)->setEnabled(any);
    action(Item::Copy)->setEnabled(any);
    action(Item::Paste)->setEnabled(state.canPaste);
    action(Item::Rename)->setEnabled(one);
    action(Item::MoveToTrash)->setEnabled(any);
    // Properties is always offered. New Folder is not touched here and keeps the enabled state it
    // was created with.
    action(Item::Properties)->setEnabled(true);
    action(Item::Back)->setEnabled(state.canGoBack);
    action(Item::Forward)->setEnabled(state.canGoForward);
}
