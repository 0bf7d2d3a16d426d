// One conversion through the convert control, as the media window starts it: the selection of a
// source saved as AVI. run.sh times this program against the ffmpeg command.
//
//   vvi_bench_convert SOURCE TARGET START END
//
// Exits 0 when the conversion succeeded; otherwise prints the error and exits 1.

#include "components/MediaError.h"
#include "components/TltmmConvertCtrl.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    QTextStream err(stderr);
    bool startOk = false;
    bool endOk = false;
    const double start = arguments.value(3).toDouble(&startOk);
    const double end = arguments.value(4).toDouble(&endOk);
    if (arguments.size() != 5 || !startOk || !endOk) {
        err << "usage: vvi_bench_convert SOURCE TARGET START END\n";
        return 2;
    }

    TltmmConvertCtrl control;
    control.setSourcefile(arguments.at(1));
    control.setTargetFile(arguments.at(2));
    control.setSelectionStart(start);
    control.setSelectionEnd(end);
    int status = 1;
    QObject::connect(&control, &TltmmConvertCtrl::finished, [&](bool ok, const QString& error) {
        if (!ok)
            err << "conversion failed: " << error << '\n';
        status = ok ? 0 : 1;
        application.quit();
    });
    try {
        control.startConvert();
    } catch (const MediaError& error) {
        err << "cannot start: " << error.message() << '\n';
        return 1;
    }
    application.exec();
    return status;
}
