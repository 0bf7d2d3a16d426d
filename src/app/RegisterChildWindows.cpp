#include "app/RegisterChildWindows.h"

#include "app/TCommandActions.h"
#include "app/TMediaView1.h"
#include "browse/TFileCommands.h"
#include "browse/TFolderPane.h"
#include "components/Messages.h"
#include "components/TUserDialogs.h"
#include "documents/TMDIChild3.h"
#include "documents/TMDIChild9.h"
#include "documents/WebViewSupport.h"
#include "media/TChildWin1.h"
#include "pictures/TChildWin2.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <memory>

namespace
{

// The one help window: made by the first ShowHelpPage after it was closed, brought forward by the
// next ones. It belongs to the main window, so it goes before the shared state it reads.
void registerHelpBrowser(TMediaView1& mainWindow)
{
    TMediaView1* main = &mainWindow;
    auto window = std::make_shared<QPointer<TMDIChild9>>();
    main->setHelpBrowserOpener([main, window] {
        TGlobals& g = main->globals();
        if (!webViewsCanRun()) {
            showInformation(main, webViewsUnavailableText() + QLatin1Char('\n') +
                                      QObject::tr("The help page is %1.")
                                          .arg(QDir::toNativeSeparators(g.HelpPagePath)));
            return;
        }
        if (*window && g.HelpWindowOpen) {
            (*window)->raise();
            (*window)->activateWindow();
            // Shown at once, whether or not the window manager hands it the focus.
            (*window)->showAskedPage();
            return;
        }
        *window = new TMDIChild9(
            g, [main](const QString& page) { main->ShowHelpPage(page); }, main);
        (*window)->show();
    });
    main->setHelpTopicFinderToggler([window] {
        if (*window)
            (*window)->ToggleTopicFinder();
    });
}

} // namespace

void registerChildWindows(TMediaView1& mainWindow)
{
    TMediaView1* main = &mainWindow;
    TChildWindowFactories& factories = main->childWindowFactories();
    factories.add(ChildKind::Picture, [main](const TChildWindowRequest& request) {
        return new TChildWin2(*main, request);
    });
    factories.add(ChildKind::Media, [main](const TChildWindowRequest& request) {
        return new TChildWin1(*main, request);
    });
    factories.add(ChildKind::Document, [main](const TChildWindowRequest& request) {
        return new TMDIChild3(*main, request);
    });
    // File, Open plays the chosen file in a new media window of its own, without a window tab
    // and without changing CurrentFile.
    main->commands().setHandler(Command::Open, [main] {
        const QString file = TQtUserDialogs().openFileName(
            main, QObject::tr("Open"), main->folderPane()->folder(), QString(),
            TFileKinds::toQtDialogFilters(main->fileKinds().openDialogFilter()));
        if (!file.isEmpty())
            main->addChildWindow(new TChildWin1(*main, TChildWindowRequest{.file = file}), file,
                                 std::nullopt);
    });
    registerHelpBrowser(mainWindow);
    main->fileCommands().setPictureSaveAs([main] {
        QMdiSubWindow* window = main->mdiArea()->currentSubWindow();
        if (auto* picture = window ? qobject_cast<TChildWin2*>(window->widget()) : nullptr)
            picture->saveAs();
    });
}
