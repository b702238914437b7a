/*
 * Runs one print job in two stages and puts the result in place by a rename. start checks what it
 * can and launches a thread on which convert writes PostScript into a scratch folder; convert then
 * posts converted to the job's own thread, which starts ghostscript. When that process ends,
 * distilled renames its output over the file named. Success, failure and cancelling all end in
 * finish. The job's thread needs a running event loop, as both the thread's messages and the
 * process's signals arrive through it.
 */
#include "viewer/app/pdf_file_printing.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>
#include <sys/stat.h>
#include <utility>

namespace falbrix::app {

namespace {

// ghostscript reads a '%' in the output file's name as the place of a page number.
QString ghostscriptOutput(QString path) {
    // A file named 50%.pdf is passed as 50%%.pdf, which ghostscript writes as 50%.pdf.
    return path.replace(QLatin1Char('%'), QStringLiteral("%%"));
}

// The printed file gets the permissions of the one it replaces, or those of a new file: not the
// owner-only ones of a temporary file.
void keepPermissionsOf(const QString& replaced, const QString& replacement) {
    if (QFileInfo::exists(replaced)) {
        QFile::setPermissions(replacement, QFile::permissions(replaced));
        return;
    }
    // The mask can be read only by setting it, so the second call puts the old value back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A mask of 022 leaves 0644: the owner reads and writes, the group and others read.
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions permissions;
    const std::pair<mode_t, QFileDevice::Permission> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner}, {S_IWUSR, QFileDevice::WriteOwner},
        {S_IRGRP, QFileDevice::ReadGroup}, {S_IWGRP, QFileDevice::WriteGroup},
        {S_IROTH, QFileDevice::ReadOther}, {S_IWOTH, QFileDevice::WriteOther}};
    for (const auto& [bit, permission] : bits) {
        if (mode & bit) {
            permissions |= permission;
        }
    }
    QFile::setPermissions(replacement, permissions);
}

} // namespace

QString PdfFilePrinting::distiller() {
    return QStandardPaths::findExecutable(QStringLiteral("gs"));
}

PdfFilePrinting* PdfFilePrinting::start(std::unique_ptr<pdf::PdfDocument> document,
                                        std::vector<int> pages, const pdf::PdfSheet& sheet,
                                        const QString& title, const QString& outputFile,
                                        QObject* parent, QString* failure) {
    if (distiller().isEmpty()) {
        *failure = tr("ghostscript is not installed");
        return nullptr;
    }
    // Beside the file named, so that it takes its place in one step.
    const QFileInfo target(outputFile);
    // For report.v2.pdf the name begins with .report.v2- and the X's are replaced by a unique
    // part. The folder must be the target's, because rename(2) does not work across file systems.
    auto pdf =
        std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.") +
                                         target.completeBaseName() + QStringLiteral("-XXXXXX.pdf"));
    if (!pdf->open()) {
        *failure = tr("%1 cannot be written: %2").arg(outputFile, pdf->errorString());
        return nullptr;
    }
    // Ghostscript writes to the file by its name. The object still owns it and removes it when the
    // job is destroyed, which clears up after a failed or cancelled run.
    pdf->close();
    auto* job = new PdfFilePrinting(parent, target.absoluteFilePath(), std::move(pdf));
    if (!job->m_scratch.isValid()) {
        *failure = tr("no room for a temporary file: %1").arg(job->m_scratch.errorString());
        delete job;
        return nullptr;
    }
    // Started last, when the job is fully built, because convert uses its members at once. The
    // document moves to the thread, and the sheet and title are copied, so the caller's references
    // need not outlive this call.
    job->m_converter = std::thread(&PdfFilePrinting::convert, job, std::move(document),
                                   std::move(pages), sheet, title);
    return job;
}

PdfFilePrinting::PdfFilePrinting(QObject* parent, QString outputFile,
                                 std::unique_ptr<QTemporaryFile> pdf)
    : QObject(parent), m_outputFile(std::move(outputFile)), m_pdf(std::move(pdf)),
      m_postScript(m_scratch.filePath(QStringLiteral("pages.ps"))) {
    connect(&m_distiller, &QProcess::finished, this, [this] { distilled(); });
    // Only a failed start is handled here: a process that crashes also emits finished, so
    // distilled deals with it.
    connect(&m_distiller, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            finish(false, tr("ghostscript did not start: %1").arg(m_distiller.errorString()));
        }
    });
}

