/*
 * Turns print settings into a step record and back, and prints the profile on one page.
 * OnFilePrint picks the output device, a printer or a PDF, and hands it to PrintTo, which draws
 * one or two views with a legend and a table. PrintTo works by changing the profiler's own view,
 * zoom and print flags and then calling the drawing functions the screen uses, so those members
 * hold print values until it returns. A failure travels back as false, with its reason in
 * m_lastError.
 */
#include "profiles/profile_print.h"

#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/services/status_line.h"
#include "model/settings_globals.h"
#include "model/services/run_progress.h"
#include "platform/text.h"
#include "platform/ui/dc.h"
#include "platform/ui/dc_mapping.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/printer_dc.h"
#include "profiles/feature_profiler.h"
#include "profiles/plot_extents.h"
#include "profiles/profile_host.h"
#include "results/report/report_commands.h"
#include "results/report/report_device.h"
#include "results/report/report_pdf_device.h"
#include "results/report/report_print_dialog.h"
#include "results/report/report_printer_device.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>

// ReadPrintStep is the mirror of this function. A setting moved to another slot here must move
// there too, or stored steps read back wrongly.
void WritePrintStep(ent_tp& step, const PrintStepSettings& s, const ent_tp& feature)
{
    step.m_kind = Kind::PlanarProfileStep;
    step.m_formatFlags = g_formatFlags;
    step.m_pcsNumber = Pcs().Current();
    step.m_referenceNumber = static_cast<std::int32_t>(feature.GetId());
    for (int i = 0; i < 3; ++i)
        step.m_location[i] = s.tailLength[i];
    step.m_reportOffsets[0] = s.upperLimit;
    step.m_reportOffsets[1] = s.lowerLimit;
    // A flag kept in a floating-point slot: 1.0 or 0.0 here, tested with > 0 on reading.
    step.m_reportOffsets[2] = s.showOrder ? 1.0 : 0.0;
    step.m_constructionCode = s.upperView;
    step.m_constructionChoice = s.lowerView;
}

PrintStepSettings ReadPrintStep(const ent_tp& step)
{
    PrintStepSettings s;
    // The cast drops decimals, so a stored 12.7 comes back as 12; whole lengths are unaffected.
    for (int i = 0; i < 3; ++i)
        s.tailLength[i] = static_cast<int>(step.m_location[i]);
    s.upperLimit = step.m_reportOffsets[0];
    s.lowerLimit = step.m_reportOffsets[1];
    s.showOrder = step.m_reportOffsets[2] > 0;
    s.upperView = step.m_constructionCode;
    s.lowerView = step.m_constructionChoice;
    return s;
}

namespace {

std::string RunPdfPath()
{
    std::error_code ec;
    const std::string folder = ReportCommands::ReportFolder();
    // The error_code overload keeps a failed folder creation from throwing; a folder that already
    // exists is not an error.
    std::filesystem::create_directories(folder, ec);
    const std::time_t now = std::time(nullptr);
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", std::localtime(&now));
    return folder + "/Profile-" + when + ".pdf";
}

} // namespace

