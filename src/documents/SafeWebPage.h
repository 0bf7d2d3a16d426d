#pragma once

#include <QWebEnginePage>
#include <QWebEngineUrlRequestInfo>

class QWebEngineSettings;

// A web page for pages the program did not write: the document windows show files and addresses
// from anywhere, and the help window follows links out of the help pages.
//
// - Navigation goes only to http, https and local files (and to pages the program itself loads);
//   a link to any other scheme is refused.
// - A page opens no window of its own: a script may not open one without the user's click, and a
//   link meant for a new window opens in this page.
// - A local page loads pictures, styles, scripts and frames only from its own folder and below;
//   its scripts read no local file and no remote address.
// - PDF files show in the engine's own PDF viewer.
class SafeWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit SafeWebPage(QObject* parent = nullptr);

    // The settings above, for any page.
    static void applySafeSettings(QWebEngineSettings* settings);
    // Whether a navigation to `url` of the given type may go ahead.
    static bool isAllowedNavigation(const QUrl& url, NavigationType type);
    // Whether the page at `page` may load the local file `file` as a resource of that type.
    static bool isAllowedLocalResource(const QUrl& page, const QUrl& file,
                                       QWebEngineUrlRequestInfo::ResourceType type);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};
