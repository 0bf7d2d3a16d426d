/*
 * Wires the main window to the feature modules: each child window kind gets a factory that defers
 * to TFeatureModules::createWindow(), and the help and Save As hooks are bound. The lambdas keep
 * raw pointers to the main window and the modules, so both must outlive the registered handlers.
 */
#include "app/RegisterChildWindows.h"

#include "app/TCommandActions.h"
#include "app/TFeatureModules.h"
#include "app/TMediaView1.h"
#include "base/TMdiChild.h"
#include "browse/TFileCommands.h"
#include "browse/TFolderPane.h"
#include "components/TUserDialogs.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void registerChildWindows(TMediaView1& mainWindow, TFeatureModules& modules)
{
    TMediaView1* main = &mainWindow;
    TFeatureModules* features = &modules;
    TChildWindowFactories& factories = main->childWindowFactories();
    // Each factory captures its own kind by value, so one createWindow() call serves all four
    // kinds.
    for (const ChildKind kind :
         {ChildKind::Picture, ChildKind::Media, ChildKind::Document, ChildKind::Thumbnails}) {
        factories.add(kind, [features, kind](const TChildWindowRequest& request) {
            return features->createWindow(kind, request);
        });
    }
    // File, Open plays the chosen file in a new media window of its own, without a window tab
    // and without changing CurrentFile.
    main->commands().setHandler(Command::Open, [main, features] {
        const QString file = TQtUserDialogs().openFileName(
            main, QObject::tr("Open"), main->folderPane()->folder(), QString(),
            TFileKinds::toQtDialogFilters(main->fileKinds().openDialogFilter()));
        // An empty name means the dialog was cancelled.
        if (file.isEmpty())
            return;
        // The module may fail to load or make the window; the null result is checked, so nothing
        // is added then.
        if (QWidget* player = features->createWindow(ChildKind::Media, {.file = file}))
            main->addChildWindow(player, file, std::nullopt);
    });
    main->setHelpBrowserOpener([features] { features->openHelpBrowser(); });
    main->setHelpTopicFinderToggler([features] { features->toggleHelpTopicFinder(); });
    main->fileCommands().setPictureSaveAs([main] {
        // Save As applies to the active child window only, and only when its widget is a
        // TMdiChild; otherwise it does nothing.
        QMdiSubWindow* window = main->mdiArea()->currentSubWindow();
        if (auto* child = window ? dynamic_cast<TMdiChild*>(window->widget()) : nullptr)
            child->saveFileAs();
    });
}