// Returns false both when the user cancels and when printing fails, but shows a message only for
// the failure.
bool CFeatureProfiler::OnFilePrint()
{
    const std::vector<std::string> printers = GetPrinterNames();
    std::unique_ptr<IReportDevice> device;
    std::string where;
    if (m_run.IsRunning()) {
        // A run prints without asking: the default printer, else a PDF in the report folder.
        where = printers.empty() ? RunPdfPath() : printers.front();
        // The cast to the interface pointer gives both arms of the conditional a common type; the
        // two make_unique results do not convert to each other.
        device = printers.empty() ? std::unique_ptr<IReportDevice>(std::make_unique<ReportPdfDevice>(where))
                                  : std::make_unique<ReportPrinterDevice>(where, 1);
    } else {
        const std::string home = std::getenv("HOME") ? std::getenv("HOME") : ".";
        CReportPrintDialog dialog(home + "/Profile.pdf", printers, this);
        if (dialog.DoModal() != IDOK)
            return false;
        where = dialog.ToPrinter() ? dialog.GetPrinter() : dialog.m_path;
        device = dialog.ToPrinter()
                     ? std::unique_ptr<IReportDevice>(std::make_unique<ReportPrinterDevice>(where, dialog.m_copies))
                     : std::make_unique<ReportPdfDevice>(where);
    }
    if (!PrintTo(*device)) {
        AfxMessageBox("The feature profile was not printed.\n" + m_lastError, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_status.SetStatusText("Feature profile printed to " + where + ".");
    return true;
}

// Viewport origins are in pixels with y down, drawing coordinates in 0.01 inch with y up. Each
// part of the page is placed by moving the origin and then drawing relative to it.
bool CFeatureProfiler::PrintTo(IReportDevice& device)
{
    const int savedView = m_mainView;
    m_printMode = m_printing = true;
    // Whatever happens, the screen gets its own view and scale back.
    struct Restore {
        CFeatureProfiler& p;
        int view;
        ~Restore()
        {
            // Runs on every return path. m_printing stays set until OnViewChanged has finished,
            // and UpdateProfile comes last so that it sees the screen state fully restored.
            p.m_zoom = 1.0;
            p.m_printMode = p.m_secondView = false;
            p.m_mainView = view;
            p.OnViewChanged();
            p.m_printing = false;
            p.UpdateProfile(false);
        }
    } restore{*this, savedView};

    m_lastError.clear();
    if (!device.StartDoc("Feature Profile") || !device.StartPage()) {
        // The device's error text is read before AbortDoc, with a general sentence when it has
        // none.
        m_lastError = device.GetError().empty() ? "The printer did not start the page." : device.GetError();
        device.AbortDoc();
        return false;
    }
    CDC& dc = device.GetDC();
    const int dpiX = dc.GetDeviceCaps(LOGPIXELSX), dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    const int pixelsW = dc.GetDeviceCaps(HORZRES), pixelsH = dc.GetDeviceCaps(VERTRES);
    const bool landscape = pixelsH < pixelsW;
    const double top = m_margins[0], bottom = m_margins[1], left = m_margins[2], right = m_margins[3];
    // Margins are thousandths of an inch, W and H hundredths. At 600 dpi, 5100 pixels are 8500
    // thousandths; side margins of 250 each leave 8000, so W is 800.
    const int W = static_cast<int>((pixelsW * 1000.0 / dpiX - left - right) / 10);
    const int H = static_cast<int>((pixelsH * 1000.0 / dpiY - top - bottom) / 10);
    const CPoint origin(static_cast<int>(left * dpiX / 1000), static_cast<int>(top * dpiY / 1000));
    const bool twoUp = m_layout == 1;
    // Portrait layout: with H at 1000 each frame is 475 high and the second starts 500 lower,
    // leaving a gap of 25. The 200 is the column kept free beside the first plot for table and
    // legend.
    int w = W, h = RoundHalfAway(0.475 * H), c = 200, s = 0;
    CPoint step(0, static_cast<int>((pixelsH - origin.y - bottom * dpiY / 1000) / 2));
    if (landscape && twoUp) {
        // Landscape with two views puts the frames side by side and keeps a strip 130 high under
        // the first plot instead of a column beside it.
        w = RoundHalfAway(0.49 * W), h = H, c = 0, s = 130;
        step = CPoint(static_cast<int>((pixelsW - origin.x - right * dpiX / 1000) / 2), 0);
    } else if (landscape) {
        w = W, h = H;
    }
    const auto toDevice = [dpiY](int units) { return units * dpiY / 100; };
    // In this mode y grows upwards, so a frame drawn down from its top left corner has negative y
    // values.
    dc.SetMapMode(MM_LOENGLISH);
    CPen black(PS_SOLID, m_penWidth, RGB(0, 0, 0));
    for (int i = 0; i < (twoUp ? 2 : 1); ++i) {
        m_secondView = i == 1;
        if (twoUp)
            m_mainView = i == 0 ? m_upperView : m_lowerView;
        const CPoint viewOrigin(origin.x + i * step.x, origin.y + i * step.y);
        dc.SetViewportOrg(viewOrigin.x, viewOrigin.y);
        CPen* old = dc.SelectObject(&black);
        const CPoint frame[] = {{0, 0}, {w, 0}, {w, -h}, {0, -h}, {0, 0}};
        dc.Polyline(frame, 5);
        // Only the first view gives up room; the second has its whole frame.
        m_printPlotWidth = i == 0 ? w - c : w;
        m_printPlotHeight = i == 0 ? h - s : h;
        // Distance from the frame's top to the plot's bottom edge, where the plot's origin goes.
        const int down = (i == 0 && landscape && twoUp) ? h - 130 : h;
        PushTexts();
        // Relies on the radio button ids running on from kViewNormal in the order of m_mainView.
        CheckRadioButton(kViewNormal, kViewZ, kViewNormal + static_cast<UINT>(m_mainView));
        OnViewChanged();
        const int viewSize = CIntRect(0, h, w, 0).Squared(true).Width();
        // The scale is worked out after the view change, from the plot size valid then: a view
        // size of 400 for a plot size of 800 gives 0.5. An empty plot gets 1.0 instead of a
        // division by zero.
        m_zoom = m_data.plotSize > 0 ? static_cast<double>(viewSize) / m_data.plotSize : 1.0;
        dc.SetViewportOrg(viewOrigin.x, viewOrigin.y + toDevice(down));
        DrawProfilePlot(dc, MakeView(), m_printPlotWidth, m_printPlotHeight);
        // Selected again so that the box lines do not depend on the pen the plot drawing leaves
        // behind.
        dc.SelectObject(&black);
        dc.SetViewportOrg(viewOrigin.x, viewOrigin.y);
        if (i == 0) {
            // Legend box in the bottom right corner, the table above it in the right column.
            dc.SetViewportOrg(viewOrigin.x + toDevice(w - 200), viewOrigin.y + toDevice(h - 130));
            // Just the top and left edges; the frame already supplies the other two.
            const CPoint box[] = {{200, 0}, {0, 0}, {0, -130}};
            dc.Polyline(box, 3);
            dc.MoveTo(0, 0);
            dc.LineTo(0, h - 130);
            // An inset of one percent on each side: with w at 800 it is 8, and the legend gets 184
            // of the 200 units.
            const int inX = RoundHalfAway(0.01 * w), inY = RoundHalfAway(0.01 * h);
            dc.SetViewportOrg(viewOrigin.x + toDevice(w - 200 + inX), viewOrigin.y + toDevice(h - inY));
            // The legend is drawn unscaled; a second view works out its own zoom.
            m_zoom = 1.0;
            DrawProfileLegend(dc, MakeView(), 200 - RoundHalfAway(0.02 * w), 130 - RoundHalfAway(0.02 * h));
            dc.SetViewportOrg(viewOrigin.x + toDevice(w - 200), viewOrigin.y);
            DrawProfileTable(dc, PrintTableRows(), 200);
        }
        // The old pen must be back in the device context before the black pen is destroyed.
        dc.SelectObject(old);
    }
    if (!device.EndPage() || !device.EndDoc()) {
        m_lastError = device.GetError().empty() ? "The page could not be finished." : device.GetError();
        device.AbortDoc();
        return false;
    }
    return true;
}
