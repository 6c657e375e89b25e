/*
 * Drives a printer DC as a report device. StartDoc opens the job together with its first page, so
 * StartPage calls NewPage only from the second page on: three pages take two NewPage calls.
 * m_started tells the first call from the later ones, and a failing call copies the DC's error for
 * GetError.
 */
#include "results/report/report_printer_device.h"

#include "platform/ui/printer_dc.h"

ReportPrinterDevice::ReportPrinterDevice(std::string printer, int copies, std::string printToFile)
    : m_printer(std::move(printer)), m_copies(copies), m_printToFile(std::move(printToFile)),
      m_dc(std::make_unique<CPrinterDC>())
{
}

// Defined here because the header only forward-declares CPrinterDC, and unique_ptr needs the full
// type to delete it.
ReportPrinterDevice::~ReportPrinterDevice() = default;

CDC& ReportPrinterDevice::GetDC()
{
    return *m_dc;
}

bool ReportPrinterDevice::StartDoc(const std::string& title)
{
    m_error.clear();
    m_started = false;
    if (!m_dc->StartDoc(m_printer, title, m_copies, m_printToFile)) {
        m_error = m_dc->GetError();
        return false;
    }
    return true;
}

bool ReportPrinterDevice::StartPage()
{
    // The job's first page exists from its start.
    if (!m_started) {
        m_started = true;
        return true;
    }
    if (!m_dc->NewPage()) {
        m_error = m_dc->GetError();
        return false;
    }
    return true;
}

bool ReportPrinterDevice::EndDoc()
{
    if (!m_dc->EndDoc()) {
        m_error = m_dc->GetError();
        return false;
    }
    return true;
}

void ReportPrinterDevice::AbortDoc()
{
    m_dc->AbortDoc();
    m_started = false;
}
