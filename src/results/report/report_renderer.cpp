/*
 * Picks the features that a mode and a selection call for and lays them out as a paged report on
 * an IReportDevice. Print drives it: it opens the document, derives the page size, then prints a
 * title and, through DispatchBlock, a result block for each feature, breaking pages by counted
 * lines. Drawing goes through m_dc, which BeginPage points at the device or, for a page outside
 * the range, at a scratch DC. Print also sets the mode, line height and page size that
 * DispatchBlock and PrintSummary rely on, so it has to run first.
 */
#include "results/report/report_renderer.h"

#include "model/creation_code.h"

#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/cad_model.h"
#include "model/global_data.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/step_table.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/dc.h"
#include "platform/ui/dc_mapping.h"
#include "platform/ui/recording_dc.h"
#include "results/report/report_device.h"
#include "results/report/report_internal.h"

#include <filesystem>

namespace {

constexpr const char* kSystem = "SYSTEM SETTINGS";

bool InList(int value, std::initializer_list<int> list)
{
    for (int v : list)
        if (v == value)
            return true;
    return false;
}

} // namespace

ReportSettings ReportSettings::FromProfile()
{
    ReportSettings s;
    s.shadedBars = GetProfileInt(kSystem, "Rprt bars", 1) != 0;
    s.deviationGraph = GetProfileInt(kSystem, "Rprt dev nom", 1) != 0;
    s.requalDiaZone = GetProfileDouble("PROBE SYSTEM", "ReQual Dia Zone", 0.0002);
    s.requalPosZone = GetProfileDouble("PROBE SYSTEM", "ReQual Pos Zone", 0.0005);
    const auto margin = [](const char* key, int& value) {
        // The current value doubles as the default, so a missing key changes nothing. Margins are
        // thousandths of an inch: 500 is half an inch, and a stored 3500 or -1 is ignored in
        // favour of the value already there.
        const int stored = GetProfileInt(kPageSection, key, value);
        if (stored >= 0 && stored <= 3000)
            value = stored;
    };
    margin("Margin Left", s.marginLeft);
    margin("Margin Top", s.marginTop);
    margin("Margin Right", s.marginRight);
    margin("Margin Bottom", s.marginBottom);
    return s;
}

ReportHeader ReportHeader::FromProgram(const ReportHeaderTexts& texts, const std::string& programPath)
{
    ReportHeader h;
    h.companyName = g_globalData.m_reportCompanyName;
    h.drawingNumber = texts.DrawingNumber();
    h.partName = texts.PartName();
    h.serialNumber = texts.SerialNumber();
    h.operatorName = texts.Operator();
    h.date = texts.InspectionDate();
    h.note = texts.Note();
    h.units = g_globalData.m_formatFlags.IsBitSet(formatbit::kMetric) ? "mm" : "Inch";
    h.fixture[0] = texts.FixtureText(7);
    h.fixture[1] = texts.FixtureText(8);
    h.fixture[2] = texts.FixtureText(9);
    h.programPath = programPath;
    return h;
}

ReportSelection ReportSelection::FromGlobals()
{
    ReportSelection s;
    s.outOfTolOnly = g_globalData.Print().OutOfTolOnly();
    s.taggedOnly = g_globalData.Print().TaggedOnly();
    return s;
}

ReportRenderer::ReportRenderer(const MainObject* program, ReportSettings settings, ReportHeader header,
                               ReportSelection selection)
    : m_program(program), m_settings(settings), m_header(std::move(header)), m_selection(std::move(selection))
{
    // Point sizes against the screen, as the list's fonts are: their height is read as
    // hundredths of an inch on the page.
    m_printFont.CreatePointFont(90, "Arial");
    LOGFONT lf;
    m_printFont.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    m_boldPrintFont.CreateFontIndirect(&lf);
    // Made upright first to learn the 6 pt height; GetLogFont overwrites lf, so the bold weight
    // set above doesn't carry over.
    m_smallPrintFont.CreatePointFont(60, "Arial");
    m_smallPrintFont.GetLogFont(&lf);
    lf.lfItalic = 1;
    m_smallPrintFont.CreateFontIndirect(&lf);
    m_framePen.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    m_barBrush.CreateSolidBrush(RGB(240, 240, 240));
    m_graphBrush.CreateSolidBrush(RGB(192, 192, 192));
}

