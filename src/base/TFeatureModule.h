#pragma once

#include "base/ChildWindowRequest.h"
#include "base/DialogOrder.h"

#include <QtPlugin>

#include <functional>

class QPrinter;
class QWidget;
class TChildWindowHost;

// What a feature module may add to the main window when the program loads it. The main window's
// side implements it. Interface thread only.
class TFeatureHost
{
public:
    using WindowFactory = std::function<QWidget*(const TChildWindowRequest&)>;
    using DialogFactory = std::function<QWidget*(QWidget* parent)>;

    virtual ~TFeatureHost() = default;

    // What the module's windows ask of the main window.
    virtual TChildWindowHost& childWindowHost() = 0;
    // The main window, parent of the module's top-level windows.
    virtual QWidget* mainWindow() = 0;
    // The printer the print commands use, as File, Setup Printer leaves it (made when first
    // asked for: finding the printers takes a while).
    virtual QPrinter& printer() = 0;
    // How windows of the kind are made from now on.
    virtual void addChildWindowKind(ChildKind kind, WindowFactory factory) = 0;
    // Makes the dialog at once, hidden, owned by the main window (see DialogId).
    virtual void addDialog(DialogId id, DialogFactory factory) = 0;
    // The one help window: `opener` shows the page in HelpPagePath, `topicFinderToggler` shows or
    // hides the window's topic panel.
    virtual void setHelpBrowser(std::function<void()> opener,
                                std::function<void()> topicFinderToggler) = 0;
};

// A feature of the program built as a plugin library of its own (pictures, media, documents),
// so that its engines are loaded only when the first window that needs them opens.
class TFeatureModule
{
public:
    virtual ~TFeatureModule() = default;

    // Called once, on the interface thread, right after the module was loaded.
    virtual void install(TFeatureHost& host) = 0;
};

#define TFeatureModule_iid "org.vantorell.VirarIzezar.FeatureModule/1"
Q_DECLARE_INTERFACE(TFeatureModule, TFeatureModule_iid)
