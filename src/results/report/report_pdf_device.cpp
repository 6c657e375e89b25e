/*
 * Writes the report through a PDF context that exists from construction, so it can be measured
 * against before any file is open. StartDoc opens the file, StartPage moves to further pages and
 * EndDoc completes it; a failing step leaves its reason in m_error.
 */
#include "results/report/report_pdf_device.h"

#include "platform/text.h"
#include "platform/ui/pdf_dc.h"

#include <filesystem>

ReportPdfDevice::ReportPdfDevice(std::string path) : m_path(std::move(path)), m_dc(std::make_unique<CPdfDC>()) {}

ReportPdfDevice::~ReportPdfDevice() = default;

CDC& ReportPdfDevice::GetDC()
{
    return *m_dc;
}

bool ReportPdfDevice::StartDoc(const std::string& title)
{
    m_error.clear();
    m_dc->SetTitle(title);
    m_started = false;
    // The page size is known before the file opens, so pages can be laid out first.
    if (!m_dc->StartDoc(m_path)) {
        m_error = Format("The PDF file \"%s\" could not be created (%s).", m_path.c_str(), m_dc->GetError().c_str());
        return false;
    }
    return true;
}

bool ReportPdfDevice::StartPage()
{
    // The first page needs no NewPage call; the flag makes only later calls add one.
    if (!m_started) {
        m_started = true;
        return true;
    }
    if (!m_dc->NewPage()) {
        m_error = Format("A page of \"%s\" could not be started.", m_path.c_str());
        return false;
    }
    return true;
}

bool ReportPdfDevice::EndPage()
{
    return true;
}

bool ReportPdfDevice::EndDoc()
{
    if (!m_dc->EndDoc()) {
        m_error = Format("The PDF file \"%s\" could not be written (%s). A file of that name that was there "
                         "before is kept as it was.",
                         m_path.c_str(), m_dc->GetError().c_str());
        return false;
    }
    return true;
}

// Replaces the context, so a reference taken earlier from GetDC is no longer valid. m_error is
// kept for the message.
void ReportPdfDevice::AbortDoc()
{
    // A context destroyed before its document ended removes its temporary file.
    m_dc = std::make_unique<CPdfDC>();
    m_started = false;
}
