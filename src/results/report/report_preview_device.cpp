/*
 * Draws each report page into its own bitmap, with one memory DC shared by the pages. StartDoc
 * already makes the first bitmap, so the DC has a page size to report before StartPage, which uses
 * that bitmap and makes a new one from the second page on. EndPage moves the bitmap into pages.
 */
#include "results/report/report_preview_device.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

namespace {

// Letter paper at the preview's resolution.
constexpr int kPageWidth = 17 * ReportPreviewDevice::kDpi / 2;
// At 96 dpi the page is 17 * 96 / 2 = 816 by 11 * 96 = 1056 pixels.
constexpr int kPageHeight = 11 * ReportPreviewDevice::kDpi;

} // namespace

ReportPreviewDevice::ReportPreviewDevice() : m_dc(std::make_unique<CDC>())
{
    m_dc->CreateCompatibleDC(nullptr);
}

ReportPreviewDevice::~ReportPreviewDevice()
{
    // m_current is destroyed before m_dc, so the DC must let go of the bitmap first.
    m_dc->SelectObject(static_cast<CBitmap*>(nullptr));
}

CDC& ReportPreviewDevice::GetDC()
{
    return *m_dc;
}

bool ReportPreviewDevice::NewBitmap()
{
    m_current = std::make_unique<CBitmap>();
    if (!m_current->CreateBitmap(kPageWidth, kPageHeight))
        return false;
    m_dc->SelectObject(m_current.get());
    m_fresh = true;
    return true;
}

bool ReportPreviewDevice::StartDoc(const std::string&)
{
    pages.clear();
    return NewBitmap();
}

bool ReportPreviewDevice::StartPage()
{
    return m_fresh ? (m_fresh = false, true) : (NewBitmap() && !(m_fresh = false));
}

bool ReportPreviewDevice::EndPage()
{
    m_dc->SelectObject(static_cast<CBitmap*>(nullptr));
    pages.push_back(std::move(m_current));
    return true;
}

void ReportPreviewDevice::AbortDoc()
{
    m_dc->SelectObject(static_cast<CBitmap*>(nullptr));
    pages.clear();
    m_current.reset();
}
