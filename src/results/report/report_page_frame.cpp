// The frame every report page shares: the header block with company and part data, the
// grey heading band with its column headings and rules, the page frame, the footer with
// the page number, shaded body lines in the concise report, and each feature's title line.
#include "results/report/report_internal.h"

#include "model/creation_code.h"

#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/step_table.h"
#include "model/text_format.h"
#include "platform/text.h"
#include "platform/ui/dc.h"
#include "results/result_line_builder.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr unsigned kDeletedText = 1297; // "Deleted", as the results list shows it

struct Heading {
    const char* text;
    double at;
};

constexpr Heading kFullHeadings[7] = {{"No.  Feature", 0.01}, {"Actual", 0.20},    {"Dev. Tol.", 0.41},
                                      {"Dev. Nom.", 0.53},    {"Nominal", 0.65},   {"Tol. Plus", 0.77},
                                      {"Tol. Minus", 0.89}};
constexpr Heading kConciseHeadings[7] = {{"No.  Feature", 0.01}, {"Actual", 0.20}, {"Dev. Nom.", 0.36},
                                         {"Actual", 0.47},       {"Dev. Nom.", 0.63}, {"Actual", 0.74},
                                         {"Dev. Nom.", 0.90}};

bool BoldTitle(const ent_tp& f)
{
    if (!f.m_label.empty() || f.m_kind == Kind::PlanarProfileStep)
        return true;
    if (f.m_kind != Kind::ProgramStep)
        return false;
    const StepInfo* step = FindStep(f.m_geometry.step.subId);
    return step && step->boldTitle;
}

} // namespace

int ReportRenderer::PrintPageHeader()
{
    m_dc->SelectObject(&m_framePen);
    const int y0 = PrintHeaderBlock() - 4;
    // The body keeps the gap the band keeps from the header block, so the first line's
    // text does not touch the band's rule; the shaded bars start with it.
    constexpr int kBodyGap = 2;
    m_linesPerPage = ShadeBodyLines(y0 - m_lineHeight - kBodyGap);
    m_dc->FillSolidRect(CRect(0, y0, m_width, y0 - m_lineHeight), RGB(240, 240, 240));
    m_dc->SelectObject(&m_framePen);
    if (m_mode == kFullReport) {
        for (double at : {0.19, 0.40, 0.52, 0.64, 0.76, 0.88})
            DrawLine(Fx(at), y0, Fx(at), y0 - m_lineHeight);
    } else {
        for (double at : {0.35, 0.62, 0.89})
            DrawLine(Fx(at), y0 - m_lineHeight, Fx(at), -m_height);
        for (double at : {0.19, 0.46, 0.73})
            DrawLine(Fx(at), y0, Fx(at), -m_height);
    }
    const CPoint frame[5] = {{0, 0}, {m_width, 0}, {m_width, -m_height}, {0, -m_height}, {0, 0}};
    m_dc->Polyline(frame, 5);
    DrawLine(0, y0, m_width, y0);
    const int y = y0 + PrintColumnHeadings(y0);
    m_dc->SelectObject(&m_framePen);
    DrawLine(0, y, m_width, y);
    return y - kBodyGap;
}

