#include "app/RegisterChildWindows.h"

#include "app/TCommandActions.h"
#include "app/TMediaView1.h"
#include "browse/TFileCommands.h"
#include "browse/TFolderPane.h"
#include "components/TUserDialogs.h"
#include "media/TChildWin1.h"
#include "pictures/TChildWin2.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void registerChildWindows(TMediaView1& mainWindow)
{
    TMediaView1* main = &mainWindow;
    main->childWindowFactories().add(ChildKind::Picture, [main] { return new TChildWin2(*main); });
    main->childWindowFactories().add(ChildKind::Media, [main] { return new TChildWin1(*main); });
    // File, Open plays the chosen file in a new media window of its own, without a window tab
    // and without changing CurrentFile.
    main->commands().setHandler(Command::Open, [main] {
        const QString file = TQtUserDialogs().openFileName(
            main, QObject::tr("Open"), main->folderPane()->folder(), QString(),
            TFileKinds::toQtDialogFilters(main->fileKinds().openDialogFilter()));
        if (!file.isEmpty())
            main->addChildWindow(new TChildWin1(*main, file), file, std::nullopt);
    });
    main->fileCommands().setPictureSaveAs([main] {
        QMdiSubWindow* window = main->mdiArea()->currentSubWindow();
        if (auto* picture = window ? qobject_cast<TChildWin2*>(window->widget()) : nullptr)
            picture->saveAs();
    });
}
