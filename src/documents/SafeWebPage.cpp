#include "documents/SafeWebPage.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

namespace
{

// Keeps pages from reading local files through scripts or frames (see isAllowedLocalResource).
class LocalFileGuard : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.requestUrl().isLocalFile() &&
            !SafeWebPage::isAllowedLocalResource(info.firstPartyUrl(), info.requestUrl(),
                                                 info.resourceType()))
            info.block(true);
    }
};

bool isInFolderOf(const QString& file, const QString& page)
{
    const QString folder = QFileInfo(page).absolutePath();
    const QString target = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    return target.startsWith(folder.endsWith(QLatin1Char('/')) ? folder
                                                               : folder + QLatin1Char('/'));
}

} // namespace

SafeWebPage::SafeWebPage(QObject* parent) : QWebEnginePage(parent)
{
    applySafeSettings(settings());
    setUrlRequestInterceptor(new LocalFileGuard(this));
}

void SafeWebPage::applySafeSettings(QWebEngineSettings* settings)
{
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // Local pages show the pictures and styles beside them; what scripts and frames may read of
    // local files is limited by the page's request guard.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
}

bool SafeWebPage::isAllowedNavigation(const QUrl& url, NavigationType type)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("file"))
        return true;
    // Pages the program loads itself (set as content, or blank) are not reached by links.
    const bool byProgram = type == NavigationTypeTyped || type == NavigationTypeOther;
    return byProgram && (scheme == QLatin1String("data") || scheme == QLatin1String("about"));
}

bool SafeWebPage::isAllowedLocalResource(const QUrl& page, const QUrl& file,
                                         QWebEngineUrlRequestInfo::ResourceType type)
{
    switch (type) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
        // Which pages open is the navigation rule's business.
        return true;
    case QWebEngineUrlRequestInfo::ResourceTypeXhr:
        // No script reads a local file.
        return false;
    default:
        // Whatever a page loads can be read back by its scripts (a frame's text, a style sheet's
        // rules, a picture's pixels through a canvas, a script's own source): a local page may
        // load only files of its own folder and below, and no other page any local file.
        return page.isLocalFile() && isInFolderOf(file.toLocalFile(), page.toLocalFile());
    }
}

bool SafeWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Frames inside a page (the PDF viewer's among them) load what the engine's own rules and
    // the request guard allow.
    if (!isMainFrame)
        return true;
    return isAllowedNavigation(url, type);
}

QWebEnginePage* SafeWebPage::createWindow(WebWindowType type)
{
    Q_UNUSED(type);
    // Scripts cannot get here without a click (JavascriptCanOpenWindows is off); what a click
    // would open in a new window opens here instead.
    return this;
}
