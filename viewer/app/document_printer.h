// Printing a document through Qt's printer: the pages the print dialog asked for, each drawn
// by poppler at the printer's resolution and fitted into the printable area.
#pragma once

#include "viewer/pdf/pdf_document.h"

#include <functional>
#include <vector>

class QPrinter;

namespace falbrix::app {

// The pages (from 0) the printer's settings ask for, in print order and with the copies the
// printer does not make by itself: all pages, the page ranges (from 1, those beyond the end
// left out) or the current page.
std::vector<int> pagesToPrint(const QPrinter& printer, int pageCount, int currentPage);

// Prints them; `progress` is told of each page printed and may answer false to cancel (the
// job is then abandoned). False when the printer could not be started, a page could not be
// drawn or the job was cancelled.
bool printDocument(const pdf::PdfDocument& document, QPrinter& printer, int currentPage,
                   const std::function<bool(int printed, int total)>& progress = {});

} // namespace falbrix::app
