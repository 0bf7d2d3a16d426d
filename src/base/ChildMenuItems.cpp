/*
 * Helpers that build child-window menu items and the commands they run. Commands keep the host by
 * reference, so the host has to outlive any item that calls them.
 */
#include "base/ChildMenuItems.h"

#include "base/TChildWindowHost.h"
#include "base/TGlobals.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace
{
// The tips window's topic of quick tips.
constexpr std::uint16_t kQuickTipsTopic = 88;
} // namespace

QAction* addMenuItem(QMenu* menu, const char* objectName, const QString& caption,
                     const QString& shortcut, std::function<void()> handler)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(objectName));
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    // The connection is tied to the menu and ends when the menu is destroyed.
    if (handler)
        QObject::connect(action, &QAction::triggered, menu, std::move(handler));
    else
        action->setEnabled(false);
    return action;
}

std::function<void()> helpPageCommand(TChildWindowHost& host, const QString& page)
{
    return [&host, page] {
        host.showHelpPage(page);
    };
}

std::function<void()> tipsCommand(TChildWindowHost& host, std::uint16_t topic)
{
    return [&host, topic] {
        // The topic goes through the shared globals and is set before showTips is called.
        host.globals().TipTopic = topic;
        host.showTips();
    };
}

void addTipsAndAboutItems(QMenu* help, TChildWindowHost& host, std::uint16_t gettingStartedTopic,
                          const QString& quickTipsShortcut)
{
    // Getting Started takes its topic from the caller, Quick Tips always uses the fixed quick-tips
    // topic, and the about item calls showAbout directly.
    addMenuItem(help, "GettingStarted1", QObject::tr("Getting Started"), {},
                tipsCommand(host, gettingStartedTopic));
    addMenuItem(help, "QuickTips1", QObject::tr("Quick Tips"), quickTipsShortcut,
                tipsCommand(host, kQuickTipsTopic));
    addMenuItem(help, "AboutOrvalia1", QObject::tr("About Vantorell Virar Izezar"), {},
                [&host] { host.showAbout(); });
}
