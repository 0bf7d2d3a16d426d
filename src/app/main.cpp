/*
 * Parses the command line twice: once before any display is opened, to answer help, version and
 * errors, and again after Qt has removed its own options, for the files. It then shows the splash,
 * builds the main window and its parts, registers the child windows and dialogs, and schedules the
 * module preload once the event loop is running.
 */
#include "app/CommandLine.h"
#include "app/ProgramLocations.h"
#include "app/RegisterChildWindows.h"
#include "app/RegisterDialogs.h"
#include "app/RegisterFileDialogs.h"
#include "app/RegisterMailWindow.h"
#include "app/TDialogRegistry.h"
#include "app/TFeatureModules.h"
#include "app/TLoadForm1.h"
#include "app/TMediaView1.h"
#include "app/TScannerCommands.h"
#include "app/TUnixSignalCloser.h"
#include "base/LibraryFolder.h"
#include "components/SaneScanner.h"
#include "components/TImageList.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

namespace
{

// Milliseconds after the main window is shown before preloading starts.
constexpr int kPreloadDelayMs = 1000;

// Skips argv[0], the program path.
QStringList rawArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    // --help and --version answer without needing a display.
    const TCommandLine early = parseCommandLine(rawArguments(argc, argv));
    if (early.action != TCommandLine::Action::Run) {
        // An error goes to stderr with exit code 2; help and version go to stdout with 0.
        std::FILE* out = early.action == TCommandLine::Action::Error ? stderr : stdout;
        std::fputs(early.message.toLocal8Bit().constData(), out);
        return early.action == TCommandLine::Action::Error ? 2 : 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantorell Virar Izezar"));
    QApplication::setApplicationVersion(QStringLiteral("4.1"));
    QApplication::setDesktopFileName(QStringLiteral("vvi"));
    QApplication::setWindowIcon(TImageList::programIcon());
    // Qt takes its own options (-platform, ...) out of argv; what is left are files.
    const TCommandLine commandLine = parseCommandLine(app.arguments().mid(1));

    // Shown before the main window is built, so it stays up while construction takes its time.
    TLoadForm1 splash;
    splash.showNow();

    TGlobals globals;
    TProgramLocations locations =
        resolveProgramLocations(QApplication::applicationDirPath(),
                                QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    TMediaView1 mainWindow(globals, std::move(locations), commandLine.files);
    mainWindow.setSplash(&splash);
    // Owned by the main window.
    new TScannerCommands(mainWindow, std::make_shared<TSaneScanner>());

    // The modules are needed before the registrations that take them; every dialog is registered
    // before createAll builds them.
    TFeatureModules modules(mainWindow, libraryFolder());
    registerChildWindows(mainWindow, modules);
    registerFileDialogs(mainWindow, modules);
    registerMailWindow(mainWindow, modules);
    registerDialogs(mainWindow.dialogs(), mainWindow);
    mainWindow.dialogs().createAll(&mainWindow);

    // Lives on main's stack until exec returns, which keeps the connection in place for the whole
    // run.
    TUnixSignalCloser signalCloser;
    QObject::connect(&signalCloser, &TUnixSignalCloser::closeRequested, &mainWindow,
                     &TMediaView1::closeFromSignal);

    mainWindow.show();
    // Once the window is up, the picture and media modules are mapped in the background.
    QTimer::singleShot(kPreloadDelayMs, &mainWindow, [&modules] { modules.preload(); });
    return QApplication::exec();
}
