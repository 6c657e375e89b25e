/*
 * Runs a modal dialog in which the operator types a nominal feature, then hands the entry to the
 * free function BuildNominalFeatures. Control texts live in m_texts, indexed by control id, and
 * move to and from the window through DoDataExchange. The radio and check box handlers keep one
 * order: read the window, change members, call UpdateControls, write the window back.
 * UpdateControls renews the labels and shows the rows that the kind and the 2D or 3D choice need.
 * OK and Add check that the visible edits hold numbers before they build.
 */
#include "geometry/nominal/create_geometry.h"

#include "geometry/construct/construction_host.h"
#include "model/global_data.h"
#include "model/services/main_window_service.h"
#include "model/services/measured_command.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "geometry/nominal/geometry_array_builder.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/globals.h"
#include "model/pcs_transform.h"
#include "model/settings_globals.h"
#include "model/text_format.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The ids must stay consecutive and in the order of kKinds, because OnKindChoice subtracts
// kKindFirst to index that table. Radio 2205 gives index 4, which is Kind::Sphere.
constexpr UINT kKindFirst = 2201;
constexpr UINT kKindLast = 2207;
constexpr UINT kRelative = 5021;
constexpr UINT kAbsolute = 5022;
constexpr UINT k2D = 5023;
constexpr UINT k3D = 5024;
constexpr UINT kPlaneFirst = 5025;
constexpr UINT kPlaneLast = 5027;
constexpr UINT kAttributes = 5079;
constexpr UINT kMcs = 2212;
constexpr UINT kReference = 2208;
constexpr UINT kAllowInPcs = 2210;
constexpr UINT kSuppress = 2209;
constexpr UINT kArray = 231;
constexpr UINT kAdd = 2001;
// Prompt, row titles and reference text fill 2063 to 2068, right after the row labels and edits,
// so Text(id) can index 30 strings by id - 2039. An id outside 2039 to 2068 would miss the array.
constexpr UINT kPrompt = 2063;
constexpr UINT kReferenceText = 2068;
constexpr UINT kCountLabel = 2069;
constexpr UINT kCount = 2070;
// Row r (0..3): labels and edits of X, Y, Z, and the row title.
constexpr UINT kRowLabel[4][3] = {{2039, 2041, 2043}, {2045, 2047, 2049}, {2051, 2053, 2055}, {2057, 2059, 2061}};
constexpr UINT kRowEdit[4][3] = {{2040, 2042, 2044}, {2046, 2048, 2050}, {2052, 2054, 2056}, {2058, 2060, 2062}};
constexpr UINT kRowTitle[4] = {2064, 2065, 2066, 2067};
constexpr std::int16_t kKinds[7] = {Kind::Point,  Kind::Line, Kind::Circle, Kind::Plane,
                                     Kind::Sphere, Kind::Cone, Kind::Cylinder};

// Each row gets the full set of three label and edit pairs; ShowRow later hides what a kind does
// not use. A radius takes the first pair alone.
dlg::Item EntryRow(int r)
{
    using namespace dlg;
    const auto i = static_cast<std::size_t>(r);
    return Row{Static(kRowTitle[i]).Width(90), Static(kRowLabel[i][0]).Width(16), Edit(kRowEdit[i][0]).Width(90),
               Static(kRowLabel[i][1]).Width(16), Edit(kRowEdit[i][1]).Width(90), Static(kRowLabel[i][2]).Width(16),
               Edit(kRowEdit[i][2]).Width(90)};
}