ReportRenderer::~ReportRenderer() = default;

// The full report takes hidden and deleted features too, leaving Print and DispatchBlock to
// shorten them. The concise one turns both away and also drops point clouds, profiles and stylus
// changes. A program step goes by its step table entry, and one without an entry is left out.
bool ReportRenderer::IsPrintedInMode(const ent_tp& f, int mode)
{
    const int kind = f.m_kind;
    const StepInfo* step = kind == Kind::ProgramStep ? FindStep(f.m_geometry.step.subId) : nullptr;
    if (mode == kFullReport) {
        if (InList(kind, {Kind::Point, Kind::Line, Kind::Circle, Kind::Plane, Kind::Cylinder, Kind::Cone, Kind::Sphere,
                          Kind::Angle, Kind::Distance, Kind::PointCloud, Kind::PlanarProfileStep,
                          Kind::CircleProfileStep, Kind::StylusChange, Kind::Intersect4}))
            return true;
        return step && step->inFullReport;
    }
    if (f.m_formatFlags.IsBitSet(formatbit::kNotPrinted) || f.m_formatFlags.IsBitSet(formatbit::kDeleted))
        return false;
    if (InList(kind, {Kind::Point, Kind::Line, Kind::Circle, Kind::Plane, Kind::Cylinder, Kind::Cone, Kind::Sphere,
                      Kind::Angle, Kind::Distance, Kind::Intersect4}))
        return true;
    return step && step->formResult;
}

std::string ReportRenderer::Title(int mode) const
{
    const std::filesystem::path path(m_header.programPath);
    const std::string name = path.stem().string(), ext = path.extension().string();
    return Format(mode == kFullReport ? "Kalvex Inspection Report : %s%s" : "Concise Report : %s%s", name.c_str(),
                  ext.c_str());
}

bool ReportRenderer::Passes(const ent_tp& f) const
{
    bool pass = true;
    if (m_selection.selectedOnly)
        pass = m_selection.isSelected && m_selection.isSelected(f.GetId());
    const bool tagged = f.m_printFlags.GetWord() != 0;
    // Without the isOutOfTolerance callback nothing counts as out of tolerance. When outOfTolOnly
    // or taggedOnly is set, that test gives the result; with both, either ground is enough.
    const bool oot = m_selection.isOutOfTolerance && m_selection.isOutOfTolerance(f.m_featureNumber);
    if (m_selection.outOfTolOnly && m_selection.taggedOnly)
        pass = oot || tagged;
    else if (m_selection.outOfTolOnly)
        pass = oot;
    else if (m_selection.taggedOnly)
        pass = tagged;
    return pass;
}

bool ReportRenderer::BeginPage(IReportDevice& device, int page, const ReportPageRange& range)
{
    CDC& real = device.GetDC();
    if (range.Contains(page)) {
        if (!device.StartPage())
            return false;
        m_dc = &real;
    } else {
        // Laid out like any page so the next ones break where they would, but not emitted.
        const int dpi = real.GetDeviceCaps(LOGPIXELSX);
        // The scratch DC gets the device's resolution and size so that text measures the same
        // there and the page breaks don't shift.
        m_scratch = std::make_unique<CRecordingDC>(dpi, CSize(real.GetDeviceCaps(HORZRES), real.GetDeviceCaps(VERTRES)));
        m_dc = m_scratch.get();
    }
    // Set on each page, since a scratch DC is new each time. MM_LOENGLISH counts hundredths of an
    // inch with y growing upwards, so positions further down the page have smaller values,
    // negative below the origin.
    m_dc->SetMapMode(MM_LOENGLISH);
    m_dc->SetViewportOrg(m_marginOrigin.x, m_marginOrigin.y);
    m_dc->SetBkMode(TRANSPARENT);
    m_dc->SetTextColor(RGB(0, 0, 0));
    return true;
}

