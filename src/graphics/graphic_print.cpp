// Printing the graphic view: the scene rendered off-screen at twice the window's size on
// white, with the labels, onto a page of a PDF file the operator names.
#include "graphics/graphics_manager.h"

#include "graphics/graphics_host.h"
#include "model/services/operator_dialogs.h"
#include "platform/ui/dc.h"
#include "platform/ui/dib_format.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/pdf_dc.h"

#include <GL/gl.h>

std::vector<std::uint32_t> GraphicsManager::RenderImage(int width, int height)
{
    const int oldWidth = m_width, oldHeight = m_height;
    const GraphicViewState oldView = m_view;
    float background[3];
    std::copy(m_settings.background, m_settings.background + 3, background);
    // The glyph size follows the larger image, as the window's own view would.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    std::fill(m_settings.background, m_settings.background + 3, 1.0f);
    // The simulator's part and probe are the window's aid, not part of the report.
    m_showMachine = false;
    RenderScene();
    m_showMachine = true;
    std::vector<std::uint32_t> image = m_gl.TopDownArgb();
    std::copy(background, background + 3, m_settings.background);
    m_width = oldWidth;
    m_height = oldHeight;
    m_view = oldView;
    RenderScene();
    return image;
}

void GraphicsManager::PrintGraphics()
{
    CFileDialog dialog(FALSE, "pdf", "Graphics.pdf", OFN_OVERWRITEPROMPT, "PDF Files (*.pdf)|*.pdf||",
                       m_dialogs.GetMainWindow());
    if (dialog.DoModal() != IDOK) {
        AfxMessageBox("Printing Failed");
        return;
    }
    const int width = m_width * 2, height = m_height * 2;
    const std::vector<std::uint32_t> image = RenderImage(width, height);
    CPdfDC pdf;
    pdf.SetTitle("Graphics");
    if (!pdf.StartDoc(dialog.GetPathName())) {
        AfxMessageBox("Printing Failed: " + pdf.GetError());
        return;
    }
    BITMAPINFOHEADER info;
    info.biWidth = width;
    info.biHeight = -height; // top-down rows
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    // A quarter of the page's width, the picture keeping its proportions.
    const int printedWidth = pdf.GetDeviceCaps(HORZRES) / 4;
    const int printedHeight = printedWidth * height / width;
    pdf.StretchDIBits(100, 100, printedWidth, printedHeight, 0, 0, width, height, image.data(), &info, DIB_RGB_COLORS);
    if (!pdf.EndDoc())
        AfxMessageBox("Printing Failed: " + pdf.GetError());
}