// Each Group() mark starts a radio group, and DDX_Radio stores the position inside it: relative 0,
// absolute 1; 2D 0, 3D 1. Moving a button or dropping a mark would shift these values.
const CDialogTemplateRegistration kCreateGeometryTemplate(CCreateGeometry::IDD, [] {
    using namespace dlg;
    return CDialogTemplate{CCreateGeometry::IDD, "Create Geometry", Row{
        Column{Group("Feature", Column{Radio(2201, "&Point").Group(), Radio(2202, "&Line"), Radio(2203, "&Circle"),
                                      Radio(2204, "P&lane"), Radio(2205, "&Sphere"), Radio(2206, "C&one").Disabled(),
                                      Radio(2207, "C&ylinder")}),
               Stretch()},
        Column{Group("Data Input", Column{EntryRow(0), EntryRow(1), EntryRow(2), EntryRow(3), Static(kPrompt).Width(420),
                                          Row{Static(kCountLabel, "No. of Data Points:"), Edit(kCount, ES_NUMBER).Width(60)}}),
               Group(kAttributes, "Attributes",
                     Row{Column{Radio(kRelative, "PCS ( Relative )").Group(), Radio(kAbsolute, "PCS ( Absolute )"),
                                Static(kReferenceText).Width(80)},
                         Column{Radio(k2D, "&2D Feature").Group(), Radio(k3D, "&3D Feature")},
                         Column{Radio(kPlaneFirst, "XY Plane").Group(), Radio(kPlaneFirst + 1, "YZ Plane"),
                                Radio(kPlaneLast, "ZX Plane")}}),
               Row{Check(kMcs, "Create Geometry in &MCS"), Check(kReference, "&Reference Geometry"),
                   Check(kAllowInPcs, "Allow in PCS Creation"), Check(kSuppress, "Suppress Printout")},
               Row{Push(kArray, "Array"), Push(kAdd, "&Add"), Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")}},
    }};
});

// Uses the display precision, so precision 3 gives "0.000".
std::string Zero()
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*lf", g_globalData.Display().Precision(), 0.0);
    return text;
}

} // namespace

// OK needs no entry because OnOK overrides a virtual of the base class. The reference and PCS
// check boxes have none either: no other control depends on them, and the next UpdateData(TRUE)
// reads them.
BEGIN_MESSAGE_MAP(CCreateGeometry, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, kKindFirst, kKindLast, OnKindChoice)
    ON_BN_CLICKED(k2D, On2DFeature)
    ON_BN_CLICKED(k3D, On3DFeature)
    ON_CONTROL_RANGE(BN_CLICKED, kPlaneFirst, kPlaneLast, OnPlaneChoice)
    ON_BN_CLICKED(kRelative, OnPcsRelative)
    ON_BN_CLICKED(kAbsolute, OnPcsAbsolute)
    ON_BN_CLICKED(kMcs, OnMcsCheck)
    ON_BN_CLICKED(kArray, OnArray)
    ON_BN_CLICKED(kAdd, OnAdd)
END_MESSAGE_MAP()

CCreateGeometry::CCreateGeometry(IConstructionHost& host, IProgramDocument& document, IMainWindowService& window,
                                 IOperatorDialogs& dialogs, IMeasuredCommand& measured, CWnd* parent)
    : CDialog(IDD, parent), m_host(host), m_document(document), m_window(window), m_dialogs(dialogs),
      m_measured(measured)
{
}

// Changes members only, so it can be called before DoModal; in an open dialog UpdateControls and
// UpdateData(FALSE) must follow. A kind missing from kKinds leaves the radio choice as it was.
void CCreateGeometry::SetKind(std::int16_t kind)
{
    m_kind = kind;
    for (int i = 0; i < 7; ++i)
        if (kKinds[i] == kind)
            m_kindChoice = i;
    // The other kinds are entered in 3D whatever the 2D radio says, so threeD is worked out from
    // this flag and m_threeD together.
    m_twoDCapable = kind == Kind::Point || kind == Kind::Line || kind == Kind::Circle;
}

