/*
 * Edits the motion path of one feature at a time in a modeless dialog. SetFeature loads the path
 * into the working array m_path before Create opens the window; the button handlers change that
 * array, and CommitPath assigns it back on OK or when moving to another feature. m_selected ties
 * the list row, the edit fields and the button states together, with a negative value meaning no
 * row. Run, step and re-teach first open a target window, whose arrival notice is posted back as a
 * message that continues the work. TeachPoint takes positions in machine coordinates and can
 * append them to the path.
 */
#include "editing/edit_point_dialog.h"

#include "machine/motion_service.h"
#include "machine/paths/motion_attrib_dialog.h"
#include "machine/probing/probing_globals.h"
#include "machine/run/dcc_target.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/pmac_attrib.h"
#include "model/pmac_pt.h"
#include "model/services/operator_dialogs.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/wcs_tp.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_map.h"

#include <cstdlib>

namespace {

constexpr unsigned kDriveToStart = 59200;
constexpr unsigned kTeachToExit = 59201;
constexpr unsigned kMoveToEntry = 59202;
constexpr unsigned kNewStandOffHint = 914;
constexpr unsigned kEnterNewValue = 624;
constexpr double kTargetTolerance = 0.25;

// The ids inside each radio group must stay consecutive, because handlers and checks work on id
// ranges. The point type buttons must also keep the order of the type values, since a type is
// computed as the checked id minus kInterim.
const CDialogTemplateRegistration kEditPointDialogTemplate(CEditPointDialog::IDD, [] {
    using namespace dlg;
    using D = CEditPointDialog;
    return CDialogTemplate(D::IDD, "Edit Motion Points", Column{
        Row{Label("Feature Number:"), Static(D::kNumber).Width(40), Static(D::kDescription).Width(220), Stretch(),
            Push(D::kPrev, "<< Prev"), Push(D::kNext, "Next >>")},
        ListView(D::kList, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL).Size(560, 200),
        Row{Label("Point Number:"), Static(D::kRow).Width(40), Label("PCS"), Static(D::kPcs).Width(40),
            Static(D::kWobble).Width(90)},
        Row{Column{
                Row{Label("&X").Width(20), Edit(D::kX).Width(100), Static(D::kVector[0]).Width(80)},
                Row{Label("&Y").Width(20), Edit(D::kY).Width(100), Static(D::kVector[1]).Width(80)},
                Row{Label("&Z").Width(20), Edit(D::kZ).Width(100), Static(D::kVector[2]).Width(80)},
                Row{Label("Angle").Width(40), Edit(D::kAngle).Width(80)},
                Row{Label("Probe Number:"), Edit(D::kProbe).Width(50)},
            },
            Group("&Point Type", Column{Radio(D::kInterim, "&Interim").Group(), Radio(D::kMeasured, "&Measured"),
                                       Radio(D::kStandOff, "&Stand Off")}),
            Group("R&eference", Column{Radio(D::kAbsolute, "&Absolute").Group(), Radio(D::kRelative, "&Relative")}),
            Group("&UOM", Column{Radio(D::kInch, "in").Group(), Radio(D::kMetric, "mm")})},
        Row{Push(D::kUpdate, "&Update"), Push(D::kAppend, "Appe&nd"), Push(D::kInsert, "Insert"),
            Push(D::kDelete, "Delete"), Push(D::kReCalc, "ReCalc SO"), Push(D::kAttribute, "Attribute")},
        Row{Push(D::kReTeach, "&Re-Teach"), Push(D::kSingleStep, "&Single Step"), Push(D::kRunFeature, "&Run Feature"),
            Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

struct Column {
    const char* header;
    int format;
    int width;
};
// The order must match the texts from MotionRowTexts, because FillRow writes text number c into
// column c.
constexpr Column kColumns[] = {{"Num", LVCFMT_LEFT, 35},     {"Type", LVCFMT_LEFT, 40},
                               {"X", LVCFMT_RIGHT, 75},      {"Y", LVCFMT_RIGHT, 75},
                               {"Z", LVCFMT_RIGHT, 75},      {"Angle ", LVCFMT_RIGHT, 75},
                               {"Reference", LVCFMT_CENTER, 70}, {"UOM", LVCFMT_CENTER, 50},
                               {"Probe", LVCFMT_CENTER, 50}};

// Yields null for a missing list or position, so callers test one pointer. The cast is unchecked
// and relies on the list holding ent_tp objects.
ent_tp* FeatureAt(CObList* list, POSITION position)
{
    return list && position ? static_cast<ent_tp*>(list->GetAt(position)) : nullptr;
}

} // namespace

// The four ON_MESSAGE entries are not control events: OpenTarget posts them when the target window
// notifies. The ON_CONTROL_RANGE entries need the ids of each radio group to be contiguous.
IMPLEMENT_DYNAMIC(CEditPointDialog, CDialogDefault)

BEGIN_MESSAGE_MAP(CEditPointDialog, CDialogDefault)
    ON_NOTIFY(NM_CLICK, CEditPointDialog::kList, OnClickList)
    ON_EN_CHANGE(CEditPointDialog::kX, OnFieldChanged)
    ON_EN_CHANGE(CEditPointDialog::kY, OnFieldChanged)
    ON_EN_CHANGE(CEditPointDialog::kZ, OnFieldChanged)
    ON_EN_CHANGE(CEditPointDialog::kAngle, OnFieldChanged)
    ON_EN_CHANGE(CEditPointDialog::kProbe, OnFieldChanged)
    ON_CONTROL_RANGE(BN_CLICKED, CEditPointDialog::kInterim, CEditPointDialog::kStandOff, OnRadio)
    ON_CONTROL_RANGE(BN_CLICKED, CEditPointDialog::kAbsolute, CEditPointDialog::kRelative, OnRadio)
    ON_CONTROL_RANGE(BN_CLICKED, CEditPointDialog::kInch, CEditPointDialog::kMetric, OnRadio)
    ON_BN_CLICKED(CEditPointDialog::kUpdate, OnUpdatePoint)
    ON_BN_CLICKED(CEditPointDialog::kAppend, OnAppend)
    ON_BN_CLICKED(CEditPointDialog::kInsert, OnInsert)
    ON_BN_CLICKED(CEditPointDialog::kDelete, OnDelete)
    ON_BN_CLICKED(CEditPointDialog::kReCalc, OnReCalcStandOffs)
    ON_BN_CLICKED(CEditPointDialog::kAttribute, OnAttribute)
    ON_BN_CLICKED(CEditPointDialog::kPrev, OnPrev)
    ON_BN_CLICKED(CEditPointDialog::kNext, OnNext)
    ON_BN_CLICKED(CEditPointDialog::kReTeach, OnReTeach)
    ON_BN_CLICKED(CEditPointDialog::kSingleStep, OnSingleStep)
    ON_BN_CLICKED(CEditPointDialog::kRunFeature, OnRunFeature)
    ON_MESSAGE(CEditPointDialog::kRunTargetReached, OnRunFeatureTargetReached)
    ON_MESSAGE(CEditPointDialog::kEntryReached, OnReTeachEntryReached)
    ON_MESSAGE(CEditPointDialog::kExitReached, OnReTeachExitReached)
    ON_MESSAGE(CEditPointDialog::kStepTargetReached, OnSingleStepTargetReached)
END_MESSAGE_MAP()

CEditPointDialog::CEditPointDialog(IMotionService& motion, IOperatorDialogs& dialogs)
    : CDialogDefault(IDD, nullptr), m_motion(motion), m_dialogs(dialogs)
{
}

CEditPointDialog::~CEditPointDialog()
{
    // The target window was created with this dialog as parent and its callback captures this, so
    // it goes first.
    CloseTarget();
    if (GetSafeHwnd())
        DestroyWindow();
    m_path.DeleteAll();
}

const ent_tp* CEditPointDialog::GetFeature() const
{
    return FeatureAt(m_list, m_feature);
}

// Must run before Create, because OnInitDialog closes the window again when there is no feature.
void CEditPointDialog::SetFeature(CObList* list, POSITION position)
{
    m_list = list;
    m_feature = position;
    // Emptied first so that a feature without a path does not inherit the points of the previous
    // one.
    m_path.DeleteAll();
    if (const ent_tp* f = FeatureAt(list, position); f && f->m_motionPath)
        m_path = *f->m_motionPath;
}

// Writes to the feature m_feature points at now, so it has to run before that position is changed.
// A feature without a path gets a new array, even if the working path is empty. Afterwards m_path
// is empty.
void CEditPointDialog::CommitPath()
{
    if (ent_tp* f = FeatureAt(m_list, m_feature)) {
        if (!f->m_motionPath)
            f->m_motionPath = new CPmacArray;
        *f->m_motionPath = m_path;
    }
    m_path.DeleteAll();
}

bool CEditPointDialog::Create(CWnd* parent)
{
    m_open = false;
    // The handle is tested as well because OnInitDialog destroys the window when no feature is
    // set, and that has to count as a failed Create.
    if (!CDialogDefault::Create(IDD, parent) || !GetSafeHwnd())
        return false;
    m_open = true;
    ShowWindow(SW_SHOW);
    return true;
}

BOOL CEditPointDialog::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    m_selected = -1;
    m_teaching = false;
    // The list must be attached to its control before the style and columns below can be applied
    // to it.
    m_rows.SubclassDlgItem(kList, this);
    m_rows.EnableFullRowSelection(TRUE);
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
        m_rows.InsertColumn(i, kColumns[i].header, kColumns[i].format, kColumns[i].width);
    const ent_tp* f = GetFeature();
    if (!f) {
        DestroyWindow();
        return FALSE;
    }
    CheckRadioButton(kInterim, kStandOff, kInterim);
    CheckRadioButton(kAbsolute, kRelative, kAbsolute);
    CheckRadioButton(kInch, kMetric, kInch);
    m_typeRadio = 0;
    ShowFeature();
    UpdateNavigation();
    UpdateButtons();
    return TRUE;
}

// Also refreshes m_featurePcs, which new points fall back on when no earlier point exists and
// which TeachPoint uses to convert machine positions.
void CEditPointDialog::ShowFeature()
{
    const ent_tp* f = GetFeature();
    if (!f)
        return;
    SetDlgItemText(kNumber, f->FormatFeatureNumber());
    SetDlgItemText(kDescription, f->GetDescription(m_list, false, false, 0, false, false));
    m_featurePcs = f->m_pcsNumber;
    FillList();
}

// Rebuilds the rows, which drops the highlight in the control but leaves m_selected as it was.
// Callers that want a selected row therefore call SelectRow afterwards.
void CEditPointDialog::FillList()
{
    if (!m_rows.GetSafeHwnd())
        return;
    m_rows.DeleteAllItems();
    for (int i = 0; i < m_path.GetSize(); ++i) {
        m_rows.InsertItem(i, "");
        FillRow(i);
    }
}

void CEditPointDialog::FillRow(int row)
{
    if (!m_rows.GetSafeHwnd() || row < 0 || row >= m_rows.GetItemCount())
        return;
    const std::vector<std::string> texts = MotionRowTexts(m_path.GetAt(row), row);
    for (int c = 0; c < static_cast<int>(texts.size()); ++c)
        m_rows.SetItemText(row, c, texts[static_cast<std::size_t>(c)]);
}

// Consumes m_modified: the flag is read for this one pass and cleared at the end. A caller that
// wants Append, Insert or Update enabled has to set it right before the call. Typing in X with no
// row selected enables Append alone; the next call without a new edit disables it again.
void CEditPointDialog::UpdateButtons()
{
    if (!GetSafeHwnd())
        return;
    auto enable = [this](UINT id, bool on) {
        if (CWnd* item = GetDlgItem(static_cast<int>(id)))
            item->EnableWindow(on ? TRUE : FALSE);
    };
    enable(kSingleStep, true);
    enable(kRunFeature, true);
    if (m_selected < 0) {
        SetDlgItemText(kRow, "");
        enable(kUpdate, false);
        enable(kInsert, false);
        enable(kDelete, false);
        enable(kAppend, m_modified);
    } else {
        SetDlgItemText(kRow, Format("%d", m_selected + 1));
        enable(kDelete, true);
        // The fields describe a point, so Update stays off while an attribute row is selected.
        const bool point = dynamic_cast<const CPmacPt*>(m_path.GetAt(m_selected)) != nullptr;
        enable(kUpdate, point && m_modified);
        enable(kAppend, m_modified);
        enable(kInsert, m_modified);
    }
    m_modified = false;
}

// Caches the neighbouring positions that Navigate jumps to, so it has to run again after each
// change of m_feature. Null disables the matching button.
void CEditPointDialog::UpdateNavigation()
{
    m_nextFeature = m_list ? FindPathFeature(*m_list, m_feature, true) : nullptr;
    m_prevFeature = m_list ? FindPathFeature(*m_list, m_feature, false) : nullptr;
    if (CWnd* next = GetDlgItem(kNext))
        next->EnableWindow(m_nextFeature ? TRUE : FALSE);
    if (CWnd* prev = GetDlgItem(kPrev))
        prev->EnableWindow(m_prevFeature ? TRUE : FALSE);
}

void CEditPointDialog::SetField(UINT id, const std::string& text)
{
    // Setting the text of an edit control raises EN_CHANGE at once. The flag lets OnFieldChanged
    // ignore it, so filling fields from code does not count as an edit by the operator.
    m_filling = true;
    SetDlgItemText(id, text);
    m_filling = false;
}

double CEditPointDialog::FieldValue(UINT id) const
{
    return TextToDouble(GetDlgItemText(id));
}

// Guards the conversions in FieldValue: Update, Append and Insert call it before any field is
// read, so a bad text leaves the path unchanged.
bool CEditPointDialog::FieldsAreNumbers()
{
    return CheckNumberTexts(this, {static_cast<int>(kX), static_cast<int>(kY), static_cast<int>(kZ),
                                   static_cast<int>(kAngle), static_cast<int>(kProbe)});
}

// Falls back on m_typeRadio when no button is checked. That is how a general point, for which
// ShowPoint clears the group, keeps its type when the fields are read back.
int CEditPointDialog::TypeRadio() const
{
    const int checked = GetCheckedRadioButton(kInterim, kStandOff);
    return checked ? checked - static_cast<int>(kInterim) : m_typeRadio;
}

bool CEditPointDialog::MetricRadio() const
{
    return GetCheckedRadioButton(kInch, kMetric) == static_cast<int>(kMetric);
}

void CEditPointDialog::ShowPoint(const CPmacPt& point)
{
    // Positions are stored independently of the display unit: showing multiplies by the factor and
    // reading divides by it. If the factor were 25.4 for mm, a stored 2 would show as 50.8 and be
    // read back as 2.
    const double factor = MotionUnitFactor(point.IsMetric());
    const UINT fields[3] = {kX, kY, kZ};
    for (int i = 0; i < 3; ++i) {
        SetField(fields[i], Format("%.*lf", g_globalData.Display().Precision(), point.m_position[i] * factor));
        SetDlgItemText(kVector[i], Format("%.*lf", g_globalData.Display().Precision(), point.m_tipVector[i] * factor));
    }
    SetField(kAngle, Format("%.*lf", g_globalData.Display().Precision(), point.m_rotaryAngle));
    SetDlgItemText(kPcs, Format("%d", point.m_pcs));
    SetDlgItemText(kWobble, point.m_rotary ? "WOBBLE ON " : "WOBBLE OFF");
    SetField(kProbe, Format("%d", point.m_probe));
    const int type = point.GetType();
    // Any type other than interim, measured or general is shown as a stand-off.
    m_typeRadio = type == CPmacPt::typeInterim || type == CPmacPt::typeMeasured || type == CPmacPt::typeGeneral
                      ? type
                      : CPmacPt::typeStandOff;
    // A general point has no button of its own.
    CheckRadioButton(kInterim, kStandOff, m_typeRadio <= 2 ? static_cast<int>(kInterim) + m_typeRadio : 0);
    CheckRadioButton(kAbsolute, kRelative, point.IsAbsolute() ? kAbsolute : kRelative);
    CheckRadioButton(kInch, kMetric, point.IsMetric() ? kMetric : kInch);
}

// Brings the list highlight, m_selected, the buttons and the fields into line. A row past the end
// becomes -1, and a negative row clears the highlight but leaves the field texts alone. Selecting
// an attribute row also keeps the old field texts.
void CEditPointDialog::SelectRow(int row)
{
    if (row >= m_path.GetSize())
        row = -1;
    if (m_rows.GetSafeHwnd()) {
        for (int i = 0; i < m_rows.GetItemCount(); ++i)
            m_rows.SetItemState(i, i == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    // Buttons are refreshed only when the index changes, so selecting the same row again does not
    // discard a pending edit state.
    if (row != m_selected) {
        m_selected = row;
        UpdateButtons();
    }
    if (const auto* point = row >= 0 ? dynamic_cast<const CPmacPt*>(m_path.GetAt(row)) : nullptr) {
        ShowPoint(*point);
        if (auto* x = static_cast<CEdit*>(GetDlgItem(kX))) {
            GotoDlgCtrl(x);
            x->SetSel(0, -1);
        }
    }
}

void CEditPointDialog::OnClickList(NMHDR*, LRESULT* result)
{
    SelectRow(m_rows.GetNextItem(-1, LVNI_SELECTED));
    if (result)
        *result = 0;
}

void CEditPointDialog::OnFieldChanged()
{
    if (m_filling)
        return;
    m_modified = true;
    UpdateButtons();
}

// With a point selected, a radio click changes that point directly, without Update. With no row or
// an attribute row selected, it only marks the fields as modified for a later Append or Insert.
void CEditPointDialog::OnRadio(UINT id)
{
    if (id >= kInterim && id <= kStandOff)
        m_typeRadio = static_cast<int>(id - kInterim);
    auto* point = m_selected >= 0 ? dynamic_cast<CPmacPt*>(m_path.GetAt(m_selected)) : nullptr;
    if (!point) {
        m_modified = true;
        UpdateButtons();
        return;
    }
    point->SetType(TypeRadio());
    point->SetAbsolute(GetCheckedRadioButton(kAbsolute, kRelative) != static_cast<int>(kRelative));
    const bool metric = MetricRadio();
    // A unit change has to convert the typed numbers, so unreadable fields put the unit button
    // back to the point's own unit and end the handler.
    if (metric != point->IsMetric() && !FieldsAreNumbers()) {
        CheckRadioButton(kInch, kMetric, point->IsMetric() ? kMetric : kInch);
        return;
    }
    if (metric != point->IsMetric()) {
        // The fields still show the old unit: read them in it, show them in the new one.
        const double oldFactor = MotionUnitFactor(point->IsMetric());
        // The stored position is the field divided by the old factor, then shown times the new
        // one. With factors of 1 and 25.4, a field of 2 is stored as 2 and redrawn as 50.8.
        const double newFactor = MotionUnitFactor(metric);
        const UINT fields[3] = {kX, kY, kZ};
        for (int i = 0; i < 3; ++i) {
            point->m_position[i] = FieldValue(fields[i]) / oldFactor;
            SetField(fields[i], Format("%.*lf", g_globalData.Display().Precision(), point->m_position[i] * newFactor));
        }
        point->SetMetric(metric);
    }
    // A probe number typed as "1,5" is no probe 1: it waits for Update or OK to be refused.
    if (double probe = 0.0; ParseWholeNumber(GetDlgItemText(kProbe), probe))
        point->m_probe = static_cast<std::int32_t>(probe);
    FillRow(m_selected);
}

// Expects fields already checked by FieldsAreNumbers. It leaves the PCS, the rotary flag and the
// tip vector untouched, so an updated point keeps its own and a new point gets PCS and rotary flag
// from the caller.
void CEditPointDialog::ReadFieldsInto(CPmacPt& point) const
{
    const double factor = MotionUnitFactor(MetricRadio());
    const UINT fields[3] = {kX, kY, kZ};
    for (int i = 0; i < 3; ++i)
        point.m_position[i] = FieldValue(fields[i]) / factor;
    point.m_rotaryAngle = FieldValue(kAngle);
    const int type = TypeRadio();
    point.SetType(type == 1 || type == 2 || type == 3 ? type : CPmacPt::typeInterim);
    point.SetAbsolute(GetCheckedRadioButton(kAbsolute, kRelative) != static_cast<int>(kRelative));
    point.SetMetric(MetricRadio());
    point.m_probe = static_cast<std::int32_t>(FieldValue(kProbe));
}

// The caller owns the new point until it is put into m_path.
CPmacPt* CEditPointDialog::PointFromFields() const
{
    auto* point = new CPmacPt;
    ReadFieldsInto(*point);
    return point;
}

// Searches backwards from index, the row itself included, and skips attributes. With a point in
// row 0 and attributes in rows 1 and 2, index 2 gives row 0. A negative index or an empty path
// gives null.
const CPmacPt* CEditPointDialog::PointNear(int index) const
{
    for (int i = std::min(index, m_path.GetSize() - 1); i >= 0; --i)
        if (const auto* p = dynamic_cast<const CPmacPt*>(m_path.GetAt(i)))
            return p;
    return nullptr;
}

void CEditPointDialog::OnUpdatePoint()
{
    auto* point = m_selected >= 0 ? dynamic_cast<CPmacPt*>(m_path.GetAt(m_selected)) : nullptr;
    if (!point || !FieldsAreNumbers())
        return;
    ReadFieldsInto(*point);
    FillRow(m_selected);
}

void CEditPointDialog::OnAppend()
{
    if (!FieldsAreNumbers())
        return;
    CPmacPt* point = PointFromFields();
    // Attributes carry no PCS or rotary flag: the nearest point before them does.
    const CPmacPt* last = PointNear(m_path.GetSize() - 1);
    point->m_pcs = last ? last->m_pcs : m_featurePcs;
    point->m_rotary = last ? last->m_rotary : 0;
    const int row = m_path.Add(point);
    if (m_rows.GetSafeHwnd()) {
        m_rows.InsertItem(row, "");
        FillRow(row);
    }
    SelectRow(row);
}

void CEditPointDialog::OnInsert()
{
    if (m_selected < 0)
        return;
    if (!FieldsAreNumbers())
        return;
    CPmacPt* point = PointFromFields();
    // Looked up before the insertion, while m_selected still names the row the new point will go
    // in front of. If that row is an attribute, the nearest point above it is used.
    const CPmacPt* near = PointNear(m_selected);
    point->m_pcs = near ? near->m_pcs : m_featurePcs;
    point->m_rotary = near ? near->m_rotary : 0;
    const int row = m_selected;
    m_path.InsertAt(row, point);
    FillList();
    SelectRow(row);
}

void CEditPointDialog::OnDelete()
{
    if (m_selected < 0 || m_selected >= m_path.GetSize())
        return;
    const int row = m_selected;
    // The object is deleted here and its slot is removed next, so the row must not be read between
    // the two steps.
    delete m_path.GetAt(row);
    m_path.RemoveAt(row);
    FillList();
    m_selected = -2; // the selection is made anew even at the same index
    // The following entry moves into the freed index and becomes selected. Deleting row 1 of 3
    // selects row 1 again; deleting row 2 of 3 leaves two entries, so the selection is cleared.
    SelectRow(row < m_path.GetSize() ? row : -1);
}

void CEditPointDialog::OnReCalcStandOffs()
{
    const double current = g_globalData.Motion().StandOff();
    double distance = current;
    if (!m_dialogs.AskValue(0.01, current, 1.0, 3, kNewStandOffHint, kEnterNewValue, distance))
        return;
    // The entered distance is applied to the working path; the global stand-off setting is not
    // written here.
    m_path.RecalcStandOffs(distance);
    FillList();
    UpdateButtons();
}

void CEditPointDialog::OnAttribute()
{
    const int start = m_selected >= 0 ? m_selected : m_path.GetSize() - 1;
    int found = -1;
    for (int i = start; i >= 0; --i)
        if (dynamic_cast<const CPmacAttrib*>(m_path.GetAt(i))) {
            found = i;
            break;
        }
    // An existing attribute is edited only if it is the selected row itself. With an attribute in
    // row 1 and row 3 selected, the search finds row 1, but a new attribute with the global
    // defaults is offered and inserted at row 3.
    const bool editSelected = found >= 0 && found == m_selected;
    CPmacAttrib attribute;
    if (editSelected) {
        attribute = *static_cast<const CPmacAttrib*>(m_path.GetAt(found));
    } else {
        g_globalData.Motion().FillAttributes(attribute);
    }
    // The dialog gets a local object, so leaving it without OK changes nothing in the path.
    CMotionAttribDialog dialog(attribute, this);
    if (dialog.DoModal() != IDOK)
        return;
    if (editSelected) {
        *static_cast<CPmacAttrib*>(m_path.GetAt(found)) = attribute;
        FillRow(found);
        return;
    }
    if (m_selected >= 0) {
        const int row = m_selected;
        m_path.InsertAt(row, new CPmacAttrib(attribute));
        FillList();
        SelectRow(row);
    } else {
        const int row = m_path.Add(new CPmacAttrib(attribute));
        if (m_rows.GetSafeHwnd()) {
            m_rows.InsertItem(row, "");
            FillRow(row);
        }
    }
}

// Commits the current feature before moving on, so a later Cancel drops only the edits made since
// the last move. CommitPath also empties m_path, which leaves a target feature without a path with
// an empty list.
void CEditPointDialog::Navigate(bool forward)
{
    const POSITION target = forward ? m_nextFeature : m_prevFeature;
    if (!target)
        return;
    CommitPath();
    m_feature = target;
    if (const ent_tp* f = GetFeature(); f && f->m_motionPath)
        m_path = *f->m_motionPath;
    m_selected = -1;
    ShowFeature();
    UpdateNavigation();
    m_modified = true; // Append stays available on the new feature
    UpdateButtons();
}

void CEditPointDialog::OnPrev()
{
    Navigate(false);
}

void CEditPointDialog::OnNext()
{
    Navigate(true);
}

// Replaces any target window already open, so at most one exists. If the window cannot be created,
// m_target stays null and OnPosition and CloseTarget do nothing.
void CEditPointDialog::OpenTarget(double tolerance, UINT notify, const MachineTarget& target, unsigned promptId)
{
    CloseTarget();
    m_target = std::make_unique<CDccTarget>(this);
    m_target->SetTolerance(tolerance);
    m_target->SetNotify([this, notify] {
        // Posted rather than called directly: the handlers call CloseTarget, which would destroy
        // the target while its own callback is still running. It also lets the method that opened
        // the target finish first.
        if (GetSafeHwnd())
            PostMessage(notify);
    });
    if (!m_target->Create(this)) {
        m_target.reset();
        return;
    }
    m_target->SetTarget(target.x, target.y, target.z, target.angle, promptId,
                        g_optionFlags.IsBitSet(optionbit::kRotaryTable));
    m_target->ShowWindow(SW_SHOW);
    // A machine standing still sends no position: show the distance from where it stands.
    m_target->UpdatePosition(g_machinePosition[0], g_machinePosition[1], g_machinePosition[2], g_reportedRotaryAngle);
}

void CEditPointDialog::CloseTarget()
{
    if (!m_target)
        return;
    if (m_target->GetSafeHwnd())
        m_target->DestroyWindow();
    m_target.reset();
}

void CEditPointDialog::OnPosition(double x, double y, double z, double angle)
{
    if (m_target && m_target->GetSafeHwnd())
        m_target->UpdatePosition(x, y, z, angle);
}

void CEditPointDialog::OnRunFeature()
{
    if (m_path.IsEmpty())
        return;
    // Without a selection the run starts at the first row.
    if (m_selected < 0)
        SelectRow(0);
    MachineTarget target;
    if (dynamic_cast<const CPmacPt*>(m_path.GetAt(m_selected)) && PathPointTarget(m_path, m_selected, target))
        OpenTarget(kTargetTolerance, kRunTargetReached, target, kDriveToStart);
}

LRESULT CEditPointDialog::OnRunFeatureTargetReached(WPARAM, LPARAM)
{
    CloseTarget();
    // Selection may have been cleared while the target was open, so a negative index counts as row
    // 0, here and for the run below.
    for (int i = std::max(m_selected, 0); i < m_path.GetSize(); ++i)
        if (const auto* point = dynamic_cast<const CPmacPt*>(m_path.GetAt(i)))
            ShowPoint(*point);
    RunPathFrom(m_path, std::max(m_selected, 0), m_motion, m_motion.CanDrive());
    return 1;
}

void CEditPointDialog::OnSingleStep()
{
    if (m_path.IsEmpty())
        return;
    if (m_selected < 0)
        SelectRow(0);
    MachineTarget target;
    if (!dynamic_cast<const CPmacPt*>(m_path.GetAt(m_selected)) || !PathPointTarget(m_path, m_selected, target))
        return;
    OpenTarget(kTargetTolerance, kStepTargetReached, target, kDriveToStart);
}

// Moves to the selected point, then advances the selection for the next step. In a path of three
// rows, stepping row 0 selects row 1, while stepping row 2 clears the selection, so the next
// Single Step begins at row 0 again.
LRESULT CEditPointDialog::OnSingleStepTargetReached(WPARAM, LPARAM)
{
    CloseTarget();
    UpdateButtons();
    if (m_path.IsEmpty())
        return 1;
    const int row = m_selected < 0 ? 0 : m_selected;
    SelectRow(row);
    if (const auto* point = dynamic_cast<const CPmacPt*>(m_path.GetAt(row)))
        StepToPoint(*point, m_motion, g_optionFlags.IsBitSet(optionbit::kRotaryTable));
    SelectRow(row + 1 < m_path.GetSize() ? row + 1 : -1);
    UpdateButtons();
    return 1;
}

void CEditPointDialog::OnReTeach()
{
    if (m_path.IsEmpty())
        return;
    const int selected = m_rows.GetSafeHwnd() ? m_rows.GetNextItem(-1, LVNI_SELECTED) : m_selected;
    if (!BeginReTeach(m_path, selected, m_entry, m_exit))
        return;
    FillList();
    // TeachPoint appends only while nothing is selected, so the selection has to be cleared for
    // teaching to fill the path. Selecting a row during teaching suspends the appending.
    m_selected = -1;
    UpdateButtons();
    OpenTarget(kTargetTolerance, kEntryReached, m_entry, kMoveToEntry);
    m_teaching = true;
}

// Second stage of the re-teach: the entry target is exchanged for the exit target. m_teaching
// stays set until the exit message arrives.
LRESULT CEditPointDialog::OnReTeachEntryReached(WPARAM, LPARAM)
{
    CloseTarget();
    OpenTarget(0.0, kExitReached, m_exit, kTeachToExit);
    return 1;
}

LRESULT CEditPointDialog::OnReTeachExitReached(WPARAM, LPARAM)
{
    CloseTarget();
    m_teaching = false;
    return 1;
}

// Fills the fields with the taught position in the feature's PCS and the unit now checked. Outside
// a re-teach, or with a row selected, the path is left alone and the operator can take the values
// over with the buttons.
void CEditPointDialog::TeachPoint(double x, double y, double z, double angle, short code)
{
    const double machine[3] = {x, y, z};
    double pcs[3];
    MachineToPcs(pcs, machine, static_cast<short>(m_featurePcs), true);
    const double factor = MotionUnitFactor(MetricRadio());
    const UINT fields[3] = {kX, kY, kZ};
    for (int i = 0; i < 3; ++i)
        SetField(fields[i], Format("%lf", pcs[i] * factor));
    SetField(kAngle, Format("%lf", angle));
    constexpr short kTouch = 1;
    m_typeRadio = code == kTouch ? CPmacPt::typeMeasured : CPmacPt::typeInterim;
    CheckRadioButton(kInterim, kStandOff, static_cast<int>(kInterim) + m_typeRadio);
    CheckRadioButton(kAbsolute, kRelative, kAbsolute);
    SetField(kProbe, Format("%d", g_stylusDb.GetCurrentTipNumber()));
    if (m_teaching && m_selected < 0) {
        TaughtPointSettings settings;
        settings.pcs = m_featurePcs;
        settings.probe = g_stylusDb.GetCurrentTipNumber();
        settings.rotary = Pcs().Rotary().IsActive();
        settings.standOff = g_globalData.Motion().StandOff();
        // Remembered before the call because one hit may add several entries. Growing from 4 to 6
        // entries, for example, inserts list rows 4 and 5.
        const int first = m_path.GetSize();
        if (AppendTaughtHit(m_path, pcs, angle, code, settings) > 0 && m_rows.GetSafeHwnd()) {
            for (int row = first; row < m_path.GetSize(); ++row) {
                m_rows.InsertItem(row, "");
                FillRow(row);
            }
            m_rows.EnsureVisible(m_path.GetSize() - 1, FALSE);
        }
    }
    // Set last because UpdateButtons clears it, and SetField above suppressed the change events
    // that would otherwise have set it.
    m_modified = true;
    UpdateButtons();
}

void CEditPointDialog::Close()
{
    CloseTarget();
    m_open = false;
    m_teaching = false;
    if (GetSafeHwnd())
        DestroyWindow();
}

// The path and the feature position are members of the dialog object, not of the window, so they
// can still be committed after Close has destroyed it.
void CEditPointDialog::OnOK()
{
    Close();
    CommitPath();
}

void CEditPointDialog::OnCancel()
{
    Close();
    m_path.DeleteAll();
}