int ReportRenderer::PrintHeaderBlock()
{
    m_dc->SelectObject(&m_printFont);
    m_dc->SetBkMode(TRANSPARENT);
    m_dc->SetTextColor(RGB(0, 0, 0));
    const std::string fileName = std::filesystem::path(m_header.programPath).stem().string();
    // Without any fixture text the field stays empty rather than printing a bare frame.
    const bool anyFixture = !m_header.fixture[0].empty() || !m_header.fixture[1].empty() || !m_header.fixture[2].empty();
    const std::string fixture = anyFixture ? Format("[ %s \\ %s \\ %s ]", m_header.fixture[0].c_str(),
                                                    m_header.fixture[1].c_str(), m_header.fixture[2].c_str())
                                           : std::string();
    // Five rows of label and value pairs in two halves, 2 units below the top; an empty
    // text still takes its row. The note may run over several lines, cut at 99 % of the width.
    struct Cell {
        int row;
        double at;
        std::string text;
    };
    const Cell cells[] = {
        {0, 0.01, "Company Name"},   {0, 0.15, m_header.companyName},
        {0, 0.50, "Units"},          {0, 0.65, m_header.units},
        {1, 0.01, "Drawing #"},      {1, 0.15, m_header.drawingNumber},
        {1, 0.50, "Part Name"},      {1, 0.65, m_header.partName},
        {2, 0.01, "Date"},           {2, 0.15, m_header.date},
        {2, 0.50, "File Name"},      {2, 0.65, fileName},
        {3, 0.01, "Operator"},       {3, 0.15, m_header.operatorName},
        {3, 0.50, "Serial #"},       {3, 0.65, m_header.serialNumber},
        {4, 0.01, "Fixture Usage"},  {4, 0.15, fixture},
        {4, 0.50, "Note"},
    };
    const int rowHeight = Measure(" ").cy;
    int bottom = -2 - 5 * rowHeight;
    for (const Cell& cell : cells) {
        const int x = cell.at == 0.50 ? m_width / 2 : Fx(cell.at);
        const int top = -2 - cell.row * rowHeight;
        const CSize size = Measure(cell.text);
        CRect r(x, top, x + size.cx, top - size.cy);
        m_dc->DrawText(cell.text.empty() ? " " : cell.text, &r, DT_NOCLIP | DT_NOPREFIX);
    }
    const int noteX = Fx(0.65), noteTop = -2 - 4 * rowHeight, noteWidth = Fx(0.99) - Fx(0.65);
    const std::string noteText = m_header.note.empty() ? std::string(" ") : m_header.note;
    CRect note(noteX, noteTop, noteX + noteWidth, noteTop);
    m_dc->DrawText(noteText, &note, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    note.right = noteX + noteWidth;
    m_dc->DrawText(noteText, &note, DT_WORDBREAK | DT_NOPREFIX);
    return std::min(bottom, note.bottom);
}

int ReportRenderer::ShadeBodyLines(int y)
{
    bool shade = false;
    int count = 0;
    while (std::abs(y) < m_height - m_lineHeight) {
        if (shade && m_settings.shadedBars && m_mode == kConciseReport)
            m_dc->FillRect(CRect(0, y, m_width, y - m_lineHeight), &m_barBrush);
        shade = !shade;
        y -= m_lineHeight;
        ++count;
    }
    return count;
}

int ReportRenderer::PrintColumnHeadings(int top)
{
    m_dc->SelectObject(&m_smallPrintFont);
    m_dc->SetBkMode(TRANSPARENT);
    m_dc->SetTextColor(RGB(0, 0, 0));
    const Heading* headings = m_mode == kFullReport ? kFullHeadings : kConciseHeadings;
    for (int i = 0; i < 7; ++i) {
        const int x = Fx(headings[i].at);
        const CSize size = Measure(headings[i].text);
        CRect r(x, top, x + size.cx, top - m_lineHeight);
        m_dc->DrawText(headings[i].text, &r, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
    }
    m_dc->SelectObject(&m_printFont);
    return -m_lineHeight;
}

void ReportRenderer::PrintPageFooter(int page)
{
    m_dc->SelectObject(&m_printFont);
    m_dc->SetBkMode(TRANSPARENT);
    m_dc->SetTextColor(RGB(0, 0, 0));
    const int top = -m_height - 2;
    DrawAt("Kalvex inspection report", 4, top);
    const std::string number = Format("Page - %d", page);
    const CSize size = Measure(number, DT_RIGHT);
    CRect r(m_width - 4 - size.cx, top, m_width - 4, top - size.cy);
    m_dc->DrawText(number, &r, DT_RIGHT | DT_NOCLIP | DT_NOPREFIX);
}

void ReportRenderer::PrintFeatureTitle(const ent_tp& f, double yd)
{
    const int y = static_cast<int>(yd);
    m_dc->SelectObject(&m_printFont);
    const std::string number = Format("%d", f.m_featureNumber);
    const CSize numberSize = Measure(number, DT_RIGHT);
    const int x0 = Fx(0.01);
    CRect nr(x0, y, x0 + numberSize.cx, y - numberSize.cy);
    m_dc->DrawText(number, &nr, DT_RIGHT | DT_NOCLIP | DT_NOPREFIX);
    const int x1 = x0 + Fx(0.04);
    m_dc->SelectObject(BoldTitle(f) ? &m_boldPrintFont : &m_printFont);
    // A deleted feature keeps its title line, named as the results list names it, whatever
    // its label: a label alone would read as a feature whose values are missing.
    const CDataArray& bag = CDataArray::OrEmpty(f.m_attributes);
    // The full report's own note names the recalled feature; the description says it once only.
    const bool recallNoted = m_mode == kFullReport && CreationOf(f) == CreationCode::kRecalled &&
                             static_cast<int>(bag.GetScalar(attr::kCadFeature)) == 0;
    const std::string description = f.m_formatFlags.IsBitSet(formatbit::kDeleted)
                                         ? LoadResString(kDeletedText)
                                         : f.GetDescription(FeaturesOf(m_program), !recallNoted, false, -1, false, false) +
                                               MachineSystemNote(f);
    const CSize size = Measure(description);
    if (m_mode == kFullReport) {
        CRect r(x1, y, x1 + size.cx, y - size.cy);
        m_dc->DrawText(description, &r, DT_NOCLIP | DT_NOPREFIX);
    } else {
        CRect r(x1, y, x1 + (Fx(0.18) - Fx(0.04)), y - size.cy);
        m_dc->DrawText(description, &r, DT_SINGLELINE | DT_NOPREFIX);
        return;
    }
    // The construction note after the description.
    const auto numberById = [this](std::uint32_t id) { return m_program ? m_program->GetNumberById(id) : -1; };
    const auto refs = [&](int maximum) { return bag.FormatRefList(0, attr::kReferencedFeature, maximum, false, numberById); };
    std::string note;
    switch (CreationOf(f)) {
    case CreationCode::kAverage: note = " Average " + refs(6); break;
    case CreationCode::kFitted: note = " Fit " + refs(6); break;
    case CreationCode::kMaximum: note = " Max " + refs(6); break;
    case CreationCode::kMinimum: note = " Min " + refs(6); break;
    case CreationCode::kMathDistance: note = " Spread " + refs(6); break;
    case CreationCode::kVectorPoint: note = " " + refs(2); break;
    case CreationCode::kConstructed:
        if (f.m_constructionCode == 'B')
            note = " Bisect " + refs(2);
        else if (f.m_constructionCode == 'T')
            note = " Intersection " + refs(2);
        else if (f.m_constructionCode == 'D')
            note = " " + refs(2);
        break;
    case CreationCode::kRecalled: {
        if (!recallNoted)
            break; // a recall from the CAD model is named in its description
        const int referenced = m_program ? m_program->GetNumberById(static_cast<std::uint32_t>(f.m_referenceNumber)) : -1;
        note = f.m_constructionCode == 'B' ? Format(" (RCL %d Bisect)", referenced) : Format(" (RCL %d)", referenced);
        break;
    }
    default: break;
    }
    if (note.find_first_not_of(' ') == std::string::npos)
        return;
    m_dc->SelectObject(&m_smallPrintFont);
    DrawAt(note, x1 + size.cx, y);
    m_dc->SelectObject(&m_printFont);
}
