/*
 * Turns two end points, typed or taught, into a DCC path, a set of nominal hits and a line
 * feature. The end-point texts hold display units in the current PCS, while m_end1, m_end2 and the
 * path hold inches in machine coordinates, so values crossing over go through both the unit scale
 * and the PCS transform. UpdateDescription puts the approach, plane and axis codes into the
 * session and CreateLine reads them back from there, so it must run first. Teaching starts in
 * OnTeach and ends when OnLineTaught delivers the points.
 */
#include "machine/paths/auto_line.h"

#include "machine/machine_host.h"
#include "machine/machine_link.h"
#include "machine/measure/measure_commands.h"
#include "machine/paths/auto_line_path.h"
#include "machine/paths/path_store.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/pcs_transform.h"
#include "model/planar_constructions.h"
#include "model/pmac_array.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/unit_scale.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "model/services/program_document.h"

#include <cstdlib>

namespace {

constexpr const char* kSystem = "SYSTEM SETTINGS";
constexpr unsigned kCompleteDescription = 334;
constexpr unsigned kIncompleteDescription = 335;
constexpr unsigned kTooFewHits = 1502;
constexpr unsigned kStandOffTooSmall = 581;

struct DirectionItem {
    const char* text;
    char code;
};
// The profile stores the chosen direction as an index into this list, so reordering the entries
// would change what a saved setting selects. Index 2, for example, is "+ Y" with code '9'.
constexpr DirectionItem kDirections[] = {{"+ X", '6'}, {"- X", '4'}, {"+ Y", '9'}, {"- Y", '1'}, {"+ Z", '8'}, {"- Z", '2'}};

const CDialogTemplateRegistration kAutoLineTemplate(CAutoLine::IDD, [] {
    using namespace dlg;
    using D = CAutoLine;
    return CDialogTemplate(D::IDD, "Haxter\xA9 ~ Auto-Line Parameters", Column{
        Row{
            Group("Probing Direction", Column{Combo(D::kDirection).Width(110)}),
            Group("Pierce Axis", Column{Radio(D::kAxisX, "X Axis").Group(), Radio(D::kAxisX + 1, "Y Axis"),
                                        Radio(D::kAxisX + 2, "Z Axis")}),
            Group("Projection Plane", Column{Radio(D::kPlaneXY, "XY Plane").Group(), Radio(D::kPlaneYZ, "YZ Plane"),
                                             Radio(D::kPlaneZX, "ZX Plane")}),
        },
        Group("End Points", Grid(7, {
            Label("End Point-1 X:"), Edit(D::kEnd1X).Width(80).Group(), Label("Y:"), Edit(D::kEnd1Y).Width(80),
            Label("Z:"), Edit(D::kEnd1Z).Width(80), Space(0),
            Label("End Point-2 X:"), Edit(D::kEnd2X).Width(80), Label("Y:"), Edit(D::kEnd2Y).Width(80),
            Label("Z:"), Edit(D::kEnd2Z).Width(80), Space(0),
        })),
        Row{Label("Number of Hits:"), Edit(D::kHits, ES_NUMBER).Width(60), Label("Stand Off Distance :"),
            Edit(D::kStandOff).Width(80), Stretch()},
        Static(D::kDescription).Height(64),
        Row{Push(D::kTeach, "&Teach"), Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

double ParseNumber(const std::string& text)
{
    return TextToDouble(text);
}

} // namespace

// The plane range runs from 5180 to 5182 and so takes in the ZX button, whose id 5181 lies between
// those of XY and YZ.
BEGIN_MESSAGE_MAP(CAutoLine, CDialogDefault)
    ON_CBN_SELCHANGE(CAutoLine::kDirection, OnSelectionChange)
    ON_CONTROL_RANGE(BN_CLICKED, CAutoLine::kAxisX, CAutoLine::kAxisX + 2, OnRadioClicked)
    ON_CONTROL_RANGE(BN_CLICKED, CAutoLine::kPlaneXY, CAutoLine::kPlaneYZ, OnRadioClicked)
    ON_BN_CLICKED(CAutoLine::kTeach, OnTeach)
END_MESSAGE_MAP()

CAutoLine::CAutoLine(MachineLink& link) : CDialogDefault(IDD), m_link(link) {}

BOOL CAutoLine::OnInitDialog()
{
    // The combo must be filled and the members loaded before UpdateData(FALSE) can select the
    // stored direction. UpdateDescription comes last because it takes the direction from the
    // combo, not from m_direction.
    CDialogDefault::OnInitDialog();
    for (const DirectionItem& d : kDirections)
        AddComboItem(kDirection, d.text, static_cast<DWORD>(d.code));
    m_direction = GetProfileInt(kSystem, "AutoLine pdir", 0);
    m_plane = GetProfileInt(kSystem, "AutoLine Plane", 0);
    m_axis = GetProfileInt(kSystem, "AutoLine Axis", 1);
    // The dialog's own stand-off wins; without one the general DCC stand-off is used, and 0.2 inch
    // if that is missing too.
    m_standOff = GetProfileDouble(kSystem, "AutoLine Scan StandOff", GetProfileDouble("DCC Settings", "StandOff", 0.2));
    // The member stays in inches and only the text is scaled: with a scale of 25.4, 0.2 is shown
    // as 5.08.
    m_standOffText = Format("%.*lf", g_globalData.Display().Precision(), m_standOff * UnitScale());
    m_taught = false;
    ResetEndPoints();
    UpdateData(FALSE);
    UpdateDescription();
    return TRUE;
}

void CAutoLine::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kDirection, m_direction);
    DDX_Radio(pDX, kAxisX, m_axis);
    DDX_Radio(pDX, kPlaneXY, m_plane);
    // The order must match m_endText, where end e and axis i sit at e * 3 + i; index 4 is the Y of
    // the second end.
    const UINT ends[6] = {kEnd1X, kEnd1Y, kEnd1Z, kEnd2X, kEnd2Y, kEnd2Z};
    for (int i = 0; i < 6; ++i)
        DDX_Text(pDX, static_cast<int>(ends[i]), m_endText[i]);
    DDX_Text(pDX, kHits, m_hits);
    DDX_Text(pDX, kStandOff, m_standOffText);
    DDX_Text(pDX, kDescription, m_description);
}

void CAutoLine::ResetEndPoints()
{
    for (std::string& text : m_endText)
        text.clear();
    // Cancel can save a count that was never checked, so a stored 1 comes back as 2. SaveSettings
    // writes the same key, spelled the same way; changing it in one place only would lose the
    // setting.
    m_hits = std::max(2, GetProfileInt(kSystem, "AutoLine Nits", 2));
}

void CAutoLine::OnSelectionChange()
{
    UpdateData(TRUE);
    UpdateDescription();
}

bool CAutoLine::UpdateDescription()
{
    // 1257 stands for no direction chosen. It also remains when there is no window to read the
    // combo from, and the description then counts as incomplete.
    UINT direction = 1257;
    if (GetSafeHwnd()) {
        char approach = 0;
        direction = GetSelectedDirection(kDirection, approach);
        if (direction != 1257)
            m_link.Session().Measuring().SetApproach(approach);
    }
    bool complete = direction != 1257;
    // Labels and codes are indexed by m_plane in the order XY, YZ, ZX, which is why the label ids
    // are not in rising order.
    static constexpr UINT kPlaneLabels[3] = {1042, 1044, 1043};
    static constexpr char kPlaneCodes[3] = {'A', 'B', 'C'};
    static constexpr UINT kAxisLabels[3] = {1261, 1262, 1263};
    // These are the codes kDirections uses for the plus directions of X, Y and Z.
    static constexpr char kAxisCodes[3] = {'6', '9', '8'};
    std::string plane;
    std::string axis;
    if (m_plane >= 0 && m_plane < 3) {
        plane = LoadString(kPlaneLabels[m_plane]);
        m_link.Session().Measuring().SetWorkingPlane(kPlaneCodes[m_plane]);
    } else {
        // An index outside 0 to 2, such as -1 for no button, leaves the session's previous plane
        // in place; the axis below behaves the same way.
        complete = false;
    }
    if (m_axis >= 0 && m_axis < 3) {
        axis = LoadString(kAxisLabels[m_axis]);
        m_link.Session().Measuring().ChooseLineAxis(kAxisCodes[m_axis]);
    } else {
        complete = false;
    }
    m_descriptionOk = complete;
    // The temporary strings live until the end of the whole expression, so their c_str() pointers
    // stay valid during Format.
    m_description = complete ? Format(LoadString(kCompleteDescription).c_str(), LoadString(direction).c_str(),
                                      plane.c_str(), axis.c_str())
                             : LoadString(kIncompleteDescription);
    if (GetSafeHwnd())
        SetDlgItemText(kDescription, m_description);
    return complete;
}

void CAutoLine::OnTeach()
{
    UpdateData(TRUE);
    // The measurement needs the session codes that UpdateDescription sets, so an incomplete
    // description stops here with the old end points still shown.
    if (!UpdateDescription())
        return;
    ResetEndPoints();
    UpdateData(FALSE);
    CPmacArray& path = m_link.Document().GetStore().TaughtPath();
    // The mark is taken before the measurement starts, so that points added by the teach can be
    // told from those already in the path. An empty path gives -1.
    m_pathMark = path.GetSize() > 0 ? static_cast<int>(path.GetSize()) - 1 : -1;
    m_taught = false;
    (void)m_link.Measure().OnMeasureFeature(cmd::kAutoLine);
}

void CAutoLine::OnLineTaught(Vec3 end1, Vec3 end2)
{
    m_end1 = end1;
    m_end2 = end2;
    m_taught = true;
    CPmacArray& path = m_link.Document().GetStore().TaughtPath();
    // Cuts the path back to its length at the time of Teach. With 5 points then, the mark is 4,
    // and a path grown to 8 loses its last three; a mark of -1 empties it. The array holds plain
    // pointers, so each point is deleted before its slot is removed.
    while (path.GetSize() > m_pathMark + 1) {
        delete path.GetAt(path.GetUpperBound());
        path.RemoveAt(path.GetUpperBound());
    }
    const double scale = UnitScale();
    const Vec3 ends[2] = {end1, end2};
    // Machine inches become PCS values first and are scaled to display units afterwards;
    // CreateLine undoes the two steps in the opposite order.
    for (int e = 0; e < 2; ++e) {
        double machine[3];
        double pcs[3];
        ends[e].ToArray(machine);
        MachineToPcs(pcs, machine, Pcs().Current(), true);
        for (int i = 0; i < 3; ++i)
            m_endText[e * 3 + i] = Format("%.*lf", g_globalData.Display().Precision(), pcs[i] * scale);
    }
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

void CAutoLine::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A refused line leaves the dialog open with its values, and nothing is saved.
    if (!CreateLine())
        return;
    SaveSettings();
    EndDialog(IDOK);
}

void CAutoLine::OnCancel()
{
    // The result is ignored, so a bad entry does not keep the dialog open. Direction, plane, axis
    // and hit count are saved even on Cancel, but a newly typed stand-off is not, because
    // m_standOff changes only in CreateLine.
    UpdateData(TRUE);
    SaveSettings();
    CDialogDefault::OnCancel();
}

bool CAutoLine::CreateLine()
{
    if (GetSafeHwnd() && !CheckNumberTexts(this, {kEnd1X, kEnd1Y, kEnd1Z, kEnd2X, kEnd2Y, kEnd2Z, kStandOff}))
        return false;
    if (m_hits < 2) {
        AfxMessageBox(kTooFewHits, MB_ICONEXCLAMATION);
        return false;
    }
    const double scale = UnitScale();
    const double standOff = ParseNumber(m_standOffText) / scale;
    // Written as a negated comparison so that a NaN is refused as well. The 1e-12 lets a value
    // through that the unit conversion rounded to just under the limit.
    if (!(standOff >= kMinimumAutoLineStandOff - 1e-12)) {
        if (CWnd* edit = GetDlgItem(kStandOff))
            edit->SetFocus();
        AfxMessageBox(kStandOffTooSmall, MB_ICONEXCLAMATION);
        return false;
    }
    m_standOff = standOff;
    // Besides checking the choices, this call refreshes the session codes that the approach, the
    // hits and the feature fields below are taken from.
    if (!UpdateDescription()) {
        AfxMessageBox(kIncompleteDescription, MB_ICONEXCLAMATION);
        return false;
    }
    Vec3 ends[2];
    for (int e = 0; e < 2; ++e) {
        double pcs[3];
        double machine[3];
        for (int i = 0; i < 3; ++i)
            pcs[i] = ParseNumber(m_endText[e * 3 + i]) / scale;
        // The path is built in machine coordinates, so the typed PCS values are divided by the
        // scale and transformed first.
        PcsToMachine(machine, pcs, Pcs().Current(), true);
        ends[e] = Vec3::FromArray(machine);
    }
    m_end1 = ends[0];
    m_end2 = ends[1];

    AutoLineInput input;
    input.start = m_end1;
    input.end = m_end2;
    input.hits = m_hits;
    double approach[3];
    StylusDb::GetApproachVector(approach, m_link.Session().Measuring().Approach());
    input.approach = Vec3::FromArray(approach);
    input.tipRadius = g_stylusDb.GetCurrentTipRadius();
    input.standOff = m_standOff;
    const AutoLinePath path = BuildAutoLinePath(input);
    // Hit count and stand-off were checked above, so the refusals that first show up here are a
    // probing direction along the line, such as "+ X" on a line along machine X, and coinciding
    // end points. The session's hits and the taught path are still untouched at this point.
    switch (path.refusal) {
    case AutoLineRefusal::None: break;
    case AutoLineRefusal::TooFewHits: AfxMessageBox(kTooFewHits, MB_ICONEXCLAMATION); return false;
    case AutoLineRefusal::StandOffTooSmall: AfxMessageBox(kStandOffTooSmall, MB_ICONEXCLAMATION); return false;
    case AutoLineRefusal::Incomplete: AfxMessageBox(kIncompleteDescription, MB_ICONEXCLAMATION); return false;
    case AutoLineRefusal::NoLength:
        AfxMessageBox("The two end points of the line coincide.\nPlease enter two different end points.",
                      MB_ICONEXCLAMATION);
        return false;
    }

    // The nominal hits stand for the line until a run measures it.
    m_link.ClearHits();
    // Three hits append nine points to the path, a stand-off, a measured and a stand-off point for
    // each, but add only three hits to the session.
    AppendPathPoints(m_link.Document().GetStore().TaughtPath(), path.points, 0.0, true);
    const int tip = g_stylusDb.GetCurrentTipNumber();
    for (const Vec3& p : MeasuredPositions(path.points)) {
        double hit[3];
        p.ToArray(hit);
        m_link.AddHit(static_cast<std::int16_t>(tip), m_link.Session().Measuring().Approach(), hit, false);
    }

    // The intercept is worked out from the ends in the PCS, while the feature's first and second
    // points below stay in machine coordinates.
    double pcsEnds[2][3];
    for (int e = 0; e < 2; ++e) {
        double machine[3];
        ends[e].ToArray(machine);
        MachineToPcs(pcsEnds[e], machine, Pcs().Current(), true);
    }
    double pierce[3] = {0.0, 0.0, 0.0};
    double parallel[3] = {0.0, 0.0, 0.0};
    double report[3] = {0.0, 0.0, 0.0};
    LineAxisIntercept(pcsEnds[0], pcsEnds[1], pierce, m_link.Session().Measuring().Plane(), parallel, report);

    double first[3];
    double second[3];
    m_end1.ToArray(first);
    m_end2.ToArray(second);
    g_globalData.Format().SetFromHits(true);
    LineFields fields;
    fields.kind = Kind::Line;
    fields.first = first;
    fields.second = second;
    fields.location = pierce;
    fields.pcs = Pcs().Current();
    fields.creationCode = 'M';
    fields.format = g_formatFlags;
    // The feature takes its hits from the session, so the nominal hits must have been added before
    // it is created.
    fields.hits = &m_link.Session();
    fields.planeCode = m_link.Session().Measuring().Plane();
    fields.directionCode = m_link.Session().Measuring().LineAxis();
    fields.approach = m_link.Session().Measuring().Approach();
    ent_tp* record = m_link.Document().GetStore().CreateLineOrPlaneFeature(fields);
    if (record)
        record->m_hitCount = static_cast<std::int16_t>(m_hits);
    StoreGeneratedFeature(m_link, record);
    return true;
}

void CAutoLine::SaveSettings()
{
    (void)WriteProfileInt(kSystem, "AutoLine pdir", m_direction);
    (void)WriteProfileInt(kSystem, "AutoLine Plane", m_plane);
    (void)WriteProfileInt(kSystem, "AutoLine Axis", m_axis);
    (void)WriteProfileInt(kSystem, "AutoLine Nits", m_hits);
    (void)WriteProfileDouble(kSystem, "AutoLine Scan StandOff", m_standOff, 8);
}
