#pragma once

#include "base/TFeatureModule.h"

#include <QString>

#include <array>
#include <functional>

class TMediaView1;

// The features built as modules of their own, loaded when first needed.
enum class Feature { Pictures, Media, Documents, Mail, Count };

// Loads the feature modules from their folder when the first window that needs one opens, and
// lets each install its windows, dialogs and help window into the main window. A module that
// cannot be loaded is reported once in a message box; its windows then do not open.
// Interface thread only (except the preloading it starts).
class TFeatureModules : public TFeatureHost
{
public:
    // folder: where the module libraries are (libraryFolder(), the program's own libraries).
    TFeatureModules(TMediaView1& mainWindow, QString folder);

    // The module library of a feature in `folder`.
    static QString modulePath(const QString& folder, Feature feature);

    // Loads and installs the feature's module once. False when it cannot be loaded; the user is
    // told once.
    bool load(Feature feature);
    bool isLoaded(Feature feature) const { return mLoaded[index(feature)]; }
    // A new window of the kind from its feature's module (loaded first), or nullptr.
    QWidget* createWindow(ChildKind kind, const TChildWindowRequest& request);
    // Shows HelpPagePath in the help window, or toggles its topic panel, once the document
    // module is loaded.
    void openHelpBrowser();
    void toggleHelpTopicFinder();
    // Maps the libraries of the picture and media modules on a worker thread, then installs them
    // on the interface thread, so that the first picture or clip opens as fast as if they had been
    // part of the program. A module that fails here says so when its first window is asked for.
    void preload();

    // TFeatureHost
    TChildWindowHost& childWindowHost() override;
    QWidget* mainWindow() override;
    QPrinter& printer() override;
    void addChildWindowKind(ChildKind kind, WindowFactory factory) override;
    void addDialog(DialogId id, DialogFactory factory) override;
    void setHelpBrowser(std::function<void()> opener,
                        std::function<void()> topicFinderToggler) override;

private:
    enum class Report { Tell, Quiet };
    bool load(Feature feature, Report report);
    static std::size_t index(Feature feature) { return static_cast<std::size_t>(feature); }

    TMediaView1& mMain;
    QString mFolder;
    std::array<bool, static_cast<std::size_t>(Feature::Count)> mLoaded{};
    std::array<bool, static_cast<std::size_t>(Feature::Count)> mFailed{};
    std::array<WindowFactory, static_cast<std::size_t>(ChildKind::Count)> mFactories;
    std::function<void()> mHelpOpener;
    std::function<void()> mHelpTopicFinderToggler;
};
