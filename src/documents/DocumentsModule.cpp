// The document feature as a module the program loads when the first document or help page opens:
// the text and document window, its find dialog and the help window, over Qt WebEngine.
#include "base/TChildWindowHost.h"
#include "base/TFeatureModule.h"
#include "base/TGlobals.h"
#include "components/Messages.h"
#include "documents/TFindText1.h"
#include "documents/TMDIChild3.h"
#include "documents/TMDIChild9.h"
#include "documents/WebViewSupport.h"

#include <QDir>
#include <QObject>
#include <QPointer>

#include <memory>

class TDocumentsModule : public QObject, public TFeatureModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TFeatureModule_iid)
    Q_INTERFACES(TFeatureModule)

public:
    void install(TFeatureHost& host) override
    {
        TChildWindowHost* windows = &host.childWindowHost();
        const auto showHelpPage = [windows](const QString& page) {
            windows->showHelpPage(page);
        };
        host.addChildWindowKind(ChildKind::Document, [windows](const TChildWindowRequest& request) {
            return new TMDIChild3(*windows, request);
        });
        host.addDialog(DialogId::FindText, [windows, showHelpPage](QWidget* parent) {
            return new TFindText1(windows->globals(), showHelpPage, parent);
        });
        installHelpBrowser(host);
    }

private:
    // The one help window: made by the first ShowHelpPage after it was closed, brought forward by
    // the next ones. It belongs to the main window.
    static void installHelpBrowser(TFeatureHost& host)
    {
        TChildWindowHost* windows = &host.childWindowHost();
        QWidget* main = host.mainWindow();
        auto window = std::make_shared<QPointer<TMDIChild9>>();
        const auto open = [windows, main, window] {
            TGlobals& g = windows->globals();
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
                g, [windows](const QString& page) { windows->showHelpPage(page); }, main);
            (*window)->show();
        };
        const auto toggleTopicFinder = [window] {
            if (*window)
                (*window)->ToggleTopicFinder();
        };
        host.setHelpBrowser(open, toggleTopicFinder);
    }
};

#include "DocumentsModule.moc"
