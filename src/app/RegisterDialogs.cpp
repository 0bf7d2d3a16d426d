/*
 * Registers a factory for each dialog with the dialog registry; each factory builds its dialog
 * with the given parent. The About, Internet fetch and organizer backup factories also bind their
 * command to show the dialog they have just built, and the Tips factory sets the tips window
 * opener, so those commands and the opener point at that instance. Each binding holds the dialog
 * through a QPointer, so a command after the dialog is deleted does nothing.
 */
#include "app/RegisterDialogs.h"

#include "app/TCommandActions.h"
#include "app/TDialogRegistry.h"
#include "app/TMediaView1.h"
#include "browse/TGetURL1.h"
#include "find/TFindFile1.h"
#include "organizer/TBkUpRest1.h"
#include "organizer/TOrganizePane.h"
#include "settings/TAbout1.h"
#include "settings/TQuikTips1.h"

#include <QPointer>

void registerDialogs(TDialogRegistry& registry, TMediaView1& mainWindow)
{
    TMediaView1* main = &mainWindow;
    // Shared by every dialog for its help button, so help always goes through the main window's
    // page viewer.
    const auto showHelpPage = [main](const QString& page) {
        main->ShowHelpPage(page);
    };
    registry.add(DialogId::About, [main, showHelpPage](QWidget* parent) {
        auto* about = new TAbout1(
            main->globals(), [main](const QString& address) { main->OpenFile(address); },
            showHelpPage, parent);
        QPointer<TAbout1> window = about;
        main->commands().setHandler(Command::About, [window] {
            if (!window)
                return;
            window->show();
            window->raise();
            window->activateWindow();
        });
        return about;
    });
    registry.add(DialogId::Tips, [main, showHelpPage](QWidget* parent) {
        // The empty braces pass a default value for the fourth constructor argument.
        auto* tips = new TQuikTips1(main->globals(), showHelpPage, {}, parent);
        // Shown without blocking; showing it again opens the topic chosen since.
        QPointer<TQuikTips1> window = tips;
        main->setTipsWindowOpener([window] {
            if (!window)
                return;
            window->hide();
            window->show();
            window->raise();
        });
        return tips;
    });
    registry.add(DialogId::FindFile, [main, showHelpPage](QWidget* parent) {
        // Made anew by each call of the factory; this dialog binds no command here.
        return new TFindFile1(main->globals(), main->fileKinds(), main->folderSearch(),
                              showHelpPage, {}, parent);
    });
    registry.add(DialogId::InternetFetch, [main, showHelpPage](QWidget* parent) {
        auto* fetch = new TGetURL1(
            main->globals(), [main](const QString& address) { main->OpenFile(address); },
            showHelpPage, parent);
        // Shown without blocking the main window; made once, shown on demand.
        QPointer<TGetURL1> window = fetch;
        main->commands().setHandler(Command::GetFileFromInternet, [window] {
            if (!window)
                return;
            window->show();
            window->raise();
            window->activateWindow();
        });
        return fetch;
    });
    registry.add(DialogId::OrganizerBackup, [main, showHelpPage](QWidget* parent) {
        auto* backup = new TBkUpRest1(
            main->globals(), [main] { main->organizePane()->rebuild(); }, showHelpPage, nullptr,
            parent);
        // Shown without blocking, with the backup choice checked.
        QPointer<TBkUpRest1> window = backup;
        main->commands().setHandler(Command::SaveOrRestoreOrganizer, [window] {
            if (!window)
                return;
            // Choosing the backup option before showing resets whatever choice was left from the
            // last use.
            window->chooseBackup();
            window->show();
            window->raise();
            window->activateWindow();
        });
        return backup;
    });
}
