#include "components/TMpvVideoView.h"

#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <mpv/client.h>
#include <mpv/render_gl.h>

namespace
{

void* procAddress(void*, const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

} // namespace

TMpvVideoView::TMpvVideoView(mpv_handle* mpv, QWidget* parent) : QOpenGLWidget(parent), mMpv(mpv)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QOpenGLWidget::frameSwapped, this, &TMpvVideoView::reportSwap);
}

TMpvVideoView::~TMpvVideoView()
{
    disconnect(mContextGoing);
    makeCurrent();
    freeRenderContext();
    doneCurrent();
}

void TMpvVideoView::initializeGL()
{
    // The OpenGL context is replaced when the view moves to another top-level window; the render
    // context must go first, while the old one is still current.
    disconnect(mContextGoing);
    mContextGoing = connect(
        context(), &QOpenGLContext::aboutToBeDestroyed, this,
        [this] {
            makeCurrent();
            freeRenderContext();
            doneCurrent();
        },
        Qt::DirectConnection);

    mpv_opengl_init_params glInit{&procAddress, nullptr};
    char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param parameters[] = {{MPV_RENDER_PARAM_API_TYPE, apiType},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (const int error = mpv_render_context_create(&mRender, mMpv, parameters); error < 0) {
        // The sound still plays; the view stays black.
        qWarning("The video cannot be drawn: %s", mpv_error_string(error));
        mRender = nullptr;
        return;
    }
    mpv_render_context_set_update_callback(mRender, &TMpvVideoView::onRenderUpdate, this);
    mpv_set_property_string(mMpv, "vo", "libmpv");
    // A paused file does not always send its frame to the new output (after a move to another
    // window, say); seeking to where it stands sends it again. Queued behind the change of output.
    const char* refresh[] = {"seek", "0", "relative+exact", nullptr};
    mpv_command_async(mMpv, 0, refresh);
}

void TMpvVideoView::freeRenderContext()
{
    if (!mRender)
        return;
    mpv_set_property_string(mMpv, "vo", "null");
    mpv_render_context_set_update_callback(mRender, nullptr, nullptr);
    mpv_render_context_free(mRender);
    mRender = nullptr;
}

// Runs on one of mpv's threads: only post a repaint request.
void TMpvVideoView::onRenderUpdate(void* view)
{
    auto* self = static_cast<TMpvVideoView*>(view);
    if (!self->mRepaintPosted.exchange(true))
        QMetaObject::invokeMethod(self, &TMpvVideoView::requestRepaint, Qt::QueuedConnection);
}

void TMpvVideoView::requestRepaint()
{
    mRepaintPosted = false;
    update();
}

void TMpvVideoView::paintGL()
{
    if (!mRender) {
        QOpenGLFunctions* gl = context()->functions();
        gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    mpv_render_frame_info next{};
    mpv_render_context_get_info(mRender, {MPV_RENDER_PARAM_NEXT_FRAME_INFO, &next});
    const bool newFrame = (next.flags & MPV_RENDER_FRAME_INFO_PRESENT) &&
                          !(next.flags & MPV_RENDER_FRAME_INFO_REDRAW);

    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo target{static_cast<int>(defaultFramebufferObject()), qRound(width() * ratio),
                          qRound(height() * ratio), 0};
    int flipY = 1;
    // Frames arrive when they are due (the player's video-timing-offset is 0): draw at once.
    int blockForTargetTime = 0;
    mpv_render_param parameters[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                     {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(mRender, parameters);
    mNewFrameDrawn = mNewFrameDrawn || newFrame;
}

void TMpvVideoView::reportSwap()
{
    if (mRender)
        mpv_render_context_report_swap(mRender);
    if (mNewFrameDrawn) {
        mNewFrameDrawn = false;
        emit frameShown();
    }
}
