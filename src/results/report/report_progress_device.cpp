/*
 * Forwards a report to another device, showing the stage and asking about a stop before it passes
 * on StartDoc, StartPage and EndDoc.
 */
#include "results/report/report_progress_device.h"

#include "platform/text.h"

bool ReportProgressDevice::Cancelled()
{
    // Once set, the stop holds until the next StartDoc, and the window isn't asked again.
    if (!m_cancelled && m_progress.IsCancelled())
        m_cancelled = true;
    return m_cancelled;
}

bool ReportProgressDevice::StartDoc(const std::string& title)
{
    m_page = 0;
    m_cancelled = false;
    m_progress.SetStage("Starting Document...");
    if (Cancelled())
        return false;
    return m_inner.StartDoc(title);
}

bool ReportProgressDevice::StartPage()
{
    ++m_page;
    m_progress.SetStage(m_page == 1 ? std::string("Starting Page...") : Format("%d", m_page));
    if (Cancelled())
        return false;
    return m_inner.StartPage();
}

bool ReportProgressDevice::EndDoc()
{
    if (Cancelled()) {
        // Dropped here because ReportRenderer::Print doesn't call AbortDoc after a failed EndDoc,
        // as it does after a failed StartPage.
        m_inner.AbortDoc();
        return false;
    }
    m_progress.SetStage("Finished Printing...");
    return m_inner.EndDoc();
}

std::string ReportProgressDevice::GetError() const
{
    return m_cancelled ? std::string(kCancelledText) : m_inner.GetError();
}