// Writes m_texts and m_dataPoints but touches no control; the result shows at the next
// UpdateData(FALSE). The texts of the edits are left alone, so typed values survive a change of
// kind or plane.
void CCreateGeometry::SetKindLabels()
{
    // Each kind fills only the labels it needs, so those of the previous kind must go first.
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t i = 0; i < 3; ++i)
            Text(kRowLabel[r][i]).clear();
        Text(kRowTitle[r]).clear();
    }
    Text(kPrompt).clear();
    const bool threeD = m_threeD != 0 || !m_twoDCapable;
    const char* planeLabels[3][2] = {{"X", "Y"}, {"Y", "Z"}, {"Z", "X"}};
    // A radius row gets R alone, a 3D row X, Y and Z, a 2D row the two axes of the chosen plane.
    // With ZX chosen m_planeChoice is 2, so the first edit stands for Z and the second for X.
    const auto label = [&](int row, bool coordinates) {
        const auto r = static_cast<std::size_t>(row);
        if (!coordinates) {
            Text(kRowLabel[r][0]) = "R";
            return;
        }
        if (threeD) {
            Text(kRowLabel[r][0]) = "X", Text(kRowLabel[r][1]) = "Y", Text(kRowLabel[r][2]) = "Z";
        } else {
            Text(kRowLabel[r][0]) = planeLabels[m_planeChoice][0];
            Text(kRowLabel[r][1]) = planeLabels[m_planeChoice][1];
        }
    };
    unsigned prompt3D = 0;
    unsigned prompt2D = 0;
    switch (m_kind) {
    case Kind::Point:
        m_dataPoints = 1;
        label(0, true);
        prompt3D = 1383, prompt2D = 1382;
        break;
    case Kind::Line:
        m_dataPoints = GetProfileInt("SYSTEM SETTINGS", "Min. Pts Line", 2);
        label(0, true), label(1, true);
        Text(kRowTitle[0]) = "End Pt. 1", Text(kRowTitle[1]) = "End Pt. 2";
        prompt3D = 1381, prompt2D = 1380;
        break;
    case Kind::Circle:
        m_dataPoints = GetProfileInt("SYSTEM SETTINGS", "Min. Pts Circle", 4);
        label(0, true), label(1, false);
        Text(kRowTitle[0]) = "Center Pt.", Text(kRowTitle[1]) = "Radius";
        prompt3D = 1378, prompt2D = 1377;
        break;
    case Kind::Plane:
        m_dataPoints = GetProfileInt("SYSTEM SETTINGS", "Min. Pts Plane", 4);
        for (int r = 0; r < 4; ++r)
            label(r, true);
        Text(kRowTitle[0]) = "End Pt. 1", Text(kRowTitle[1]) = "End Pt. 2", Text(kRowTitle[2]) = "End Pt. 3";
        Text(kRowTitle[3]) = "End Pt (Opt.)";
        prompt3D = prompt2D = 1373;
        break;
    case Kind::Cylinder:
        m_dataPoints = GetProfileInt("SYSTEM SETTINGS", "Min. Pts Cylinder", 6);
        label(0, true), label(1, true), label(2, false);
        Text(kRowTitle[0]) = "End Pt. 1", Text(kRowTitle[1]) = "End Pt. 2", Text(kRowTitle[2]) = "Radius";
        prompt3D = prompt2D = 1375;
        break;
    default:
        m_dataPoints = GetProfileInt("SYSTEM SETTINGS", "Min. Pts Sphere", 5);
        label(0, true), label(1, false);
        Text(kRowTitle[0]) = "Center Pt.", Text(kRowTitle[1]) = "Radius";
        prompt3D = prompt2D = 1379;
        break;
    }
    Text(kPrompt) = LoadString(threeD ? prompt3D : prompt2D);
    if (m_absolute != 0)
        Text(kReferenceText).clear();
}

// Does nothing before the window exists. Enabling goes along with showing, so a row shown again
// also leaves the greyed state that a relative line gives its first end point.
void CCreateGeometry::ShowControl(UINT id, bool on)
{
    if (CWnd* control = GetSafeHwnd() ? GetDlgItem(id) : nullptr) {
        control->EnableWindow(on);
        control->ShowWindow(on ? SW_SHOW : SW_HIDE);
    }
}

void CCreateGeometry::ShowRow(int row, bool x, bool y, bool z, bool title)
{
    const auto r = static_cast<std::size_t>(row);
    const bool on[3] = {x, y, z};
    for (std::size_t i = 0; i < 3; ++i) {
        ShowControl(kRowLabel[r][i], on[i]);
        ShowControl(kRowEdit[r][i], on[i]);
    }
    ShowControl(kRowTitle[r], title);
}

