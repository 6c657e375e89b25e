/*
 * Lets the operator pick a run of program records with an optional reference, or look through one
 * entry's records and rename it. FillList builds the rows together with m_rowRecord, which leads
 * from a row back to its record; the later steps depend on it, since a record may have no row. In
 * extract mode the list selection decides: typing a range changes the selection, clicking rows
 * rewrites the range boxes, and OnOK takes the range from the selected rows. OnChangeRange and
 * SetReference keep the tick on a selected row.
 */
#include "library/select_range_dialog.h"

#include "library/library_file.h"
#include "model/ent_tp.h"
#include "model/feature_subtypes.h"
#include "model/step_table.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "platform/ui/bitmap_resource.h"
#include "platform/ui/dc.h"
#include "platform/ui/list_ctrl.h"

#include <algorithm>
#include <cstdlib>

namespace {

const CDialogTemplateRegistration kSelectRangeDialogTemplate(CSelectRangeDialog::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CSelectRangeDialog::IDD, "Select Range", Column{
        Row{Label("Library Name:"), Edit(CSelectRangeDialog::kName).Stretch()},
        ListView(CSelectRangeDialog::kList, LVS_REPORT | LVS_SHOWSELALWAYS).Size(320, 220),
        Group("Selected Range", Row{Label("From:"), Edit(CSelectRangeDialog::kFrom).Width(60), Label("To:"),
                                    Edit(CSelectRangeDialog::kTo).Width(60)}),
        Row{Stretch(), DefPush(IDOK, "&Export"), Push(IDCANCEL, "Cancel")},
    });
});

constexpr UINT kCheckBoxBitmap = 245;
constexpr COLORREF kCheckBoxMask = RGB(255, 0, 0);

// Bitmap 245: the reference box unchecked, then checked, 16 pixels each, on the red
// that the image list takes as transparent.
void DrawCheckBoxes(CDC& dc)
{
    dc.FillSolidRect(CRect(0, 0, 32, 16), kCheckBoxMask);
    for (int image = 0; image < 2; ++image) {
        const int x = image * 16;
        dc.FillSolidRect(CRect(x + 2, 2, x + 14, 14), RGB(0, 0, 0));
        dc.FillSolidRect(CRect(x + 3, 3, x + 13, 13), RGB(255, 255, 255));
    }
    // The tick: two strokes of 2 pixels.
    const CPoint tick[] = {{16 + 4, 7}, {16 + 6, 9}, {16 + 11, 4}};
    // The second pass repeats the strokes one row lower, which makes them 2 pixels thick.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 2; ++i) {
            const CPoint a = tick[i], b = tick[i + 1];
            // The longer axis sets the step count so that no pixel is skipped: the strokes run
            // from (20,7) to (22,9) in 2 steps and on to (27,4) in 5.
            const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
            for (int k = 0; k <= steps; ++k) {
                const int px = a.x + (b.x - a.x) * k / steps;
                const int py = a.y + (b.y - a.y) * k / steps + pass;
                dc.FillSolidRect(CRect(px, py, px + 1, py + 1), RGB(0, 0, 0));
            }
        }
    }
}

// The initialiser runs for its effect, making the bitmap known before a dialog loads it; the value
// itself says nothing.
const bool kCheckBoxesRegistered = [] {
    RegisterBitmapResource(kCheckBoxBitmap, 32, 16, DrawCheckBoxes);
    return true;
}();

// Which records get a row, and which of them may be the reference.
bool HasRow(const ent_tp& r, bool& checkable)
{
    checkable = false;
    switch (r.KindOf()) {
    case FeatureKind::kPoint: case FeatureKind::kLine: case FeatureKind::kCircle: case FeatureKind::kPlane: case FeatureKind::kCylinder: case FeatureKind::kCone:
    case FeatureKind::kSphere: case FeatureKind::kThreadLocation:
        checkable = true;
        return true;
    case FeatureKind::kIntersect4:
        checkable = r.m_creationCode == 'I';
        return true;
    case FeatureKind::kProgramStep:
        // Each program step gets a row, but only the kPcsComplete step can be the reference.
        checkable = r.m_geometry.step.subId == ToInt(StepId::kPcsComplete);
        return true;
    case FeatureKind::kDistance:
        return true;
    case FeatureKind::kStylusChange:
        return r.m_subtype != subtype::kDefaultStylusList;
    // Listed one by one without a default, so that a compiler can warn when a new kind is left
    // undecided.
    case FeatureKind::kAngle: case FeatureKind::kPointCloud: case FeatureKind::kPlanarProfileStep:
    case FeatureKind::kCircleProfileStep: case FeatureKind::kCadTransformStep: case FeatureKind::kPcsState:
    case FeatureKind::kVersion: case FeatureKind::kNone:
        break;
    }
    return false;
}

} // namespace

