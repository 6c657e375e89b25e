/*
 * Fills a list dialog with text about the CAD model, its highlighted entities or one feature's
 * deviations, depending on the mode given to the constructor. Three free functions build the text
 * as ViewerLine vectors without touching the dialog. OnInitDialog runs the one for the mode, keeps
 * the result in m_lines and adds the lines to the list box in the same order. OnDblClkList relies
 * on that order to get from the selected row back to a CAD pick. m_feature and m_filePath are read
 * during OnInitDialog, so the caller has to set them before showing the dialog.
 */
#include "graphics/data_attrib_viewer.h"

#include "kernel/iges_io.h"
#include "kernel/iges_units.h"

#include "graphics/graphics_manager.h"
#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/pcs_transform.h"
#include "model/stylus_db.h"
#include "platform/ob_list.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

#include <algorithm>
#include <cmath>

namespace {

// The list style leaves out LBS_SORT, which keeps rows in the order they were added and so in step
// with m_lines. LBS_NOTIFY makes the list report double clicks to the dialog.
const CDialogTemplateRegistration kDataAttribViewerTemplate(CDataAttribViewer::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CDataAttribViewer::IDD, "Feature Attributes",
                           Column{ListBox(CDataAttribViewer::kList, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT)
                                      .Width(380)
                                      .Height(260)});
});

constexpr const char* kDashes = "--------------------------------------------------------";

// The same nine codes are counted in CadSummaryLines; a code added here needs a counter there, or
// its entities are totalled as undefined.
const char* KindText(unsigned kind)
{
    switch (kind) {
    case 915: return "Plane from CAD";
    case 916: return "Cylinder from CAD";
    case 917: return "Cone from CAD";
    case 918: return "Sphere from CAD";
    case 977: return "Surface of Revolution";
    case 986: return "B-spline Surface";
    case 953: return "Line from CAD";
    case 954: return "Arc/Circle from CAD";
    case 976: return "B-spline curve";
    default: return "Undefined";
    }
}

// The precision is passed as an argument through the asterisk, so 0.5 gives "0.50000" by default
// and "0.5000" with four decimals.
std::string Number(double v, int decimals = 5)
{
    return Format("%.*lf", decimals, v);
}

} // namespace

std::vector<ViewerLine> CadSummaryLines(const std::vector<CadEntityInfo>& entities, const std::string& filePath,
                                        int unitCode)
{
    std::vector<ViewerLine> out;
    // An empty model gives no lines at all, not even the header section when a file path is
    // present.
    if (entities.empty())
        return out;
    int lines = 0, circles = 0, planes = 0, cylinders = 0, spheres = 0, cones = 0, splines = 0, revolutions = 0,
        splineSurfaces = 0, undefined = 0;
    for (const CadEntityInfo& e : entities) {
        out.push_back({Format("%d - %s", static_cast<int>(e.pick.name), KindText(e.kind)), e.pick.name, e.pick});
        // Each entity raises exactly one counter, so the ten counts below add up to the total.
        switch (e.kind) {
        case 953: ++lines; break;
        case 954: ++circles; break;
        case 915: ++planes; break;
        case 916: ++cylinders; break;
        case 918: ++spheres; break;
        case 917: ++cones; break;
        case 976: ++splines; break;
        case 977: ++revolutions; break;
        case 986: ++splineSurfaces; break;
        default: ++undefined; break;
        }
    }
    // Lines built from text alone have data 0 and an empty pick. From here on no line names an
    // entity, and the block is twelve lines long: this blank, the total and ten counts.
    out.push_back({""});
    out.push_back({Format("Total Entities %d", static_cast<int>(entities.size()))});
    out.push_back({Format("Lines %d", lines)});
    out.push_back({Format("Circles/Arcs %d", circles)});
    out.push_back({Format("Planes %d", planes)});
    out.push_back({Format("Cylinders %d", cylinders)});
    out.push_back({Format("Spheres %d", spheres)});
    out.push_back({Format("Cones %d", cones)});
    out.push_back({Format("B-spline curves %d", splines)});
    out.push_back({Format("Surface of Revolution %d", revolutions)});
    out.push_back({Format("B-spline Surface %d", splineSurfaces)});
    out.push_back({Format("Undefined %d", undefined)});
    if (!filePath.empty()) {
        // Codes outside this set, 0 included, are reported as inch. OnInitDialog passes only 1 or
        // 2.
        const bool metric = unitCode == 1 || unitCode == 4 || unitCode == 5 || unitCode == 7 || unitCode == 8;
        out.push_back({""});
        out.push_back({"Header Information from Iges File"});
        out.push_back({metric ? "\tUnit:\t\tMetric" : "\tUnits:\t\tInch"});
    }
    return out;
}

