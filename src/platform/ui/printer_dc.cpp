/*
 * Runs a print job through Qt: StartDoc builds a printer and a painter and binds the painter to
 * this context, so that the CDC drawing calls land on the page, and the other calls then work on
 * that job. The job moves into m_job only after every step of starting it has succeeded, so a null
 * m_job means that none is open. EndDoc and AbortDoc unbind the painter before freeing the job,
 * since the context was given only a plain pointer to it.
 */
#include "platform/ui/printer_dc.h"

#include "platform/ui/gdi_internal.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wnd_internal.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

// Members are destroyed in reverse order, so the painter goes before the printer it draws on; keep
// the printer first.
struct CPrinterDC::Job {
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
};

std::vector<std::string> GetPrinterNames()
{
    std::vector<std::string> names;
    const QString fallback = QPrinterInfo::defaultPrinterName();
    if (!fallback.isEmpty())
        names.push_back(fallback.toStdString());
    // The available names include the default, which is skipped here: with B as default and A, B,
    // C available the result is B, A, C.
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        if (name != fallback)
            names.push_back(name.toStdString());
    return names;
}

CPrinterDC::CPrinterDC() = default;

CPrinterDC::~CPrinterDC()
{
    AbortDoc();
}

BOOL CPrinterDC::StartDoc(const std::string& printer, const std::string& docName, int copies,
                          const std::string& printToFile)
{
    AbortDoc();
    m_error.clear();
    auto job = std::make_unique<Job>();
    job->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (printToFile.empty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer));
        if (info.isNull()) {
            m_error = printer.empty() ? std::string("No printer is set up on this computer.")
                                      : "The printer \"" + printer + "\" is not known to the print system.";
            return FALSE;
        }
        job->printer->setPrinterName(QString::fromStdString(printer));
    } else {
        job->printer->setOutputFormat(QPrinter::PdfFormat);
        job->printer->setOutputFileName(QString::fromStdString(printToFile));
    }
    job->printer->setDocName(kxui::ToQt(docName));
    job->printer->setCreator(kxui::ToQt(AfxGetAppName()));
    job->printer->setCopyCount(copies < 1 ? 1 : copies);
    // The report places its own margins: draw from the paper's corner.
    job->printer->setFullPage(true);
    if (!job->printer->isValid()) {
        m_error = "The printer \"" + printer + "\" cannot print now.";
        return FALSE;
    }
    job->painter = std::make_unique<QPainter>();
    // Beginning the painter opens the first page, so NewPage is needed only from the second page
    // on. On failure the local job is freed and m_job stays null.
    if (!job->painter->begin(job->printer.get())) {
        m_error = printToFile.empty() ? "The printer \"" + printer + "\" refused the job."
                                      : "The file \"" + printToFile + "\" could not be created.";
        return FALSE;
    }
    m_job = std::move(job);
    kxui::BindPainter(*this, m_job->painter.get(), true);
    const int dpiX = m_job->printer->logicalDpiX(), dpiY = m_job->printer->logicalDpiY();
    kxui::SetDeviceResolution(*this, dpiX, dpiY, CSize(m_job->printer->width(), m_job->printer->height()));
    return TRUE;
}

BOOL CPrinterDC::NewPage()
{
    if (!m_job || !m_job->printer->newPage()) {
        m_error = "The printer could not start a new page.";
        return FALSE;
    }
    return TRUE;
}

BOOL CPrinterDC::EndDoc()
{
    if (!m_job || !m_job->painter)
        return FALSE;
    // The painter has to end first: that completes the job, and only then does the printer's state
    // tell how it went.
    const bool ended = m_job->painter->end();
    kxui::BindPainter(*this, nullptr);
    const bool failed = m_job->printer->printerState() == QPrinter::Error;
    m_job.reset();
    if (!ended || failed) {
        m_error = "The printer could not finish the job.";
        return FALSE;
    }
    return TRUE;
}

void CPrinterDC::AbortDoc()
{
    if (!m_job)
        return;
    // Aborting comes before ending the painter, because the end of painting is what completes a
    // job.
    if (m_job->printer)
        m_job->printer->abort();
    if (m_job->painter && m_job->painter->isActive())
        m_job->painter->end();
    kxui::BindPainter(*this, nullptr);
    m_job.reset();
}
