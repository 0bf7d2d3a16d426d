/*
 * Captures a QPrinter's settings as plain values, checks a printer before a job, and runs a job
 * from such a snapshot. runPrintJob reads the picture file, rebuilds a high-resolution printer
 * from the snapshot, measures the page in dots per inch and inches, and lets layoutPrintPage and
 * paintPrintPage draw it. Each function reports failure as a message and success as an empty
 * string.
 */
#include "pictures/PrintJob.h"

#include "pictures/PictureReader.h"

#include <QPainter>

TPrinterSetup printerSetup(const QPrinter& printer)
{
    TPrinterSetup setup;
    setup.format = printer.outputFormat();
    setup.printerName = printer.printerName();
    setup.outputFile = printer.outputFileName();
    setup.pageLayout = printer.pageLayout();
    setup.fullPage = printer.fullPage();
    setup.resolution = printer.resolution();
    setup.colorMode = printer.colorMode();
    setup.duplex = printer.duplex();
    setup.copies = printer.copyCount();
    setup.collate = printer.collateCopies();
    return setup;
}

QString printerProblem(const QPrinter& printer)
{
    // The system printer needs a name and a valid device; any other output format needs only a
    // file to print to.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        if (printer.printerName().isEmpty() || !printer.isValid())
            return QStringLiteral("Nothing was printed: no printer is set up. Add a printer to "
                                  "the system, or choose one with File, Setup Printer.");
        return {};
    }
    if (printer.outputFileName().isEmpty())
        return QStringLiteral("Nothing was printed: no printer is set up, and no file is chosen "
                              "to print to. Choose a printer with File, Setup Printer.");
    return {};
}

QString runPrintJob(const TPrinterSetup& setup, const QString& file, const TPrintPageSpec& spec)
{
    // Reading comes first, so an unreadable picture fails before any printer job starts.
    const TPictureReadResult read = readPicture(file);
    if (!read.ok())
        return QStringLiteral("Nothing was printed: the picture %1 could not be read.\n%2")
            .arg(file, read.error);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(setup.format);
    // Only the target matching the output format is applied: a printer name or an output file.
    if (setup.format == QPrinter::NativeFormat)
        printer.setPrinterName(setup.printerName);
    else
        printer.setOutputFileName(setup.outputFile);
    printer.setFullPage(setup.fullPage);
    printer.setPageLayout(setup.pageLayout);
    // A resolution of 0 or less keeps the high-resolution default.
    if (setup.resolution > 0)
        printer.setResolution(setup.resolution);
    printer.setColorMode(setup.colorMode);
    printer.setDuplex(setup.duplex);
    printer.setCopyCount(setup.copies);
    printer.setCollateCopies(setup.collate);
    printer.setDocName(spec.texts.title);

    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("Nothing was printed: the printer did not start the print job.");
    TPrintDevicePage page;
    page.dpiX = printer.logicalDpiX();
    page.dpiY = printer.logicalDpiY();
    // The paint rectangle leaves out the margins; with full page the whole sheet is used, matching
    // setFullPage above.
    page.inches = printer.pageLayout().paintRect(QPageLayout::Inch).size();
    if (setup.fullPage)
        page.inches = printer.pageLayout().fullRect(QPageLayout::Inch).size();
    paintPrintPage(painter, layoutPrintPage(spec, page, &printer), read.image);
    // Drawing has already happened, so a failure here may leave a partial page rather than none.
    if (!painter.end())
        return QStringLiteral("The printer could not finish the print job; the page may be "
                              "missing or incomplete.");
    return {};
}
