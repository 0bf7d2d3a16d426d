// The first picture window of a fresh process: the time from asking the main window to open a
// picture to the picture shown. Built twice: with the picture feature linked into the program
// (VVI_PICTURES_LINKED), as it was before the features became modules, and with the feature as
// the module the program loads, either at the opening itself ("cold") or ahead of it, as the
// program does once its window is up ("preloaded").
//
//   vvi_bench_firstpicture_linked
//   vvi_bench_firstpicture_module cold|preloaded
//
// Prints the milliseconds of the one opening.
#include "app/TMediaView1.h"
#include "base/TGlobals.h"

#ifdef VVI_PICTURES_LINKED
#include "pictures/PictureReader.h"
#include "pictures/TChildWin2.h"
#else
#include "app/RegisterChildWindows.h"
#include "app/TFeatureModules.h"
#include "base/LibraryFolder.h"
#endif

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // A photo-sized JPEG: 12 megapixels of a gradient.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            row[x] = qRgb(x % 256, y % 256, (x + y) % 256);
    }
    const QString picture = dir.filePath(QStringLiteral("photo.jpg"));
    if (!dir.isValid() || !photo.save(picture, "JPEG", 90)) {
        std::fprintf(stderr, "cannot write the picture\n");
        return 1;
    }

    TGlobals globals;
    TMediaView1 window(globals, TProgramLocations{dir.path(), dir.path()}, QStringList());
#ifdef VVI_PICTURES_LINKED
    preparePictureReading();
    window.childWindowFactories().add(
        ChildKind::Picture,
        [&window](const TChildWindowRequest& request) { return new TChildWin2(window, request); });
#else
    const bool preloaded = argc > 1 && qstrcmp(argv[1], "preloaded") == 0;
    TFeatureModules modules(window, libraryFolder());
    registerChildWindows(window, modules);
    if (preloaded) {
        modules.preload();
        if (!QTest::qWaitFor([&modules] { return modules.isLoaded(Feature::Pictures); }, 30000)) {
            std::fprintf(stderr, "the picture module was not preloaded\n");
            return 1;
        }
    }
#endif
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the main window was not shown\n");
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    window.OpenFile(picture);
    const QList<QMdiSubWindow*> windows = window.mdiArea()->subWindowList();
    if (windows.isEmpty()) {
        std::fprintf(stderr, "no picture window opened\n");
        return 1;
    }
    // By name: the module's window class is not known to this program.
    QSignalSpy loaded(windows.constFirst()->widget(), SIGNAL(pictureLoaded()));
    if (loaded.isEmpty() && !loaded.wait(60000)) {
        std::fprintf(stderr, "the picture was not shown\n");
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(timer.elapsed()));
    return 0;
}
