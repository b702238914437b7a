// Printing a document through Qt's printer: the pages the print dialog asked for, each drawn
// by poppler at the printer's resolution and fitted into the printable area. Printing into a
// PDF file keeps the pages' text instead (pdf_file_printing.h).
#pragma once

#include "viewer/pdf/pdf_document.h"

#include <QString>

#include <functional>
#include <vector>

class QPrinter;

namespace falbrix::app {

// The pages (from 0) the printer's settings ask for, in print order and with the copies the
// printer does not make by itself: all pages, the page ranges (from 1, those beyond the end
// left out) or the current page.
std::vector<int> pagesToPrint(const QPrinter& printer, int pageCount, int currentPage);

// The file a print into a PDF file proposes: the document's name in the folder given (the user's
// documents), never the document itself.
QString proposedPrintFile(const QString& documentPath, const QString& folder);

// Prints them as pictures; `progress` is told of each page printed and may answer false to cancel
// (the job is then abandoned). False when the printer could not be started, a page could not be
// drawn or the job was cancelled.
bool printDocument(const pdf::PdfDocument& document, QPrinter& printer, int currentPage,
                   const std::function<bool(int printed, int total)>& progress = {});

} // namespace falbrix::app