std::vector<ViewerLine> AnalyzeLines(const std::vector<CadEntityInfo>& entities, const std::vector<PickName>& highlighted)
{
    std::vector<ViewerLine> out;
    for (const CadEntityInfo& e : entities) {
        // The output follows the order of the entities, not of the highlights. A pick highlighted
        // twice is still printed once, and a highlight that matches no entity is ignored.
        if (std::find(highlighted.begin(), highlighted.end(), e.pick) == highlighted.end())
            continue;
        out.push_back({Format("%d - %s", static_cast<int>(e.pick.name), KindText(e.kind)), e.pick.name, e.pick});
        // The description line of a face carries no pick, so only its heading line leads back to
        // the entity; the detail lines of curves below carry it as well.
        if (e.pick.kind == PickKind::CadFace) {
            const char* text = "\tUndefined Feature";
            switch (e.kind) {
            case 915: text = "\tDefines as a Plane"; break;
            case 916: text = "\tDefines as a Cylinder"; break;
            case 917: text = "\tDefines as a Cone"; break;
            case 918: text = "\tDefines as a Sphere"; break;
            case 977: text = "\tDefines as a Surface of Revolution"; break;
            case 986: text = "\tDefines as a B-spline Curve"; break;
            default: break;
            }
            out.push_back({text});
        } else if (e.kind == 954) {
            // An arc that is not a full circle gets its heading and the blank line but no radius
            // or centre.
            if (e.isCircle) {
                double in[3], c[3];
                e.centre.ToArray(in);
                // The centre is held in machine coordinates and shown in the PCS that is current
                // when the lines are built. The last argument is true for positions and false for
                // directions.
                MachineToPcs(c, in, Pcs().Current(), true);
                out.push_back({"\tRadius :" + Number(e.radius) + "\tX :" + Number(c[0], 4) + "  Y :" + Number(c[1], 4) +
                                   "  Z:" + Number(c[2], 4),
                               e.pick.name, e.pick});
            }
        } else {
            out.push_back({e.kind == 953 ? "\tDefines as a Line"
                           : e.kind == 976 ? "\tDefines as a B-spline curve"
                                           : "\tUndefined Feature",
                           e.pick.name, e.pick});
        }
        out.push_back({""});
    }
    return out;
}

