// The main window's Print command: the print dialog, and the pages printed as it asked, into a
// PDF file with their text, else as pictures.
#include "viewer/app/document_printer.h"
#include "viewer/app/document_window.h"
#include "viewer/app/main_window.h"
#include "viewer/app/pdf_file_printing.h"
#include "viewer/app/screen_fit.h"
#include "viewer/view/page_view.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QStatusBar>

#include <memory>

namespace falbrix::app {

namespace {

constexpr int kStatusMilliseconds = 10000;

// The documents folder where there is one, else the home folder; never the working directory,
// which is the navigator's settings folder when it started the viewer.
QString printFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool printsIntoPdfFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

pdf::PdfSheet sheetOf(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    return {layout.fullRect(QPageLayout::Point).size(), layout.margins(QPageLayout::Point)};
}

} // namespace

void MainWindow::print() {
    const DocumentWindow* current = currentDocument();
    if (!current) {
        return;
    }
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(current->title());
    printer->setOutputFileName(proposedPrintFile(current->path(), printFolder()));
    // The file is only proposed: a printer of the desktop stays the first choice.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
        printer->setOutputFormat(QPrinter::NativeFormat);
    }
    auto* dialog = new QPrintDialog(printer.get(), this);
    dialog->setObjectName(QStringLiteral("PrintDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMinMax(1, current->pageCount());
    dialog->setOptions(QAbstractPrintDialog::PrintPageRange |
                       QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintToFile |
                       QAbstractPrintDialog::PrintCollateCopies |
                       QAbstractPrintDialog::PrintShowPageSize);
    // Its options open downwards, past the screen's edge unless it moves.
    keepInsideScreen(dialog);
    // Not modal for the application: meanwhile a plug-in may close the document shown.
    connect(dialog, &QDialog::accepted, this,
            [this, printer, path = current->path(), title = current->title(),
             page = current->pageView()->currentPage()] { print(*printer, path, title, page); });
    dialog->open();
}

void MainWindow::print(QPrinter& printer, const QString& path, const QString& title,
                       int currentPage) {
    // A document of its own, so that printing leaves the page view's renderer alone.
    std::unique_ptr<pdf::PdfDocument> document = pdf::PdfDocument::open(path);
    if (!document) {
        statusBar()->showMessage(tr("Cannot print: %1 cannot be read any more").arg(path),
                                 kStatusMilliseconds);
        return;
    }
    if (!printsIntoPdfFile(printer)) {
        printAsPictures(*document, printer, title, currentPage);
        return;
    }
    const QFileInfo output(printer.outputFileName());
    if (output.exists() && output.canonicalFilePath() == QFileInfo(path).canonicalFilePath()) {
        statusBar()->showMessage(tr("Cannot print %1 into itself: choose another file").arg(title),
                                 kStatusMilliseconds);
        return;
    }
    if (PdfFilePrinting::distiller().isEmpty()) {
        // Still a PDF file, its pages pictures without text.
        printAsPictures(*document, printer, title, currentPage);
        statusBar()->showMessage(
            tr("Printed %1 as pictures: install ghostscript to keep the text").arg(title),
            kStatusMilliseconds);
        return;
    }
    std::vector<int> pages = pagesToPrint(printer, document->pageCount(), currentPage);
    QString failure;
    PdfFilePrinting* job =
        PdfFilePrinting::start(std::move(document), std::move(pages), sheetOf(printer), title,
                               output.absoluteFilePath(), this, &failure);
    if (!job) {
        statusBar()->showMessage(tr("Printing %1 did not begin: %2").arg(title, failure),
                                 kStatusMilliseconds);
        return;
    }
    auto* progress = new QProgressDialog(tr("Printing %1 into %2...").arg(title, output.fileName()),
                                         tr("Cancel"), 0, 0, this);
    progress->setObjectName(QStringLiteral("PrintProgress"));
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setMinimumDuration(500);
    connect(job, &PdfFilePrinting::pagesWritten, progress, [progress](int written, int total) {
        // Ghostscript's part comes after the last page: the bar waits at its end.
        progress->setMaximum(total + 1);
        progress->setValue(written);
    });
    connect(progress, &QProgressDialog::canceled, job, &PdfFilePrinting::cancel);
    connect(job, &PdfFilePrinting::finished, this,
            [this, progress = QPointer<QProgressDialog>(progress), title,
             file = output.absoluteFilePath()](bool printed, const QString& why) {
                if (progress) {
                    progress->close();
                }
                statusBar()->showMessage(printed ? tr("Printed %1 into %2").arg(title, file)
                                         : why.isEmpty()
                                             ? tr("Printing %1 was cancelled").arg(title)
                                             : tr("Printing %1 did not finish: %2").arg(title, why),
                                         kStatusMilliseconds);
            });
}

void MainWindow::printAsPictures(const pdf::PdfDocument& document, QPrinter& printer,
                                 const QString& title, int currentPage) {
    QProgressDialog progress(tr("Printing %1...").arg(title), tr("Cancel"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    const bool printed = printDocument(document, printer, currentPage, [&](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    statusBar()->showMessage(printed ? tr("Printed %1").arg(title)
                                     : tr("Printing %1 did not finish").arg(title),
                             kStatusMilliseconds);
}

} // namespace falbrix::app
