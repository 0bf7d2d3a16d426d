/*
 * Binds the print and file properties commands. Both dialogs come from the Pictures feature
 * module, so each handler loads that module before asking the dialog registry for its instance.
 * While the print dialog is the active window, TEditCommandsSwitch turns off the main window's
 * Cut, Copy and Paste, and turns them back on when the dialog is deactivated or hidden.
 */
#include "app/RegisterFileDialogs.h"

#include "app/TCommandActions.h"
#include "app/TFeatureModules.h"
#include "app/TMediaView1.h"
#include "base/TFileDialogs.h"
#include "browse/TFileCommands.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace
{

QString activeChildCaption(const TMediaView1& main)
{
    const QMdiSubWindow* window = main.mdiArea()->currentSubWindow();
    // Empty when no child window is active or it has no widget.
    return window && window->widget() ? window->widget()->windowTitle() : QString();
}

// Turns the main window's Cut, Copy and Paste off while the window it watches is active, and
// back on (when they have a handler) when it is not.
class TEditCommandsSwitch : public QObject
{
public:
    static constexpr const char* kName = "EditCommandsSwitch";

    // Parenting to the watched window deletes the switch along with it.
    TEditCommandsSwitch(TCommandActions& commands, QWidget* watched)
        : QObject(watched), mCommands(&commands)
    {
        setObjectName(QLatin1String(kName));
        watched->installEventFilter(this);
    }

    // Watches `window` unless it is watched already.
    static void watch(TCommandActions& commands, QWidget* window)
    {
        // The object name marks the switch, so showing the dialog again does not install a second
        // filter.
        if (!window->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
            new TEditCommandsSwitch(commands, window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::WindowActivate:
            setEnabled(false);
            break;
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            setEnabled(true);
            break;
        default:
            break;
        }
        // The base filter lets the event through; the switch only reacts and never consumes
        // events.
        return QObject::eventFilter(watched, event);
    }

private:
    void setEnabled(bool enabled)
    {
        // The dialog goes after the main window's commands when the program closes.
        if (!mCommands)
            return;
        for (const Command command : {Command::Cut, Command::Copy, Command::Paste}) {
            if (QAction* action = mCommands->menuAction(command))
                action->setEnabled(enabled && mCommands->hasHandler(command));
        }
    }

    QPointer<TCommandActions> mCommands;
};

} // namespace

void registerFileDialogs(TMediaView1& mainWindow, TFeatureModules& modules)
{
    TMediaView1* main = &mainWindow;
    TFeatureModules* features = &modules;
    main->commands().setHandler(Command::PrintFiles, [main, features] {
        const QString caption = activeChildCaption(*main);
        // An active child's title replaces the stored print file, so with no child window open the
        // file printed last is offered again.
        if (!caption.isEmpty())
            main->globals().PrintFile = caption;
        if (!features->load(Feature::Pictures))
            return;
        QWidget* window = main->dialogs().dialog(DialogId::Print);
        auto* dialog = dynamic_cast<TPrintDialog*>(window);
        // A failed cast leaves the command without effect.
        if (!dialog)
            return;
        TEditCommandsSwitch::watch(main->commands(), window);
        dialog->showFile(main->globals().PrintFile);
    });
    main->fileCommands().setPropertiesViewer(
        [main, features](const QString& file, TPropertiesKind kind) {
            if (!features->load(Feature::Pictures))
                return;
            auto* dialog =
                dynamic_cast<TPropertiesDialog*>(main->dialogs().dialog(DialogId::FileProperties));
            if (dialog)
                dialog->showFile(file, kind);
        });
    main->commands().setHandler(Command::FileProperties, [main] {
        // With no active child window the caption is empty, and ShowFileProperties() receives that
        // empty name.
        main->fileCommands().ShowFileProperties(activeChildCaption(*main));
    });
}