// Without a program, or with no feature left after filtering, Print returns before StartDoc and
// gives no error text, so no document is opened and the caller sees an empty error.
ReportOutcome ReportRenderer::Print(IReportDevice& device, int mode, ReportPageRange range)
{
    ReportOutcome out;
    m_counters = {};
    m_mode = mode;
    if (!m_program || !m_program->m_featureList || m_program->m_featureList->IsEmpty())
        return out;
    std::vector<const ent_tp*> features;
    for (POSITION pos = m_program->m_featureList->GetHeadPosition(); pos;) {
        const auto* f = static_cast<const ent_tp*>(m_program->m_featureList->GetNext(pos));
        if (f && IsPrintedInMode(*f, mode) && Passes(*f))
            features.push_back(f);
    }
    if (features.empty())
        return out;

    // Characteristics with process-control zones report their level here while printing.
    SetControlLevelCounter([this](int level) {
        m_counters.levelsOccurred = true;
        if (level >= 1 && level <= 3)
            ++m_counters.zone[level];
    });
    struct CounterReset {
        ~CounterReset() { SetControlLevelCounter({}); }
    } counterReset;

    if (!device.StartDoc(Title(mode))) {
        out.error = device.GetError();
        return out;
    }
    // Page geometry: the device less the margins, in hundredths of an inch.
    CDC& real = device.GetDC();
    // The size is read after StartDoc because the preview device has no bitmap before it.
    const int dpiX = real.GetDeviceCaps(LOGPIXELSX), dpiY = real.GetDeviceCaps(LOGPIXELSY);
    // At 96 dpi, 816 pixels * 1000 / 96 = 8500 thousandths; with margins of 500 on both sides
    // m_width is (8500 - 1000) / 10 = 750 hundredths. The viewport origin is in pixels instead:
    // 500 * 96 / 1000 = 48.
    const int widthThou = real.GetDeviceCaps(HORZRES) * 1000 / dpiX;
    const int heightThou = real.GetDeviceCaps(VERTRES) * 1000 / dpiY;
    m_width = (widthThou - m_settings.marginLeft - m_settings.marginRight) / 10;
    m_height = (heightThou - m_settings.marginTop - m_settings.marginBottom) / 10;
    m_marginOrigin = CPoint(m_settings.marginLeft * dpiX / 1000, m_settings.marginTop * dpiY / 1000);

    int page = 1;
    const auto fail = [&](const std::string& what) {
        // The device knows best why (a stopped job, a printer's refusal).
        const std::string why = device.GetError();
        device.AbortDoc();
        out.error = why.empty() ? what : why;
        out.pages = page;
        return out;
    };
    if (!BeginPage(device, page, range))
        return fail("The report's first page could not be started.");
    m_dc->SelectObject(&m_printFont);
    m_lineHeight = m_dc->GetTextExtent("Xg").cy;
    // yb, the y where the first feature starts, is reused on later pages: newPage drops the
    // header's return value, so the header has to be equally tall on each page.
    const int yb = PrintPageHeader();
    PrintPageFooter(page);

    // offset is the distance printed below yb in hundredths of an inch; used tracks progress in
    // lines and decides the page breaks.
    int offset = 0, used = 0;
    const auto newPage = [&]() {
        // A scratch page was never started on the device, so it isn't ended there.
        if (m_dc != m_scratch.get() && !device.EndPage())
            return false;
        ++page;
        if (!BeginPage(device, page, range))
            return false;
        PrintPageHeader();
        PrintPageFooter(page);
        offset = 0;
        used = 0;
        return true;
    };
    for (const ent_tp* f : features) {
        m_dc->SetBkMode(TRANSPARENT);
        m_dc->SetTextColor(RGB(0, 0, 0));
        const int need = f->GetReportLineCount(mode);
        // With 40 lines to a page, 37 used and 5 needed, 42 is too many and a new page starts. The
        // used > 0 test lets a feature longer than a page start at the top instead of leaving an
        // empty page before it.
        if (used + need > m_linesPerPage && used > 0 && !newPage())
            return fail(Format("Page %d of the report could not be started.", page));
        PrintFeatureTitle(*f, yb - offset);
        int lines = 1;
        bool noRule = false, takeBack = false;
        if (!f->m_formatFlags.IsBitSet(formatbit::kDeleted)) {
            m_dc->SelectObject(&m_printFont);
            m_precision = f->GetPrecision();
            lines += DispatchBlock(*f, yb, offset, noRule, takeBack);
        }
        if (takeBack)
            used -= 1;
        used += lines;
        if (used < m_linesPerPage - 1) {
            offset += lines * m_lineHeight;
            if (mode == kFullReport && lines > 1) {
                // Traced with a line height of 15, offset 0 and a visible block of 2 lines:
                // DispatchBlock moves offset to 15, and lines = 3 adds 45, giving 60. The text
                // ends at 45, and the rule falls in the blank line, 60 - 7 = 53 below yb. That
                // blank line is the extra one added to used: 4 lines * 15 = 60.
                const int ry = yb - offset + m_lineHeight / 2;
                m_dc->SelectObject(&m_framePen);
                DrawLine(0, ry, m_width, ry);
            }
            if (!noRule)
                used += 1;
        } else if (!newPage()) {
            return fail(Format("Page %d of the report could not be started.", page));
        }
    }
    // The counters are complete only after the last feature, and the last page must still be open
    // for the summary. Pages outside the range were laid out too, so the totals cover the whole
    // report.
    PrintSummary();
    out.pages = page;
    if (m_dc != m_scratch.get() && !device.EndPage())
        return fail(Format("Page %d of the report could not be finished.", page));
    int emitted = 0;
    for (int p = 1; p <= page; ++p)
        emitted += range.Contains(p) ? 1 : 0;
    out.pagesEmitted = emitted;
    out.counters = m_counters;
    // Asking for pages 5 to 7 of a 3-page report ends here; the document is already open and must
    // be dropped.
    if (emitted == 0) {
        device.AbortDoc();
        out.error = Format("The chosen pages (%d to %d) are not in the report, which has %d page%s.", range.from,
                           range.to, page, page == 1 ? "" : "s");
        return out;
    }
    if (!device.EndDoc()) {
        out.error = device.GetError();
        if (out.error.empty())
            out.error = "The report could not be written.";
        return out;
    }
    out.printed = true;
    return out;
}

