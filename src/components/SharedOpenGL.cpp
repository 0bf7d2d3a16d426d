#include "components/SharedOpenGL.h"

#include <QGuiApplication>
#include <QOpenGLContext>

QT_BEGIN_NAMESPACE
// Qt's own setter of the global share context (exported by Qt GUI), the one the web engine uses
// when it sets up sharing after the application exists.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

void ensureSharedOpenGLContexts()
{
    if (QOpenGLContext::globalShareContext() || !qGuiApp)
        return;
    static bool tried = false;
    if (tried)
        return;
    tried = true;
    auto* context = new QOpenGLContext(qGuiApp);
    if (!context->create()) {
        delete context;
        return;
    }
    // The window surfaces of OpenGL views and the web engine share with the global context when
    // there is one. Qt::AA_ShareOpenGLContexts itself can only be set before the application
    // exists, so it stays off: a video view moved to another window sets itself up again.
    qt_gl_set_global_share_context(context);
}