IMPLEMENT_DYNAMIC(CSelectRangeDialog, CDialogDefault)

BEGIN_MESSAGE_MAP(CSelectRangeDialog, CDialogDefault)
    ON_EN_CHANGE(CSelectRangeDialog::kFrom, OnChangeRange)
    ON_EN_CHANGE(CSelectRangeDialog::kTo, OnChangeRange)
    ON_EN_CHANGE(CSelectRangeDialog::kName, OnChangeName)
    ON_NOTIFY(NM_CLICK, CSelectRangeDialog::kList, OnClickList)
END_MESSAGE_MAP()

CSelectRangeDialog::CSelectRangeDialog(bool extract, std::vector<const ent_tp*> records, const CObList* program,
                                       CWnd* parent)
    : CDialogDefault(IDD, parent), m_extract(extract), m_records(std::move(records)), m_program(program)
{
}

BOOL CSelectRangeDialog::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    if (m_records.empty()) {
        // With nothing to show, the dialog closes as cancelled before the list is set up.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_list.SubclassDlgItem(kList, this);
    // Owner-drawn whole rows: the drawing shows the reference boxes.
    m_list.EnableFullRowSelection(TRUE);
    m_list.SetCheckSelectedOnly(TRUE);
    m_list.SetCheckBoxes(m_extract ? TRUE : FALSE);
    m_list.InsertColumn(0, "Num", LVCFMT_LEFT, 80);
    m_list.InsertColumn(1, "Description", LVCFMT_LEFT, 200);
    (void)kCheckBoxesRegistered;
    // List controls count state images from 1, so an empty box is state 1 and a ticked one state
    // 2; a row with state 0 shows no box.
    if (m_boxes.Create(kCheckBoxBitmap, 16, 0, kCheckBoxMask))
        m_list.SetImageList(&m_boxes, LVSIL_STATE);
    if (!m_extract) {
        GetDlgItem(kFrom)->EnableWindow(FALSE);
        GetDlgItem(kTo)->EnableWindow(FALSE);
        SetDlgItemText(IDOK, LoadString(59160));
    }
    // FillList may take m_name from an entry header, so it runs before UpdateData puts the name in
    // its box. UpdateOkButton comes last because it reads that box.
    FillList();
    UpdateData(FALSE);
    UpdateOkButton();
    return TRUE;
}

void CSelectRangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kFrom, m_from);
    DDX_Text(pDX, kTo, m_to);
    DDX_Text(pDX, kName, m_name);
}

void CSelectRangeDialog::FillList()
{
    m_list.DeleteAllItems();
    m_rowRecord.clear();
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const ent_tp& r = *m_records[i];
        // Tested before the skip below, so a header that gets no row still supplies the name.
        if (LibraryStepId(r) == kEntryHeaderStep)
            m_name = GetStepText(r);
        bool checkable = false;
        // If record 0 has no feature number and records 1 and 2 get rows, m_rowRecord becomes {1,
        // 2}.
        if (r.m_featureNumber == 0 || !HasRow(r, checkable))
            continue;
        const int row = m_list.InsertItem(static_cast<int>(m_rowRecord.size()), Format("%d", r.m_featureNumber));
        m_list.SetItemText(row, 1, r.GetDescription(m_program, false, false, 0, false, false));
        // A reference candidate starts with an empty box; the other rows have none.
        if (checkable && m_extract)
            m_list.SetItemCheck(row, FALSE);
        m_rowRecord.push_back(static_cast<int>(i));
    }
}