// Returns the number of lines the block takes below the title; 0 leaves the title alone. advance
// changes offset, so a case calls it once and only when it prints. noRule keeps Print from
// counting the blank line after the feature, and takeBack makes it count one line fewer.
int ReportRenderer::DispatchBlock(const ent_tp& f, int yb, int& offset, bool& noRule, bool& takeBack)
{
    const bool hidden = f.m_formatFlags.IsBitSet(formatbit::kNotPrinted);
    // In the full report the block starts one line under its title, unless hidden.
    const auto advance = [&]() {
        if (m_mode == kFullReport && !hidden)
            offset += m_lineHeight;
        return static_cast<double>(yb - offset);
    };
    const FeatureKindInfo* kind = FindFeatureKind(f.m_kind);
    if (!kind || ReportsPassOver(*kind))
        return 0;
    switch (kind->result) {
    case KindResult::kPoint: return PrintPointBlock(f, advance());
    case KindResult::kLine: return PrintLineBlock(f, advance());
    case KindResult::kCircle: return PrintCircleBlock(f, advance());
    case KindResult::kPlane: return PrintPlaneBlock(f, advance());
    case KindResult::kCylinder: return PrintCylinderBlock(f, advance());
    case KindResult::kCone:
        switch (f.m_geometry.cone.formCode) {
        case 1: return PrintConeGaugeBlock(f, advance(), true);
        case 2: return PrintConeGaugeBlock(f, advance(), false);
        default: return PrintConeBlock(f, advance());
        }
    case KindResult::kSphere: return PrintSphereBlock(f, advance());
    case KindResult::kAngle: return PrintAngleBlock(f, advance());
    case KindResult::kDistance: return PrintDistanceBlock(f, advance());
    case KindResult::kSlot:
        if (CreationOf(f) == CreationCode::kIntersect4)
            return PrintFourPointIntersectBlock(f, advance());
        if (CreationOf(f) == CreationCode::kOvalSlot)
            return PrintOvalSlotBlock(f, advance());
        return PrintSlotWebBlock(f, advance());
    case KindResult::kPointCloud: return 1;
    case KindResult::kPlanarProfile: noRule = true; return 1; // two lines with the title
    case KindResult::kStylusChange: return hidden ? 0 : 1;
    case KindResult::kStep: {
        const StepInfo* step = FindStep(f.m_geometry.step.subId);
        switch (step ? step->reportBlock : StepReportBlock::kNone) {
        case StepReportBlock::kTranslate: return hidden ? 0 : PrintTranslateStep(f, advance());
        case StepReportBlock::kRotate: return hidden ? 0 : PrintRotateStep(f, advance());
        case StepReportBlock::kStylus:
            if (hidden)
                return 0;
            // The probe block starts a hundredth of an inch below the title's position, not a full
            // line, and Print takes back one counted line for it.
            offset += 1;
            takeBack = true;
            return PrintProbeBlock(f, static_cast<double>(yb - offset));
        case StepReportBlock::kFormResult: return PrintFormStepBlock(f, advance());
        case StepReportBlock::kOneLine: return 1;
        case StepReportBlock::kOneLineNoRule: noRule = true; return 1;
        case StepReportBlock::kTextNoRule: noRule = true; return hidden ? 0 : 1;
        case StepReportBlock::kNone: return 0;
        }
        return 0;
    }
    case KindResult::kCircularProfile:
    case KindResult::kCadTransform:
    case KindResult::kNone: return 0;
    }
    return 0;
}