// Combines two sources: the histogram, counters and extremes come from the feature itself, while
// the point list at the end is measured again here through nearest. A hit with several nearest
// points gives several list entries, so the list can be longer than the n points of the heading.
std::vector<ViewerLine> WhiskerReportLines(const ent_tp& f, const NearestCadFn& nearest)
{
    std::vector<ViewerLine> out;
    constexpr int kCells = 14;
    double lowest[3] = {}, highest[3] = {}, edges[kCells + 1] = {};
    int bins[kCells] = {}, counters[5] = {};
    const int n = f.ComputeCadDeviationHistogram(lowest, highest, kCells, bins, counters, edges);
    // Without evaluated points the report is empty; this also keeps n from being a zero divisor in
    // percent.
    if (n <= 0)
        return out;
    // Multiplying by 100.0 first keeps the division in floating point: 3 of 40 points with two
    // decimals gives "7.50%".
    auto percent = [n](int count, int decimals) { return Format("%.*lf%%", decimals, 100.0 * count / n); };
    out.push_back({Format("Feature Number %d, Whisker Plot Analysis (%d data points)", f.m_featureNumber, n)});
    double zone[3];
    // The section is left out when the feature has no stored zone. Element 0 is the upper limit
    // and element 1 the lower; the third element is not a limit and is not printed.
    if (f.m_attributes && f.m_attributes->GetTriple(attr::kProfileZone, attr::kProfileZone, zone)) {
        out.push_back({""});
        out.push_back({"Profile Band limit"});
        out.push_back({kDashes});
        out.push_back({""});
        out.push_back({"\tUpper Profile Limit " + Number(zone[0])});
        out.push_back({"\tLower Profile Limit " + Number(zone[1])});
    }
    out.push_back({""});
    out.push_back({"Highest / Lowest recorded Data Point"});
    out.push_back({kDashes});
    out.push_back({""});
    out.push_back({"\tLowest Point: " + Number(lowest[0]) + ", " + Number(lowest[1]) + ", " + Number(lowest[2])});
    out.push_back({"\tHighest Point: " + Number(highest[0]) + ", " + Number(highest[1]) + ", " + Number(highest[2])});
    out.push_back({""});
    out.push_back({"Tolerance zone histogram"});
    out.push_back({kDashes});
    // The width is taken from two neighbouring inner edges, because the first and last cells are
    // open-ended and have none.
    out.push_back({"\tCell Width: " + Number(std::fabs(edges[7] - edges[6]))});
    out.push_back({""});
    out.push_back({"\t\t\tQty.\t%\tRange"});
    out.push_back({"\t" + std::string(73, '-')});
    for (int i = 0; i < kCells; ++i) {
        std::string range;
        // The outer cells collect everything beyond the inner range, so each shows a single bound
        // instead of a pair.
        if (i == 0)
            range = "< " + Number(edges[0]);
        else if (i == kCells - 1)
            range = "> " + Number(edges[kCells - 1]);
        else
            range = Number(edges[i]) + " / " + Number(edges[i + 1]);
        out.push_back({Format("\tCell # \t%2d,\t%d\t", i, bins[i]) + percent(bins[i], 2) + "\t" + range});
    }
    out.push_back({""});
    out.push_back({"Data Points that exceed profile band limits"});
    out.push_back({kDashes});
    // The counters are not stored in print order: 0 and 3 are below and above the profile band, 1
    // and 2 below and above the control limits, 4 the clipping filter.
    out.push_back({Format("\t%d (", counters[0]) + percent(counters[0], 1) + ") - Data points outside Lower Profile band limit"});
    out.push_back({Format("\t%d (", counters[3]) + percent(counters[3], 1) + ") - Data points outside Upper Profile band limit"});
    // The band is a fraction, so 0.8 prints as "80.0%"; a feature without attributes prints 0.0%.
    const double band = f.m_attributes ? f.m_attributes->GetScalar(attr::kToleranceBand) : 0.0;
    out.push_back({""});
    out.push_back({"Data Points that exceed user defined control limits (" + Format("%.1lf%%", 100.0 * band) + ")"});
    out.push_back({kDashes});
    out.push_back({Format("\t%d (", counters[2]) + percent(counters[2], 1) + ") - Data points outside user defined Upper Control Limit"});
    out.push_back({Format("\t%d (", counters[1]) + percent(counters[1], 1) + ") - Data points outside user defined Lower Control Limit"});
    out.push_back({Format("\t%d - Data points outside user defined Clipping Filter", counters[4])});
    out.push_back({""});
    out.push_back({"Summary of all Data Points (Sorted lowest to highest)"});
    out.push_back({kDashes});
    struct Entry { double deviation; Vec3 p; int number; };
    std::vector<Entry> entries;
    // A negative probe number means no stylus to look up, and distances are then used without tip
    // compensation.
    const double tip = f.m_probeNumber >= 0 ? g_stylusDb.GetTipRadius(f.m_probeNumber) : 0.0;
    // Without hits or a nearest function the list stays empty, but the sections above are still
    // returned.
    if (f.m_hitList && nearest)
        for (POSITION pos = f.m_hitList->GetHeadPosition(); pos;)
            if (const auto* hit = dynamic_cast<const hit_tp*>(f.m_hitList->GetNext(pos))) {
                const Vec3 h = Vec3::FromArray(hit->m_position);
                for (const Vec3& s : nearest(h)) {
                    const Vec3 d = h - s;
                    // The deviation is the distance to the model less the tip radius: 0.130 away
                    // with a 0.125 tip gives 0.005, and a hit closer than the radius gives a
                    // negative value. The entry stores the point on the model, not the hit.
                    // Numbers start at 0 and count entries, not hits.
                    entries.push_back({std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) - tip, s,
                                       static_cast<int>(entries.size())});
                }
            }
    // Sorting moves the entries but not their numbers, so "Point #" still tells the order of
    // measurement. The stable sort keeps that order among equal deviations.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.deviation < b.deviation; });
    auto pointText = [](const Entry& e, bool opens) {
        return Format(opens ? "\tPoint # %d : \t" : "\tPoint # %d :\t", e.number) + Number(e.p.x) + ",\t" + Number(e.p.y) +
               ",\t" + Number(e.p.z) + "\t(" + Number(e.deviation) + ")";
    };
    for (const Entry& e : entries)
        out.push_back({Format("Point # %d :\t", e.number) + Number(e.p.x) + ",\t" + Number(e.p.y) + ",\t" +
                       Number(e.p.z) + "\t(" + Number(e.deviation) + ")"});
    // Grouped by cell: a heading for every cell that holds an entry.
    int cell = -1;
    // The entries are already sorted by deviation, so those of one cell are adjacent and a change
    // of cell is enough to open a new heading. Cells without entries get none.
    for (const Entry& e : entries) {
        int c = 1;
        if (e.deviation < edges[0])
            c = 0;
        else if (e.deviation >= edges[kCells - 1])
            c = kCells - 1;
        else
            for (int i = 1; i < kCells - 1; ++i)
                if (e.deviation >= edges[i] && e.deviation < edges[i + 1])
                    c = i;
        const bool opens = c != cell;
        if (opens) {
            // The value -1 marks that no group has been opened yet, so there is no blank line
            // before the first heading.
            if (cell != -1)
                out.push_back({""});
            if (c == 0)
                out.push_back({"Data Points < " + Number(edges[0])});
            else if (c == kCells - 1)
                out.push_back({"Data Points > " + Number(edges[kCells - 1])});
            else
                out.push_back({"Data Points range " + Number(edges[c]) + " / " + Number(edges[c + 1])});
            out.push_back({kDashes});
            cell = c;
        }
        out.push_back({pointText(e, opens)});
    }
    return out;
}