// Sets up the whole layout from the members, so nothing of the previous layout has to be undone
// first. The caller must still send the changed texts to the window with UpdateData(FALSE).
void CCreateGeometry::UpdateControls()
{
    SetKindLabels();
    const bool threeD = m_threeD != 0 || !m_twoDCapable;
    switch (m_kind) {
    case Kind::Point:
        ShowRow(0, true, true, threeD, false);
        for (int r = 1; r < 4; ++r)
            ShowRow(r, false, false, false, false);
        break;
    case Kind::Line:
        ShowRow(0, true, true, threeD, true);
        ShowRow(1, true, true, threeD, true);
        ShowRow(2, false, false, false, false);
        ShowRow(3, false, false, false, false);
        // Must come after ShowRow, which would enable these edits again. Going back to absolute
        // mode unlocks them but leaves the zeros as their text.
        if (m_absolute == 0) {
            // The first end point is the reference feature itself.
            for (std::size_t i = 0; i < 3; ++i) {
                Text(kRowEdit[0][i]) = Zero();
                if (CWnd* edit = GetSafeHwnd() ? GetDlgItem(kRowEdit[0][i]) : nullptr)
                    edit->EnableWindow(FALSE);
            }
        }
        break;
    case Kind::Circle:
    case Kind::Sphere:
        ShowRow(0, true, true, m_kind == Kind::Sphere || threeD, m_kind != Kind::Point);
        ShowRow(1, true, false, false, true);
        ShowRow(2, false, false, false, false);
        ShowRow(3, false, false, false, false);
        break;
    case Kind::Plane:
        for (int r = 0; r < 4; ++r)
            ShowRow(r, true, true, true, true);
        break;
    default:
        ShowRow(0, true, true, true, true);
        ShowRow(1, true, true, true, true);
        ShowRow(2, true, false, false, true);
        ShowRow(3, false, false, false, false);
        break;
    }
    // Entry in machine coordinates hides the PCS, 2D or 3D and plane radios, while their members
    // keep their values for when the box is cleared.
    const bool mcs = m_mcs != 0;
    ShowControl(kAttributes, !mcs);
    ShowControl(kRelative, !mcs);
    ShowControl(kAbsolute, !mcs);
    ShowControl(k2D, !mcs && m_twoDCapable);
    ShowControl(k3D, !mcs && m_twoDCapable);
    for (UINT id = kPlaneFirst; id <= kPlaneLast; ++id)
        ShowControl(id, !mcs && m_twoDCapable && m_threeD == 0);
}

// Both refusals return before anything is written, so an earlier origin and reference text stay as
// they were.
bool CCreateGeometry::SetRelativeReference()
{
    const ent_tp* last = m_document.GetStore().GetNthFeature(-1, true);
    if (!last) {
        m_dialogs.ShowMessage(1242);
        return false;
    }
    if (last->m_kind == Kind::Plane) {
        m_dialogs.ShowMessage(1401);
        return false;
    }
    double machine[3];
    double pcs[3];
    // A line is referred to by its end point, which is already in machine coordinates and needs
    // one conversion. Both conversion functions take the output as first argument.
    if (last->m_kind == Kind::Line) {
        MachineToPcs(pcs, last->m_geometry.line.end, Pcs().Current(), true);
    } else {
        // The location is given in the feature's own PCS, where number 0 means the current one. It
        // has to pass through machine coordinates: from PCS 2 to machine, then to PCS 3 if that is
        // current.
        const short own = last->m_pcsNumber != 0 ? static_cast<short>(last->m_pcsNumber) : Pcs().Current();
        PcsToMachine(machine, last->m_location, own, true);
        MachineToPcs(pcs, machine, Pcs().Current(), true);
    }
    m_referenceOrigin = Vec3::FromArray(pcs);
    Text(kReferenceText) = FormatValueTrimmed(last->m_featureNumber, 0);
    return true;
}

// Without a window it builds from the members as they stand. It does not check the texts itself;
// OnOK and OnAdd call RowTextsAreNumbers beforehand.
bool CCreateGeometry::BuildNominalFeatures()
{
    if (GetSafeHwnd())
        UpdateData(TRUE);
    NominalEntry e;
    e.kind = m_kind;
    e.threeD = m_threeD != 0 || !m_twoDCapable;
    e.plane = m_planeChoice;
    e.absolute = m_absolute != 0;
    e.mcs = m_mcs != 0;
    e.referenceGeometry = m_referenceGeometry != 0;
    e.allowInPcs = m_allowInPcs != 0;
    // atof stops at the first character that does not fit, so "2x" would give 2 and "abc" 0; hence
    // the check before the build. Hidden edits are read as well.
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            e.rows[r][c] = std::atof(Text(kRowEdit[r][c]).c_str());
    // A blank and a typed 0 both read as 0, so the optional fourth point needs a flag of its own.
    e.row4Given = !Text(kRowEdit[3][0]).empty();
    e.referenceOrigin = e.absolute ? Vec3{} : m_referenceOrigin;
    e.arraySet = m_arraySet;
    e.array = m_array;
    // Without the :: the name would mean this member function.
    return ::BuildNominalFeatures(e, m_host, m_document, m_window, m_dialogs, m_measured);
}

// The layout can be applied only once the controls exist, and UpdateControls rewrites texts, so
// the transfer to the window comes last.
BOOL CCreateGeometry::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateControls();
    UpdateData(FALSE);
    return TRUE;
}