void ReportRenderer::PrintSummary()
{
    m_dc->SelectObject(&m_printFont);
    const ReportCounters& c = m_counters;
    const int accepted = c.tested - c.outOfTolerance;
    const std::string text =
        c.levelsOccurred
            ? Format("Tol. Summary: Total Tested-%d, Accepted-%d, Zone B-%d, Zone C-%d, Zone D-%d, OOT-%d.", c.tested,
                     accepted, c.zone[1], c.zone[2], c.zone[3], c.outOfTolerance)
            : Format("Tol. Summary: Total Tested-%d, Accepted-%d, OOT-%d.", c.tested, accepted, c.outOfTolerance);
    const CSize size = Measure(text);
    // Below the body: y grows upwards, so with m_height 1000 and a line height of 15 the text's
    // top is at -1017.
    const int top = -m_height - 2 - m_lineHeight;
    m_dc->SetTextColor(c.outOfTolerance > 0 ? kReportRed : RGB(0, 0, 0));
    CRect r(4, top, size.cx, top - size.cy);
    m_dc->DrawText(text, &r, DT_NOCLIP | DT_NOPREFIX);
    m_dc->SetTextColor(RGB(0, 0, 0));
    if (!c.levelsOccurred)
        return;
    // The worst level met names the class: a single D outweighs many C. A remains when levels were
    // reported but none was 1 to 3.
    const char* letter = c.zone[3] > 0 ? "D" : c.zone[2] > 0 ? "C" : c.zone[1] > 0 ? "B" : "A";
    // 17 pt against the page: hundredths of an inch.
    CFont classFont;
    LOGFONT lf;
    // Both 170 and 720 are in tenths of a point, the second being one inch: 17000 / 720 gives 23
    // in integers. The minus sign asks for character height, not cell height.
    lf.lfHeight = -(170 * 100 / 720);
    lf.lfFaceName = "Arial";
    classFont.CreateFontIndirect(&lf);
    m_dc->SelectObject(&classFont);
    DrawAt(Format("Class - %s", letter), size.cx + 45, -m_height - 5);
    // classFont is local, so the DC must hold another font before it is destroyed.
    m_dc->SelectObject(&m_printFont);
}
