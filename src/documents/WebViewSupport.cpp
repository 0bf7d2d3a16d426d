/*
 * Decides from the effective user and one environment variable whether web views may be made, and
 * gives the text to show in their place otherwise.
 */
#include "documents/WebViewSupport.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <unistd.h>

bool webViewsCanRun()
{
    // Effective user 0 is root; the variable only has to be set, its value is not read.
    return geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
}

QString webViewsUnavailableText()
{
    return QCoreApplication::translate(
        "WebViewSupport",
        "Web pages are not shown while the program runs as the system administrator (root): "
        "the web engine cannot protect the system from them for that user. Start the program as "
        "an ordinary user to see them.");
}