void CCreateGeometry::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, kKindFirst, m_kindChoice);
    DDX_Radio(pDX, k2D, m_threeD);
    DDX_Radio(pDX, kPlaneFirst, m_planeChoice);
    DDX_Radio(pDX, kRelative, m_absolute);
    DDX_Check(pDX, kMcs, m_mcs);
    DDX_Check(pDX, kReference, m_referenceGeometry);
    DDX_Check(pDX, kAllowInPcs, m_allowInPcs);
    DDX_Text(pDX, kCount, m_dataPoints);
    // Has to follow the exchange of kCount directly, because the range check applies to the
    // control exchanged last.
    DDV_MinMaxInt(pDX, m_dataPoints, 1, 32767);
    // Labels, titles and prompt go through the same exchange as the edits; this is how the strings
    // of SetKindLabels reach the screen.
    for (UINT id = 2039; id <= 2068; ++id)
        DDX_Text(pDX, static_cast<int>(id), Text(id));
}

void CCreateGeometry::Refocus()
{
    if (CWnd* edit = GetSafeHwnd() ? GetDlgItem(kRowEdit[0][0]) : nullptr)
        edit->SetFocus();
}

bool CCreateGeometry::RowTextsAreNumbers()
{
    if (!GetSafeHwnd())
        return true;
    // Only the rows the kind shows: a hidden edit keeps what another kind had typed.
    std::vector<int> shown;
    for (const auto& row : kRowEdit)
        for (const UINT id : row)
            if (const CWnd* edit = GetDlgItem(static_cast<int>(id)); edit && edit->IsWindowVisible())
                shown.push_back(static_cast<int>(id));
    return CheckNumberTexts(this, shown);
}

// The dialog closes only after a successful build. A text that is no number and data the build
// turns down both keep it open, the latter with message 1387.
void CCreateGeometry::OnOK()
{
    if (!RowTextsAreNumbers())
        return;
    if (BuildNominalFeatures()) {
        EndDialog(IDOK);
        return;
    }
    m_dialogs.ShowMessage(1387);
}

// A text that is no number returns before Refocus, which would pull the focus away from that edit
// to the first one.
void CCreateGeometry::OnAdd()
{
    if (!RowTextsAreNumbers())
        return;
    if (!BuildNominalFeatures())
        m_dialogs.ShowMessage(1387);
    Refocus();
}

// The array stays in the members and goes with each later build, Add after Add. Cancelling the
// builder keeps the previous array.
void CCreateGeometry::OnArray()
{
    CGeometryArrayBuilder builder(this);
    builder.m_kind = m_kind;
    if (builder.DoModal() != IDCANCEL) {
        builder.GetArrayParameters(m_array);
        m_arraySet = true;
    }
    Refocus();
}

// The first UpdateData brings typed coordinates into m_texts; without it the last one would
// overwrite them with older text.
void CCreateGeometry::OnKindChoice(UINT id)
{
    UpdateData(TRUE);
    SetKind(kKinds[id - kKindFirst]);
    UpdateControls();
    Refocus();
    UpdateData(FALSE);
}

void CCreateGeometry::On2DFeature()
{
    UpdateData(TRUE);
    if (m_mcs == 0)
        m_threeD = 0;
    UpdateControls();
    Refocus();
    UpdateData(FALSE);
}

void CCreateGeometry::On3DFeature()
{
    UpdateData(TRUE);
    m_threeD = 1;
    UpdateControls();
    Refocus();
    UpdateData(FALSE);
}

// The id is not needed, as UpdateData(TRUE) already stores the new choice in m_planeChoice.
void CCreateGeometry::OnPlaneChoice(UINT /*id*/)
{
    UpdateData(TRUE);
    UpdateControls();
    Refocus();
    UpdateData(FALSE);
}

// If there is no usable reference, m_absolute goes back to 1 and the closing UpdateData(FALSE)
// moves the radio back too, so a refused click does not leave relative mode without an origin.
void CCreateGeometry::OnPcsRelative()
{
    UpdateData(TRUE);
    m_absolute = SetRelativeReference() ? 0 : 1;
    UpdateControls();
    Refocus();
    UpdateData(FALSE);
}

void CCreateGeometry::OnPcsAbsolute()
{
    UpdateData(TRUE);
    m_absolute = 1;
    Text(kReferenceText).clear();
    m_referenceOrigin = Vec3{};
    UpdateControls();
    Refocus();
    UpdateData(FALSE);
}

void CCreateGeometry::OnMcsCheck()
{
    UpdateData(TRUE);
    UpdateControls();
    Refocus();
    UpdateData(FALSE);
}
