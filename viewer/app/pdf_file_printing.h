// Printing into a PDF file with the pages' text and drawings kept as they are: poppler writes
// the pages as PostScript on a thread of its own, ghostscript turns that into PDF, and the file
// takes the place of the one named only once it is whole, so a run that fails changes nothing.
#pragma once

#include "viewer/pdf/pdf_document.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class QTemporaryFile;

namespace falbrix::app {

class PdfFilePrinting : public QObject {
    Q_OBJECT
public:
    // The ghostscript program, or empty when it is not installed.
    static QString distiller();

    // Begins printing the pages (from 0, in print order) of the document, which it takes over,
    // into `outputFile`; nullptr, with `failure` saying why, when the file cannot be written
    // there. The job deletes itself after `finished`.
    static PdfFilePrinting* start(std::unique_ptr<pdf::PdfDocument> document,
                                  std::vector<int> pages, const pdf::PdfSheet& sheet,
                                  const QString& title, const QString& outputFile, QObject* parent,
                                  QString* failure);
    ~PdfFilePrinting() override;

    // Ends the job as soon as it can; the file named is left as it was.
    void cancel();

signals:
    void pagesWritten(int written, int total);
    // Once, at the end; `failure` says why when nothing was printed (empty: cancelled).
    void finished(bool printed, const QString& failure);

private:
    PdfFilePrinting(QObject* parent, QString outputFile, std::unique_ptr<QTemporaryFile> pdf);
    void convert(std::unique_ptr<pdf::PdfDocument> document, std::vector<int> pages,
                 pdf::PdfSheet sheet, QString title);
    void converted(bool written);
    void distilled();
    void finish(bool printed, const QString& failure);

    QString m_outputFile;
    // The PDF file beside the one named, until it takes its place.
    std::unique_ptr<QTemporaryFile> m_pdf;
    QTemporaryDir m_scratch;
    QString m_postScript;
    QProcess m_distiller;
    std::atomic<bool> m_cancelled{false};
    bool m_finished = false;
    std::thread m_converter;
};

} // namespace falbrix::app
