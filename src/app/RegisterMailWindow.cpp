#include "app/RegisterMailWindow.h"

#include "app/TCommandActions.h"
#include "app/TFeatureModules.h"
#include "app/TMediaView1.h"

void registerMailWindow(TMediaView1& mainWindow, TFeatureModules& modules)
{
    TMediaView1* main = &mainWindow;
    TFeatureModules* features = &modules;
    main->commands().setHandler(Command::EMail, [main, features] {
        if (!features->load(Feature::Mail))
            return;
        QWidget* window = main->dialogs().dialog(DialogId::EMail);
        if (!window)
            return;
        // An open window is brought forward as it stands: opening it again would read the
        // log over the lines of this session's sends, which are saved when it closes.
        if (!window->isVisible()) {
            main->globals().EMailMode = QStringLiteral("S");
            window->show();
        }
        window->raise();
        window->activateWindow();
    });
}
