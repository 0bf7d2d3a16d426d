// The time from a frame step of the play control to the new frame on the screen: the control
// draws through OpenGL in a 1280 x 720 window; each step is timed from the call of nextFrame()
// (or previousFrame()) to the swap of the first new video frame drawn after it.
//
//   vvi_bench_framestep CLIP [STEPS] [BACK_STEPS] [FPS] [PAUSE_MS]
//
// The clip opens paused; after its first frame is shown, STEPS steps forward (default 200) and
// then BACK_STEPS steps back (default 50) are timed one after another. Each press comes PAUSE_MS
// (default 200, a brisk click rate) after the step before has settled; with 0 the presses follow
// at once, as when a key is held down. Every step is checked to move by exactly one frame at FPS
// frames a second (default 25). Prints the median, 90th percentile and largest time of each
// direction, and whether the median of the forward steps meets the goal (under 100 ms).

#include "components/MediaError.h"
#include "components/TltmmPlayCtrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{

constexpr double GoalMs = 100.0;

// Runs the event loop until `done` or `timeoutMs` has passed; whether `done` became true.
bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const double rank = share * double(values.size() - 1);
    const auto below = std::size_t(std::floor(rank));
    const auto above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (rank - double(below));
}

struct StepRun {
    std::vector<double> ms;
    int wrongSteps = 0; // steps that did not move by exactly one frame
    bool timedOut = false;
};

// Times `steps` steps in one direction.
StepRun timeSteps(TltmmPlayCtrl& control, const int& framesShown, int steps, bool forward,
                  double frameSeconds, int pauseMs)
{
    StepRun run;
    for (int i = 0; i < steps; ++i) {
        if (pauseMs > 0)
            waitUntil([] { return false; }, pauseMs);
        const double before = control.position();
        const int shownBefore = framesShown;
        QElapsedTimer timer;
        timer.start();
        if (forward)
            control.nextFrame();
        else
            control.previousFrame();
        if (!waitUntil([&] { return framesShown > shownBefore; }, 10000)) {
            run.timedOut = true;
            return run;
        }
        run.ms.push_back(double(timer.nsecsElapsed()) / 1e6);

        const double expected = before + (forward ? frameSeconds : -frameSeconds);
        const bool settled = waitUntil(
            [&] { return !control.seeking() && std::abs(control.position() - before) > 1e-6; },
            10000);
        if (!settled || std::abs(control.position() - expected) > frameSeconds / 4)
            ++run.wrongSteps;
    }
    return run;
}

void report(QTextStream& out, const char* what, const StepRun& run)
{
    if (run.ms.empty()) {
        out << what << ": no step was shown\n";
        return;
    }
    out << what << ": " << run.ms.size() << " steps, median "
        << QString::number(percentile(run.ms, 0.5), 'f', 1) << " ms, 90th percentile "
        << QString::number(percentile(run.ms, 0.9), 'f', 1) << " ms, largest "
        << QString::number(*std::max_element(run.ms.begin(), run.ms.end()), 'f', 1) << " ms";
    if (run.wrongSteps)
        out << ", " << run.wrongSteps << " steps did not move by exactly one frame";
    if (run.timedOut)
        out << ", stopped: a step showed no frame within 10 s";
    out << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() < 2) {
        err << "usage: vvi_bench_framestep CLIP [STEPS] [BACK_STEPS] [FPS] [PAUSE_MS]\n";
        return 2;
    }
    const QString clip = arguments.at(1);
    const int steps = arguments.size() > 2 ? arguments.at(2).toInt() : 200;
    const int backSteps = arguments.size() > 3 ? arguments.at(3).toInt() : 50;
    const double fps = arguments.size() > 4 ? arguments.at(4).toDouble() : 25.0;
    const int pauseMs = arguments.size() > 5 ? arguments.at(5).toInt() : 200;
    if (steps < 1 || backSteps < 0 || fps <= 0 || pauseMs < 0) {
        err << "vvi_bench_framestep: bad STEPS, BACK_STEPS, FPS or PAUSE_MS\n";
        return 2;
    }

    try {
        TltmmPlayCtrl control(PlayOutput::Screen);
        int framesShown = 0;
        QObject::connect(&control, &TltmmPlayCtrl::frameShown, [&] { ++framesShown; });
        control.setAutoStart(false);
        control.resize(1280, 720);
        control.show();
        control.setSourcefile(clip);
        if (!waitUntil([&] { return framesShown > 0 && !control.seeking(); }, 20000)) {
            err << "vvi_bench_framestep: the clip's first frame was not shown\n";
            return 1;
        }
        // Let the window and the engine come to rest before the first step.
        waitUntil([] { return false; }, 500);

        const StepRun forward = timeSteps(control, framesShown, steps, true, 1.0 / fps, pauseMs);
        const StepRun back = timeSteps(control, framesShown, backSteps, false, 1.0 / fps, pauseMs);

        out << "Frame steps on " << clip << " (" << control.duration() << " s), window 1280 x 720, "
            << QThread::idealThreadCount() << " cores, presses " << pauseMs
            << " ms after the step before\n";
        report(out, "next frame", forward);
        if (backSteps > 0)
            report(out, "previous frame", back);
        if (!forward.ms.empty()) {
            const double median = percentile(forward.ms, 0.5);
            out << "goal: next frame shown within " << GoalMs
                << " ms (median): " << (median < GoalMs ? "met" : "NOT met") << '\n';
        }
        const bool ok =
            !forward.timedOut && !back.timedOut && forward.wrongSteps == 0 && back.wrongSteps == 0;
        return ok ? 0 : 1;
    } catch (const MediaError& error) {
        err << "vvi_bench_framestep: " << error.message() << '\n';
        return 1;
    }
}
