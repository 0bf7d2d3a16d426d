#include "app/RegisterChildWindows.h"

#include "app/TMediaView1.h"
#include "browse/TFileCommands.h"
#include "pictures/TChildWin2.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void registerChildWindows(TMediaView1& mainWindow)
{
    TMediaView1* main = &mainWindow;
    main->childWindowFactories().add(ChildKind::Picture, [main] { return new TChildWin2(*main); });
    main->fileCommands().setPictureSaveAs([main] {
        QMdiSubWindow* window = main->mdiArea()->currentSubWindow();
        if (auto* picture = window ? qobject_cast<TChildWin2*>(window->widget()) : nullptr)
            picture->saveAs();
    });
}
