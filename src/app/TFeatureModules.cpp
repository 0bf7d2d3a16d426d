/*
 * Loads each feature's plugin library from one folder on first need and lets the module's
 * install() register its window factories, dialogs and help browser back through the TFeatureHost
 * methods. load() remembers success in mLoaded and a reported failure in mFailed, so a module is
 * tried until it loads or fails with a message, then never again. createWindow() and
 * openHelpBrowser() load the needed module first. preload() maps the picture and media libraries
 * on a worker thread and finishes loading them quietly on the interface thread.
 */
#include "app/TFeatureModules.h"

#include "app/TMediaView1.h"
#include "components/Messages.h"
#include "components/SharedOpenGL.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QPluginLoader>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <array>

namespace
{

// Each feature's library (lib<name>.so) and how the user knows it, in the order of Feature.
struct FeatureModuleEntry {
    const char* library;
    const char* caption;
};
constexpr std::array<FeatureModuleEntry, static_cast<std::size_t>(Feature::Count)> kModules{{
    {"vvi_pictures", QT_TRANSLATE_NOOP("TFeatureModules", "picture viewer")},
    {"vvi_media", QT_TRANSLATE_NOOP("TFeatureModules", "media player")},
    {"vvi_documents", QT_TRANSLATE_NOOP("TFeatureModules", "document and help viewer")},
    {"vvi_mail", QT_TRANSLATE_NOOP("TFeatureModules", "e-mail window")},
}};

const FeatureModuleEntry& moduleOf(Feature feature)
{
    return kModules.at(static_cast<std::size_t>(feature));
}

// Only media and document windows have modules of their own; pictures, thumbnails and any other
// kind use the picture module.
Feature featureOf(ChildKind kind)
{
    switch (kind) {
    case ChildKind::Media:
        return Feature::Media;
    case ChildKind::Document:
        return Feature::Documents;
    case ChildKind::Picture:
    case ChildKind::Thumbnails:
    case ChildKind::Count:
        break;
    }
    return Feature::Pictures;
}

// One thread for mapping module libraries ahead of time.
QThreadPool& preloadPool()
{
    // The pool is made on first use and kept for the program's life; with one thread the libraries
    // are mapped one after another.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("module preload"));
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

} // namespace

TFeatureModules::TFeatureModules(TMediaView1& mainWindow, QString folder)
    : mMain(mainWindow), mFolder(std::move(folder))
{
}

QString TFeatureModules::modulePath(const QString& folder, Feature feature)
{
    // For example, folder "/a/lib" and Feature::Pictures give "/a/lib/libvvi_pictures.so".
    return folder + QStringLiteral("/lib") + QLatin1String(moduleOf(feature).library) +
           QStringLiteral(".so");
}

bool TFeatureModules::load(Feature feature)
{
    return load(feature, Report::Tell);
}

bool TFeatureModules::load(Feature feature, Report report)
{
    const std::size_t i = index(feature);
    if (mLoaded[i])
        return true;
    if (mFailed[i])
        return false;
    // The web engine sets itself up for the shared context as soon as it is loaded.
    if (feature == Feature::Documents)
        ensureSharedOpenGLContexts();
    // The loader is never unloaded: the module's code runs as long as its windows live.
    QPluginLoader loader(modulePath(mFolder, feature));
    auto* module = qobject_cast<TFeatureModule*>(loader.instance());
    if (!module) {
        // A quiet failure leaves mFailed unset, so the next normal load tries again and is the one
        // that tells the user.
        if (report == Report::Quiet)
            return false;
        mFailed[i] = true;
        showInformation(&mMain, QObject::tr("The %1 could not be loaded, so it does not open.\n%2")
                                    .arg(QCoreApplication::translate("TFeatureModules",
                                                                     moduleOf(feature).caption),
                                         loader.errorString()));
        return false;
    }
    // Marked loaded before install() runs, so a load of the same feature made while installing
    // returns true at once.
    mLoaded[i] = true;
    module->install(*this);
    return true;
}

QWidget* TFeatureModules::createWindow(ChildKind kind, const TChildWindowRequest& request)
{
    if (!load(featureOf(kind)))
        return nullptr;
    // Video and web views draw through OpenGL.
    if (kind == ChildKind::Media || kind == ChildKind::Document)
        ensureSharedOpenGLContexts();
    const WindowFactory& factory = mFactories[static_cast<std::size_t>(kind)];
    // Also nullptr when the loaded module registered no factory for this kind.
    return factory ? factory(request) : nullptr;
}

void TFeatureModules::openHelpBrowser()
{
    if (load(Feature::Documents) && mHelpOpener)
        mHelpOpener();
}

void TFeatureModules::toggleHelpTopicFinder()
{
    // Unlike openHelpBrowser() this does not load the document module; until that module is loaded
    // there is no toggler and nothing happens.
    if (mHelpTopicFinderToggler)
        mHelpTopicFinderToggler();
}

void TFeatureModules::preload()
{
    for (const Feature feature : {Feature::Pictures, Feature::Media}) {
        if (mLoaded[index(feature)])
            continue;
        const QString path = modulePath(mFolder, feature);
        // The library stays mapped; the loader that installs the module finds it there.
        QtConcurrent::run(&preloadPool(), [path] {
            return QLibrary(path).load();
        }).then(&mMain, [this, feature](bool mapped) {
            if (mapped)
                load(feature, Report::Quiet);
        });
    }
}

TChildWindowHost& TFeatureModules::childWindowHost()
{
    return mMain;
}

QWidget* TFeatureModules::mainWindow()
{
    return &mMain;
}

QPrinter& TFeatureModules::printer()
{
    return mMain.printer();
}

void TFeatureModules::addChildWindowKind(ChildKind kind, WindowFactory factory)
{
    mFactories[static_cast<std::size_t>(kind)] = std::move(factory);
}

void TFeatureModules::addDialog(DialogId id, DialogFactory factory)
{
    mMain.dialogs().add(id, std::move(factory));
    // createAll() makes only dialogs not made yet, so each module's dialog is created as soon as
    // it is added, even long after start.
    mMain.dialogs().createAll(&mMain);
}

void TFeatureModules::setHelpBrowser(std::function<void()> opener,
                                     std::function<void()> topicFinderToggler)
{
    mHelpOpener = std::move(opener);
    mHelpTopicFinderToggler = std::move(topicFinderToggler);
}