int CSelectRangeDialog::RowOfNumber(int number) const
{
    // The first row with the number wins; 0 finds none, since FillList leaves such records out.
    for (std::size_t row = 0; row < m_rowRecord.size(); ++row)
        if (m_records[static_cast<std::size_t>(m_rowRecord[row])]->m_featureNumber == number)
            return static_cast<int>(row);
    return -1;
}

void CSelectRangeDialog::UpdateOkButton()
{
    // Read from the control, because m_name follows the typing only at the next UpdateData.
    const bool named = !GetDlgItemText(kName).empty();
    const bool ok = m_extract ? named && m_list.GetSelectedCount() > 0 : named;
    GetDlgItem(IDOK)->EnableWindow(ok ? TRUE : FALSE);
}

void CSelectRangeDialog::OnChangeName()
{
    UpdateOkButton();
}

void CSelectRangeDialog::OnChangeRange()
{
    // strtoul gives 0 for an empty or non-numeric box. A From of 0 leaves the selection as it is.
    const unsigned from = static_cast<unsigned>(std::strtoul(GetDlgItemText(kFrom).c_str(), nullptr, 10));
    unsigned to = static_cast<unsigned>(std::strtoul(GetDlgItemText(kTo).c_str(), nullptr, 10));
    if (from == 0) {
        UpdateOkButton();
        return;
    }
    if (to == 0) // up to the last feature of the program
        for (const ent_tp* r : m_records)
            to = std::max(to, static_cast<unsigned>(std::max(0, r->m_featureNumber)));
    for (std::size_t row = 0; row < m_rowRecord.size(); ++row) {
        const int n = m_records[static_cast<std::size_t>(m_rowRecord[row])]->m_featureNumber;
        // With From 5, typing 12 into To passes through 1: the range then runs backwards and
        // clears the selection, until the second digit selects 5 to 12.
        const bool in = to >= from && n >= static_cast<int>(from) && n <= static_cast<int>(to);
        m_list.SetItemState(static_cast<int>(row), in ? LVIS_SELECTED : 0, LVIS_SELECTED);
        // A reference has to lie inside the range, so its tick goes when its row leaves the
        // selection.
        if (!in && m_list.GetCheckedItem() == static_cast<int>(row))
            m_list.SetItemCheck(static_cast<int>(row), FALSE);
    }
    UpdateOkButton();
}

void CSelectRangeDialog::OnClickList(NMHDR*, LRESULT* result)
{
    if (m_extract) {
        const int first = m_list.GetNextItem(-1, LVNI_SELECTED);
        int last = first;
        for (int i = first; i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED))
            last = i;
        // Both numbers are taken before either box is written, since a changed box can run
        // OnChangeRange, which alters the selection. Features 2 and 6 picked on their own give
        // From 2 and To 6.
        m_from = first < 0 ? 0 : static_cast<unsigned>(std::atoi(m_list.GetItemText(first, 0).c_str()));
        m_to = last < 0 ? 0 : static_cast<unsigned>(std::atoi(m_list.GetItemText(last, 0).c_str()));
        SetDlgItemText(kFrom, Format("%u", m_from));
        SetDlgItemText(kTo, Format("%u", m_to));
    }
    UpdateOkButton();
    if (result)
        *result = 0;
}

void CSelectRangeDialog::SetReference(int number)
{
    const int row = RowOfNumber(number);
    // The range has to be selected first: a row that is not selected is passed over without
    // notice.
    if (row >= 0 && (m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
        m_list.SetItemCheck(row, TRUE);
}

void CSelectRangeDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_extract) {
        const int first = m_list.GetNextItem(-1, LVNI_SELECTED);
        if (first < 0)
            return;
        int last = first;
        for (int i = first; i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED))
            last = i;
        // Row numbers become record indexes here. With m_rowRecord {1, 2, 5} and rows 1 and 2
        // selected, the range is records 2 to 5, so 3 and 4 go along although they have no row.
        m_first = m_rowRecord[static_cast<std::size_t>(first)];
        m_last = m_rowRecord[static_cast<std::size_t>(last)];
        const int checked = m_list.GetCheckedItem();
        // The reference is a feature number from the first column, not an index like the two ends
        // of the range.
        m_reference = checked >= 0 ? std::atoi(m_list.GetItemText(checked, 0).c_str()) : 0;
    }
    if (m_name.empty())
        return;
    EndDialog(IDOK);
}