IMPLEMENT_DYNAMIC(CDataAttribViewer, CDialogDefault)

BEGIN_MESSAGE_MAP(CDataAttribViewer, CDialogDefault)
    ON_LBN_DBLCLK(CDataAttribViewer::kList, OnDblClkList)
END_MESSAGE_MAP()

CDataAttribViewer::CDataAttribViewer(GraphicsManager& graphics, IGraphicsHost& host, int mode, CWnd* parent)
    : CDialogDefault(IDD, parent), m_graphics(graphics), m_host(host), m_mode(mode)
{
}

BOOL CDataAttribViewer::OnInitDialog()
{
    // The base class goes first because m_list has to be bound to its control, through
    // DoDataExchange, before the loop below adds rows.
    CDialogDefault::OnInitDialog();
    if (m_mode == kWhiskerMode)
        SetWindowText(LoadString(985));
    const std::vector<CadEntityInfo> entities = m_host.ListCadEntities();
    if (m_mode == kSummaryMode) {
        // The file's own unit flag says inch or metric (code 2 or 1 of the summary); a file
        // whose global section cannot be read still gets its header lines (as inch).
        int flag = 0;
        std::string unitName;
        // The order of the tests matters: the file is read only if there is a path, and flag and
        // unitName are interpreted only after a successful read.
        const bool metric = !m_filePath.empty() && HwIgesReadGlobal(m_filePath, flag, unitName) == IW_SUCCESS &&
                            IgesUnitIsMetric(flag, unitName);
        m_lines = CadSummaryLines(entities, m_filePath, metric ? 1 : 2);
    } else if (m_mode == kAnalyzeMode) {
        m_lines = AnalyzeLines(entities, m_graphics.GetHighlights());
    } else if (m_feature) {
        m_lines = WhiskerReportLines(*m_feature, [this](Vec3 p) { return m_host.NearestCadPoints(p); });
    }
    for (const ViewerLine& line : m_lines) {
        const int index = m_list.AddString(line.text);
        // Entity lines store their pick name, such as 5000; lines with data 0 store their row
        // instead.
        m_list.SetItemData(index, line.data != 0 ? line.data : static_cast<DWORD_PTR>(index));
    }
    return TRUE;
}

void CDataAttribViewer::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    DDX_Control(pDX, kList, m_list);
}

void CDataAttribViewer::OnDblClkList()
{
    if (m_mode != kSummaryMode && m_mode != kAnalyzeMode)
        return;
    const int index = m_list.GetCurSel();
    // GetCurSel returns a negative value when no row is selected.
    if (index < 0 || index >= static_cast<int>(m_lines.size()))
        return;
    // Lines that name no CAD entity select nothing (their item data is their position).
    const PickName pick = m_lines[static_cast<size_t>(index)].pick;
    // The old highlight and selection are dropped even if the row names no entity, so
    // double-clicking a count or blank line clears both.
    m_graphics.ClearHighlights();
    m_graphics.ClearSelectionOnly();
    if (pick.kind != PickKind::None) {
        // The entity is added once for each value of the flag, to fill both of the sets cleared
        // above.
        m_graphics.AddPick(pick, true);
        m_graphics.AddPick(pick, false);
    }
    m_graphics.ExecuteCommand(5124);
    m_graphics.UpdateSelectionStatus();
    m_graphics.ExecuteCommand(1007);
}

void CDataAttribViewer::OnCancel()
{
    // Closes the dialog with IDCANCEL as its result and does not go through the base class
    // handler.
    EndDialog(IDCANCEL);
}
