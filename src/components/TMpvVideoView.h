#pragma once

#include <QOpenGLWidget>

#include <atomic>

struct mpv_handle;
struct mpv_render_context;

// Draws the video of an mpv engine through mpv's OpenGL render API. The engine's video track is
// switched on only while a render context exists (from the first time the view is shown until
// its OpenGL context goes away), so that a file opened before the view is shown still gets its
// picture once it is.
//
// Threads: interface thread only. mpv asks for a redraw from its own threads; the request is
// posted to the interface thread, where the frame is drawn in paintGL(). The render context is
// freed, with the OpenGL context current, before that context is destroyed and before the
// engine is. Mouse events pass through to the parent.
class TMpvVideoView : public QOpenGLWidget
{
    Q_OBJECT
public:
    // `mpv` must outlive the view.
    explicit TMpvVideoView(mpv_handle* mpv, QWidget* parent = nullptr);
    ~TMpvVideoView() override;

    TMpvVideoView(const TMpvVideoView&) = delete;
    TMpvVideoView& operator=(const TMpvVideoView&) = delete;

signals:
    // A new video frame (not a redraw of the one shown) was drawn and is on the screen.
    void frameShown();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    static void onRenderUpdate(void* view);
    void requestRepaint();
    void reportSwap();
    void freeRenderContext();

    mpv_handle* mMpv;
    mpv_render_context* mRender = nullptr;
    QMetaObject::Connection mContextGoing;
    std::atomic_bool mRepaintPosted{false};
    bool mNewFrameDrawn = false;
};
