#include "components/SharedOpenGL.h"

#include <QGuiApplication>
#include <QOpenGLContext>

QT_BEGIN_NAMESPACE
// Qt's own setter of the global share context (exported by Qt GUI), which setting
// Qt::AA_ShareOpenGLContexts before the application exists would call at start.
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
    qt_gl_set_global_share_context(context);
    // QOpenGLWidget and the web engine share with it when the attribute is set.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
