#include "platform/ui/pdf_dc.h"

#include "platform/ui/gdi_internal.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <filesystem>

struct CPdfDC::Pdf {
    std::string path, temp;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
};

namespace {

QPageSize::PageSizeId QtPaper(PaperSize paper)
{
    switch (paper) {
    case PaperSize::Legal: return QPageSize::Legal;
    case PaperSize::A4: return QPageSize::A4;
    case PaperSize::Letter: break;
    }
    return QPageSize::Letter;
}

} // namespace

CSize PaperHundredths(PaperSize paper)
{
    switch (paper) {
    case PaperSize::Legal: return CSize(850, 1400);
    case PaperSize::A4: return CSize(827, 1169);
    case PaperSize::Letter: break;
    }
    return CSize(850, 1100);
}

CPdfDC::CPdfDC() = default;

CPdfDC::~CPdfDC()
{
    if (m_pdf && m_pdf->painter) {
        // A document never ended leaves nothing behind.
        m_pdf->painter->end();
        kxui::BindPainter(*this, nullptr);
        std::error_code ec;
        std::filesystem::remove(m_pdf->temp, ec);
    }
}

BOOL CPdfDC::StartDoc(const std::string& path, bool landscape, PaperSize paper)
{
    auto pdf = std::make_unique<Pdf>();
    pdf->path = path;
    pdf->temp = path + ".tmp";
    pdf->writer = std::make_unique<QPdfWriter>(QString::fromStdString(pdf->temp));
    pdf->writer->setResolution(kUnitsPerInch);
    pdf->writer->setPageLayout(QPageLayout(QPageSize(QtPaper(paper)),
                                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                           QMarginsF(0, 0, 0, 0)));
    pdf->painter = std::make_unique<QPainter>();
    if (!pdf->painter->begin(pdf->writer.get()))
        return FALSE;
    m_pdf = std::move(pdf);
    kxui::BindPainter(*this, m_pdf->painter.get());
    kxui::SetDeviceResolution(*this, kUnitsPerInch, kUnitsPerInch, CSize(m_pdf->writer->width(), m_pdf->writer->height()));
    return TRUE;
}

BOOL CPdfDC::NewPage()
{
    return m_pdf && m_pdf->writer->newPage() ? TRUE : FALSE;
}

BOOL CPdfDC::EndDoc()
{
    if (!m_pdf || !m_pdf->painter)
        return FALSE;
    const bool ended = m_pdf->painter->end();
    kxui::BindPainter(*this, nullptr);
    m_pdf->painter.reset();
    m_pdf->writer.reset();
    std::error_code ec;
    if (ended)
        std::filesystem::rename(m_pdf->temp, m_pdf->path, ec);
    if (!ended || ec) {
        std::filesystem::remove(m_pdf->temp, ec);
        m_pdf.reset();
        return FALSE;
    }
    m_pdf.reset();
    return TRUE;
}

CRect CPdfDC::PageRect() const
{
    if (!m_pdf || !m_pdf->writer)
        return CRect(0, 0, 0, 0);
    const int w = m_pdf->writer->width(), h = m_pdf->writer->height();
    return CRect(0, 0, w, h);
}
