/*
 * Draws pages through a QPainter on a QPdfWriter, whose bytes pass through a checking, gathering
 * device into a temporary file beside the target. StartDoc builds that chain and binds the painter
 * to the device context, drawing and NewPage use it, and EndDoc takes it down in order and commits
 * the file. Write errors are not seen while drawing: the device keeps the first one and EndDoc
 * reports it. A document that is dropped or fails never reaches Commit.
 */
#include "platform/ui/pdf_dc.h"

#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/ui/gdi_internal.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wnd_internal.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// The PDF writer's output: its many small writes are gathered and go to the temporary
// file in large ones, and the first failure is kept, since the writer itself does not look
// at what its writes return.
class CheckedFileDevice : public QIODevice {
public:
    explicit CheckedFileDevice(CTempFileBeside& file) : m_file(file)
    {
        m_buffer.reserve(kBuffer);
        open(QIODevice::WriteOnly);
    }
    /// Writes what is gathered; call before looking at GetError.
    void Flush()
    {
        if (!m_buffer.empty())
            WriteOut(m_buffer.data(), static_cast<qint64>(m_buffer.size()));
        m_buffer.clear();
    }
    [[nodiscard]] int GetError() const { return m_error; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // The buffer never holds more than kBuffer, so the subtraction cannot wrap. With 60 KiB
    // gathered, a 10 KiB piece does not fit the 4 KiB left: the 60 are written out and the 10
    // start a new buffer. A piece of 64 KiB or more skips the buffer, after the flush that keeps
    // the bytes in order.
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_error != 0)
            return -1;
        if (static_cast<size_t>(size) > kBuffer - m_buffer.size()) {
            Flush();
            if (static_cast<size_t>(size) >= kBuffer) {
                WriteOut(data, size);
                return m_error != 0 ? -1 : size;
            }
        }
        m_buffer.insert(m_buffer.end(), data, data + size);
        return size;
    }

private:
    static constexpr size_t kBuffer = 64 * 1024;

    // A short write goes on from where it stopped and an interrupted one is tried again; any other
    // error is kept in m_error, which ends the loop and turns later calls into no-ops.
    void WriteOut(const char* data, qint64 size)
    {
        qint64 done = 0;
        while (m_error == 0 && done < size) {
            const ssize_t n = ::write(m_file.GetFd(), data + done, static_cast<size_t>(size - done));
            if (n < 0) {
                if (errno != EINTR)
                    m_error = errno;
                continue;
            }
            done += n;
        }
    }

    CTempFileBeside& m_file;
    std::vector<char> m_buffer;
    int m_error = 0;
};

} // namespace

// Each member uses the one above it. Members are destroyed from the last to the first, so the
// painter goes before the writer, the writer before the device and the device before the file.
struct CPdfDC::Pdf {
    std::string path;
    std::unique_ptr<CTempFileBeside> file;
    std::unique_ptr<CheckedFileDevice> device;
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
    // 210 mm / 25.4 = 8.268 inches and 297 mm / 25.4 = 11.693 inches, hence 827 and 1169.
    case PaperSize::A4: return CSize(827, 1169);
    case PaperSize::Letter: break;
    }
    return CSize(850, 1100);
}

CPdfDC::CPdfDC() = default;

CPdfDC::~CPdfDC()
{
    // A document never ended leaves nothing behind: the temporary file removes itself.
    if (m_pdf && m_pdf->painter) {
        // The painter must end while its writer still exists, and the base class, which is
        // destroyed later, must not keep a pointer to it.
        m_pdf->painter->end();
        kxui::BindPainter(*this, nullptr);
    }
}

BOOL CPdfDC::StartDoc(const std::string& path, bool landscape, PaperSize paper)
{
    m_error.clear();
    // Built in a local and moved to m_pdf only once the painter has begun, so a failure on the way
    // releases the temporary file and leaves the member alone.
    auto pdf = std::make_unique<Pdf>();
    pdf->path = path;
    try {
        pdf->file = std::make_unique<CTempFileBeside>(path);
    } catch (const CFileException& e) {
        m_error = e.what();
        return FALSE;
    }
    pdf->device = std::make_unique<CheckedFileDevice>(*pdf->file);
    pdf->writer = std::make_unique<QPdfWriter>(pdf->device.get());
    pdf->writer->setResolution(kUnitsPerInch);
    pdf->writer->setTitle(kxui::ToQt(m_title));
    pdf->writer->setCreator(kxui::ToQt(AfxGetAppName()));
    // Set before the painter begins, because that starts the first page. Without margins the
    // drawing area is the whole paper: upright Letter is about 8.5 x 300 = 2550 by 3300 units.
    pdf->writer->setPageLayout(QPageLayout(QPageSize(QtPaper(paper)),
                                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                           QMarginsF(0, 0, 0, 0)));
    pdf->painter = std::make_unique<QPainter>();
    if (!pdf->painter->begin(pdf->writer.get())) {
        m_error = "cannot start the PDF document " + path;
        return FALSE;
    }
    m_pdf = std::move(pdf);
    kxui::BindPainter(*this, m_pdf->painter.get(), true);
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
    // Ending the painter makes the writer put out the rest of the PDF, so it comes before the
    // flush and before any look at the device's error.
    const bool ended = m_pdf->painter->end();
    kxui::BindPainter(*this, nullptr);
    m_pdf->painter.reset();
    m_pdf->writer.reset();
    // From here the document belongs to this call: whether it succeeds or fails, the context has
    // none afterwards and a second EndDoc returns FALSE.
    std::unique_ptr<Pdf> pdf = std::move(m_pdf);
    pdf->device->Flush();
    // The old file stays until the new one is whole on disk.
    try {
        // The device's error comes first because it holds the system's reason; a painter that
        // failed to end gives none and is reported as EIO.
        if (pdf->device->GetError() != 0)
            pdf->file->Fail(pdf->device->GetError());
        if (!ended)
            pdf->file->Fail(EIO);
        pdf->file->Commit();
    } catch (const CFileException& e) {
        m_error = e.what();
        return FALSE;
    }
    return TRUE;
}

CRect CPdfDC::PageRect() const
{
    if (!m_pdf || !m_pdf->writer)
        return CRect(0, 0, 0, 0);
    const int w = m_pdf->writer->width(), h = m_pdf->writer->height();
    return CRect(0, 0, w, h);
}
