#pragma once

#include "pictures/PrintPage.h"

#include <QPageLayout>
#include <QPrinter>
#include <QString>

// Printing one picture page off the interface thread. The printer the user set up belongs to the
// interface thread; a job takes a copy of its settings there (printerSetup()) and prints through
// a printer of its own made from them on the worker.

// The settings of a printer a job prints with.
struct TPrinterSetup {
    QPrinter::OutputFormat format = QPrinter::NativeFormat;
    QString printerName;
    QString outputFile;
    QPageLayout pageLayout;
    bool fullPage = false;
    int resolution = 0;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    int copies = 1;
    bool collate = true;
};

// Interface thread: the settings of `printer`.
TPrinterSetup printerSetup(const QPrinter& printer);

// Why nothing can be printed on `printer` (no printer set up, nowhere to write the file to), or
// empty when it can print. Interface thread.
QString printerProblem(const QPrinter& printer);

// One print job: reads the picture `file`, prints it with the texts of `spec` as one page titled
// `spec.texts.title`, and gives an empty text, or what went wrong (the picture could not be read,
// the printer did not start the job or failed to finish it); a picture that cannot be read prints
// nothing. A one-shot job for a worker thread: everything by value.
QString runPrintJob(const TPrinterSetup& setup, const QString& file, const TPrintPageSpec& spec);