PdfFilePrinting::~PdfFilePrinting() {
    // convert uses this object, so the destructor waits until it has returned, however many pages
    // are still to be written.
    if (m_converter.joinable()) {
        m_converter.join();
    }
    // Nothing more is told to anyone once the job goes.
    m_distiller.disconnect(this);
    // Waiting after the kill makes sure ghostscript is gone before the members remove the scratch
    // folder and the temporary file.
    if (m_distiller.state() != QProcess::NotRunning) {
        m_distiller.kill();
        m_distiller.waitForFinished();
    }
}

// While pages are being written only the flag is set, and converted acts on it once the thread is
// done. A running ghostscript is killed, and its end brings distilled, which checks the flag first
// so that the kill is not reported as a failure.
void PdfFilePrinting::cancel() {
    m_cancelled = true;
    if (m_distiller.state() != QProcess::NotRunning) {
        m_distiller.kill();
    }
}

// On the converter's thread, the only one that reads the document; it tells the job through
// the job's event loop.
void PdfFilePrinting::convert(std::unique_ptr<pdf::PdfDocument> document, std::vector<int> pages,
                              pdf::PdfSheet sheet, QString title) {
    const int total = static_cast<int>(pages.size());
    const bool written =
        document->writePostScript(m_postScript, pages, sheet, title, [&](int done) {
            // The numbers are captured by value, as the lambda runs later on the job's thread.
            // Queued calls keep their order, so the last progress comes before converted.
            QMetaObject::invokeMethod(
                this, [this, done, total] { emit pagesWritten(done, total); },
                Qt::QueuedConnection);
        });
    QMetaObject::invokeMethod(
        this, [this, written] { converted(written); }, Qt::QueuedConnection);
}

void PdfFilePrinting::converted(bool written) {
    // Posting this call was the thread's last act, so the join is short; it also leaves nothing
    // for the destructor to join.
    m_converter.join();
    if (m_cancelled) {
        finish(false, QString());
        return;
    }
    if (!written) {
        finish(false, tr("the document cannot be read any more"));
        return;
    }
    // Without -dBATCH and -dNOPAUSE ghostscript would wait for input and the process would not end
    // by itself.
    m_distiller.start(distiller(),
                      {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                       QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pdfwrite"),
                       // The pages stay turned as poppler turned them for the sheet.
                       QStringLiteral("-dAutoRotatePages=/None"),
                       QStringLiteral("-sOutputFile=") + ghostscriptOutput(m_pdf->fileName()),
                       QStringLiteral("-f"), m_postScript});
}

void PdfFilePrinting::distilled() {
    if (m_cancelled) {
        finish(false, QString());
        return;
    }
    if (m_distiller.exitStatus() != QProcess::NormalExit || m_distiller.exitCode() != 0 ||
        QFileInfo(m_pdf->fileName()).size() == 0) {
        // Trimmed first, since a closing newline would make the last line empty; only that last
        // line is shown.
        const QString said = QString::fromLocal8Bit(m_distiller.readAllStandardError()).trimmed();
        finish(false,
               said.isEmpty() ? tr("ghostscript failed") : said.section(QLatin1Char('\n'), -1));
        return;
    }
    // Done before the rename, so the file never appears under its final name with the temporary
    // file's permissions.
    keepPermissionsOf(m_outputFile, m_pdf->fileName());
    // rename(2) replaces a file that is there in one step; QFile::rename would refuse.
    if (std::rename(QFile::encodeName(m_pdf->fileName()).constData(),
                    QFile::encodeName(m_outputFile).constData()) != 0) {
        finish(false, tr("%1 cannot be written").arg(m_outputFile));
        return;
    }
    finish(true, QString());
}

void PdfFilePrinting::finish(bool printed, const QString& failure) {
    if (m_finished) {
        return;
    }
    m_finished = true;
    emit finished(printed, failure);
    // Deleted later, because finish can run inside a signal of m_distiller, which is a member of
    // this job.
    deleteLater();
}

} // namespace falbrix::app
