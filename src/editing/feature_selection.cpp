/*
 * Runs the dialog in which the operator picks features from a filtered list. FillList is the
 * centre: it turns the PCS choice, the check box and the graphic selection into a filter, builds
 * rows from it and loads them into the list control, and each filter change goes through it again.
 * The construction buttons, the math button and OK read the selected rows back from the control
 * and store their ids in the document. A construction button also leaves its id in m_command for
 * the caller, while the math button posts a command to the main window. Button faces and icons are
 * drawn in code and registered as bitmap resources before the controls load them.
 */
#include "editing/feature_selection.h"

#include "editing/feature_selection_host.h"
#include "geometry/construct/gen_selector.h"
#include "model/command_ids.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/bitmap_resource.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

#include <array>

namespace {

// String table ids. The name entries go into the status text that CheckSelectionCount builds when
// the number of selected rows doesn't suit the button.
constexpr unsigned kRebuilding = 721;
constexpr unsigned kJumpPrompt = 813;
constexpr unsigned kOnlyOne = 814;
constexpr unsigned kDistanceName = 1097;
constexpr unsigned kIntersectName = 1098;
constexpr unsigned kAngleName = 1093;
constexpr unsigned kBisectorName = 1099;
constexpr unsigned kFitLineName = 1100;
constexpr unsigned kFitCircleName = 1101;
constexpr unsigned kFitPlaneName = 1102;

// The construction buttons and their faces: up, down, focus, disabled.
struct ButtonFaces {
    // Also the control id, which subclasses the button and, for a construction, becomes the
    // dialog's command.
    UINT id;
    UINT up;
    UINT down;
    UINT focus;
    // 0 means that the button has no disabled face, and then none is registered.
    UINT disabled;
    const char* caption;
};
// The order ties each entry to the m_buttons element with the same index, so the table and that
// array must keep the same length. Up and focus share one bitmap id, which is why only up, down
// and disabled faces are registered.
constexpr std::array<ButtonFaces, 8> kButtons = {{
    {CFeatureSelection::kDistance, 362, 10056, 362, 598, "Distance"},
    {CFeatureSelection::kIntersect, 363, 10057, 363, 597, "Intersect"},
    {CFeatureSelection::kAngle, 364, 10058, 364, 600, "Angle"},
    {CFeatureSelection::kBisector, 361, 10054, 361, 596, "Bisector"},
    {CFeatureSelection::kFitLine, 359, 10050, 359, 687, "Fit Line"},
    {CFeatureSelection::kFitCircle, 360, 10051, 360, 688, "Fit Circle"},
    {CFeatureSelection::kFitPlane, 382, 10052, 382, 689, "Fit Plane"},
    {CFeatureSelection::kMathFunctions, 897, 898, 897, 0, "Math"},
}};

// The kind icons in image-list order.
constexpr std::array<UINT, selectionicon::kCount> kIcons = {866, 867, 868, 860, 861, 862, 863, 865, 864, 2455, 2407};
// The background of each icon. The image list masks this colour out when the picture is added, so
// whatever is painted in it shows the row behind.
constexpr COLORREF kIconMask = RGB(255, 0, 255);
// The drawn faces set the size of the buttons on screen, because SizeToContent fits each button to
// its bitmap.
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 24;

// Registered during static initialisation, so the template is known before a dialog can be opened.
// The buttons have empty captions here; OnInitDialog gives them text and faces from kButtons.
const CDialogTemplateRegistration kFeatureSelectionTemplate(CFeatureSelection::IDD, [] {
    using namespace dlg;
    using D = CFeatureSelection;
    return CDialogTemplate(D::IDD, "Kalvex ~ Feature Selection", Column{
        ListView(D::kList, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED).Size(300, 260),
        Static(D::kStatus).Size(300, 30),
        Row{Label("Quick Jump ->"), Edit(D::kQuickJump).Width(60), Stretch()},
        Group("Feature Filters", Row{Label("Choose PCS"), Combo(D::kPcsCombo).Width(70), Push(D::kCurrentPcs, "Current PCS"),
                                     Check(D::kOnlyFeatures, "Display only Features")}),
        Row{Push(D::kDistance, ""), Push(D::kIntersect, ""), Push(D::kAngle, ""), Push(D::kBisector, "")},
        Row{Push(D::kFitLine, ""), Push(D::kFitCircle, ""), Push(D::kFitPlane, ""), Push(D::kMathFunctions, "")},
        OkCancel(),
    });
});

// Paints one face at the origin of the given context. Swapping the highlight and shadow colours of
// the edge makes the pressed face look sunken.
void DrawButtonFace(CDC& dc, const char* caption, bool pressed, bool disabled)
{
    const CRect all(0, 0, kButtonWidth, kButtonHeight);
    dc.FillSolidRect(all, GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    dc.Draw3dRect(all, GetSysColor(pressed ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT),
                  GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW));
    // Keeps the text output from filling its own background over the face just painted.
    dc.SetBkMode(TRANSPARENT);
    // Disabled is tested first, so grey text wins if both flags are set.
    dc.SetTextColor(disabled ? GetSysColor(COLOR_GRAYTEXT) : pressed ? RGB(255, 255, 255) : RGB(0, 0, 128));
    CRect text = all;
    dc.DrawText(caption, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Draws the picture for one image-list index on a 16 by 16 square. An index without a case of its
// own gets the crossed box of the default branch.
void DrawIcon(CDC& dc, int index)
{
    // The square is filled with the mask colour first, so the parts that the figure leaves
    // uncovered become transparent.
    dc.FillSolidRect(CRect(0, 0, 16, 16), kIconMask);
    CPen pen(PS_SOLID, 1, index == selectionicon::kCad ? RGB(0, 128, 0) : RGB(0, 0, 160));
    CBrush fill(RGB(120, 160, 255));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&fill);
    switch (index) {
    case selectionicon::kAxisPoint:
        dc.Ellipse(5, 9, 10, 14);
        dc.MoveTo(7, 10);
        dc.LineTo(7, 1);
        dc.MoveTo(4, 4);
        dc.LineTo(7, 1);
        dc.LineTo(11, 5);
        break;
    case selectionicon::kPlanePoint:
        dc.MoveTo(1, 13);
        dc.LineTo(15, 13);
        dc.Ellipse(5, 5, 11, 11);
        break;
    case selectionicon::kOtherPoint: dc.Ellipse(4, 4, 12, 12); break;
    case selectionicon::kCircle: {
        // A brush in the mask colour makes the inside of the circle transparent, which sets it
        // apart from the filled sphere of the same size.
        CBrush hollow(kIconMask);
        dc.SelectObject(&hollow);
        dc.Ellipse(1, 1, 15, 15);
        // The local brush must be out of the context before the block ends and destroys it, since
        // GDI does not delete an object that is still selected.
        dc.SelectObject(&fill);
        break;
    }
    case selectionicon::kLine:
        dc.MoveTo(1, 14);
        dc.LineTo(15, 1);
        break;
    case selectionicon::kPlane: {
        const CPoint corners[] = {{1, 12}, {5, 4}, {15, 4}, {11, 12}};
        dc.Polygon(corners, 4);
        break;
    }
    case selectionicon::kSphere: dc.Ellipse(1, 1, 15, 15); break;
    case selectionicon::kCylinder: dc.Rectangle(3, 1, 13, 15); break;
    case selectionicon::kCone: {
        const CPoint corners[] = {{8, 1}, {14, 14}, {2, 14}};
        dc.Polygon(corners, 3);
        break;
    }
    case selectionicon::kOvalSlot:
        dc.Ellipse(1, 4, 8, 12);
        dc.Ellipse(8, 4, 15, 12);
        dc.Rectangle(4, 4, 12, 12);
        break;
    default:
        dc.Rectangle(2, 2, 14, 14);
        dc.MoveTo(2, 8);
        dc.LineTo(14, 8);
        dc.MoveTo(8, 2);
        dc.LineTo(8, 14);
        break;
    }
    // Puts the former objects back for the same reason: pen and fill are destroyed on return.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

// Registers the faces and icons once per process; later openings of the dialog return at once.
void RegisterSelectionBitmaps()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const ButtonFaces& b : kButtons) {
        // Copied to a local so that the drawing functions hold the pointer to the literal itself,
        // which stays valid for the whole run of the program.
        const char* caption = b.caption;
        RegisterBitmapResource(b.up, kButtonWidth, kButtonHeight,
                               [caption](CDC& dc) { DrawButtonFace(dc, caption, false, false); });
        RegisterBitmapResource(b.down, kButtonWidth, kButtonHeight,
                               [caption](CDC& dc) { DrawButtonFace(dc, caption, true, false); });
        if (b.disabled)
            RegisterBitmapResource(b.disabled, kButtonWidth, kButtonHeight,
                                   [caption](CDC& dc) { DrawButtonFace(dc, caption, false, true); });
    }
    // The position in kIcons is the index DrawIcon switches on, so the ids must stand in the order
    // of the selectionicon constants.
    for (std::size_t i = 0; i < kIcons.size(); ++i)
        RegisterBitmapResource(kIcons[i], 16, 16, [i](CDC& dc) { DrawIcon(dc, static_cast<int>(i)); });
}

} // namespace

IMPLEMENT_DYNAMIC(CFeatureSelection, CDialogDefault)

BEGIN_MESSAGE_MAP(CFeatureSelection, CDialogDefault)
    ON_BN_CLICKED(CFeatureSelection::kCurrentPcs, OnCurrentPcs)
    ON_CBN_SELCHANGE(CFeatureSelection::kPcsCombo, OnSelChangePcs)
    ON_BN_CLICKED(CFeatureSelection::kOnlyFeatures, OnDisplayOnlyFeatures)
    ON_EN_CHANGE(CFeatureSelection::kQuickJump, OnQuickJump)
    ON_BN_CLICKED(CFeatureSelection::kDistance, OnDistance)
    ON_BN_CLICKED(CFeatureSelection::kIntersect, OnIntersect)
    ON_BN_CLICKED(CFeatureSelection::kAngle, OnAngle)
    ON_BN_CLICKED(CFeatureSelection::kBisector, OnBisector)
    ON_BN_CLICKED(CFeatureSelection::kFitLine, OnFitLine)
    ON_BN_CLICKED(CFeatureSelection::kFitCircle, OnFitCircle)
    ON_BN_CLICKED(CFeatureSelection::kFitPlane, OnFitPlane)
    ON_BN_CLICKED(CFeatureSelection::kMathFunctions, OnMathFunctions)
END_MESSAGE_MAP()

CFeatureSelection::CFeatureSelection(IFeatureSelectionHost& host, IProgramDocument& document,
                                     IMainWindowService& window, const MainObject* program, int pcsCount,
                                     int currentPcs, bool jumpMode, CWnd* parent)
    : CDialogDefault(IDD, parent), m_host(host), m_document(document), m_window(window), m_program(program),
      m_pcsCount(pcsCount), m_currentPcs(currentPcs), m_jumpMode(jumpMode)
{
    // Each opening starts in ascending order.
    CFeatureSortListCtrl::s_descending = false;
}

CFeatureSelection::~CFeatureSelection()
{
    m_images.DeleteImageList();
}

// The order matters: bitmaps are registered before the buttons load them, the combo box has its
// selection before FillList reads the filter, and the image list is attached before rows with
// icons go in.
BOOL CFeatureSelection::OnInitDialog()
{
    RegisterSelectionBitmaps();
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        const ButtonFaces& b = kButtons[i];
        m_buttons[i].SubclassDlgItem(b.id, this);
        m_buttons[i].LoadBitmaps(b.up, b.down, b.focus, b.disabled);
        m_buttons[i].SizeToContent();
        m_buttons[i].SetWindowText(b.caption);
    }
    m_list.SubclassDlgItem(kList, this);
    m_list.InsertColumn(0, "Feat", LVCFMT_LEFT, 50);
    m_list.InsertColumn(1, "Num", LVCFMT_LEFT, 50);
    m_list.InsertColumn(2, "Description", LVCFMT_LEFT, 160);
    // Jump mode only picks a place to restart from, so the construction and math buttons are
    // hidden.
    if (m_jumpMode)
        for (const ButtonFaces& b : kButtons)
            if (CWnd* button = GetDlgItem(static_cast<int>(b.id)))
                button->ShowWindow(SW_HIDE);
    CDialogDefault::OnInitDialog();

    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kPcsCombo))) {
        combo->ResetContent();
        // The item data carries the filter value: 0 for MCS, the serial for a PCS and kAllPcs for
        // ALL. With two PCSs the entries are MCS, 1, 2 and ALL, at the indices 0 to 3.
        // OnCurrentPcs relies on entry n being PCS n.
        combo->SetItemData(combo->AddString("MCS"), 0);
        for (int i = 1; i <= m_pcsCount; ++i)
            combo->SetItemData(combo->AddString(Format("%d", i)), static_cast<DWORD_PTR>(i));
        const int all = combo->AddString("ALL");
        combo->SetItemData(all, SelectionFilter::kAllPcs);
        combo->SetCurSel(all);
        // Kept equal to the combo box, because UpdateData(FALSE) below writes this text back to
        // it.
        m_comboText = combo->GetLBText(all);
    }
    m_images.Create(16, 16, ILC_MASK | ILC_COLOR24, selectionicon::kCount, 5);
    // Add appends, so a picture's place in kIcons becomes the index that a row's icon refers to.
    for (UINT icon : kIcons) {
        CBitmap picture;
        if (picture.LoadBitmap(icon))
            m_images.Add(&picture, kIconMask);
    }
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    FillList();
    UpdateData(FALSE);
    m_list.SetFocus();
    // FALSE tells Windows that the focus has been set here, so it doesn't move it to the first
    // control.
    return FALSE;
}

// Moves the filter settings and the jump text between controls and members. The combo box travels
// as text only; the filter value is read from its item data in SelectedPcsFilter.
void CFeatureSelection::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBString(pDX, kPcsCombo, m_comboText);
    int only = m_onlyFeatures;
    DDX_Check(pDX, kOnlyFeatures, only);
    m_onlyFeatures = only;
    DDX_Text(pDX, kQuickJump, m_jumpText);
}

// Without a combo box or a current entry the filter falls back to all PCSs, so the list is not
// narrowed by accident.
int CFeatureSelection::SelectedPcsFilter() const
{
    const auto* combo = static_cast<const CComboBox*>(GetDlgItem(kPcsCombo));
    const int index = combo ? combo->GetCurSel() : -1;
    return index >= 0 ? static_cast<int>(combo->GetItemData(index)) : SelectionFilter::kAllPcs;
}

// Rebuilds the list from the program under the current filter. The rows are replaced as a whole,
// so a selection the operator made is lost unless the new rows are marked as selected.
void CFeatureSelection::FillList()
{
    SetDlgItemText(kStatus, LoadString(kRebuilding));
    SelectionFilter filter;
    filter.pcs = SelectedPcsFilter();
    filter.onlyFeatures = m_onlyFeatures != FALSE;
    // The host gets the filter before the rows are built, because BuildSelectionRows works from
    // the same object.
    m_host.GetGraphicSelection(filter);
    m_rows = BuildSelectionRows(m_program, filter);
    m_list.DeleteAllItems();
    // Row indices from before the rebuild mean nothing now, so the next jump must not try to clear
    // one.
    m_lastJumpRow = -1;
    for (const SelectionRow& row : m_rows) {
        // Column 0 holds the icon without text; number and description follow in columns 1 and 2.
        // Appending at the current count keeps the order of m_rows.
        const int at = m_list.InsertItem(m_list.GetItemCount(), "", row.icon);
        m_list.SetItemText(at, 1, row.number);
        m_list.SetItemText(at, 2, row.description);
        // The item data stays with its row when the list is sorted, which lets SelectedRows
        // identify an entry without its index in m_rows.
        m_list.SetItemData(at, row.itemData);
        if (row.selected)
            m_list.SetItemState(at, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Scrolls to the end of the list, where the last row is.
    if (m_list.GetItemCount() > 0)
        m_list.EnsureVisible(m_list.GetItemCount() - 1, FALSE);
    m_list.SetFocus();
    // Replaces the rebuilding notice by the jump prompt, or clears it outside jump mode.
    SetDlgItemText(kStatus, m_jumpMode ? LoadString(kJumpPrompt) : std::string());
}

void CFeatureSelection::OnCurrentPcs()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kPcsCombo));
    // The serial is used directly as a combo index: 0 picks MCS and 2 picks PCS 2. A value outside
    // the entries leaves the filter and the list alone.
    if (!combo || m_currentPcs < 0 || m_currentPcs >= combo->GetCount())
        return;
    combo->SetCurSel(m_currentPcs);
    m_comboText = combo->GetLBText(m_currentPcs);
    FillList();
}

void CFeatureSelection::OnSelChangePcs()
{
    if (const auto* combo = static_cast<const CComboBox*>(GetDlgItem(kPcsCombo)); combo && combo->GetCurSel() >= 0)
        m_comboText = combo->GetLBText(combo->GetCurSel());
    FillList();
}

void CFeatureSelection::OnDisplayOnlyFeatures()
{
    // Brings the new state of the check box into m_onlyFeatures, which FillList reads; without it
    // the list would be rebuilt with the old setting.
    UpdateData(TRUE);
    FillList();
}

// Runs at each change of the jump field. It takes back the selection made by the previous jump and
// selects the row that QuickJumpRow finds, so typing further digits doesn't pile up selected rows.
// Rows selected in another way keep their state.
void CFeatureSelection::OnQuickJump()
{
    if (m_lastJumpRow >= 0 && m_lastJumpRow < m_list.GetItemCount())
        m_list.SetItemState(m_lastJumpRow, 0, LVIS_SELECTED);
    m_lastJumpRow = -1;
    // The numbers are read from the control and not from m_rows, because the row found must be an
    // index in the order now displayed.
    std::vector<std::string> numbers;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        numbers.push_back(m_list.GetItemText(i, 1));
    m_jumpText = GetDlgItemText(kQuickJump);
    const int row = QuickJumpRow(numbers, m_jumpText);
    // A negative row means no match: nothing is selected and the list isn't scrolled.
    if (row >= 0) {
        m_list.EnsureVisible(row, FALSE);
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_lastJumpRow = row;
    }
    m_list.Invalidate();
}

std::vector<SelectionRow> CFeatureSelection::SelectedRows() const
{
    // The rows as the list orders them now: a column click may have sorted them.
    std::vector<SelectionRow> rows;
    // Starting at -1 includes row 0 in the search; a negative result ends it. Only icon and item
    // data are filled in, so number and description of these rows stay empty.
    for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED)) {
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        m_list.GetItem(&item);
        SelectionRow row;
        row.icon = item.iImage;
        row.itemData = static_cast<std::uint32_t>(m_list.GetItemData(i));
        rows.push_back(row);
    }
    return rows;
}

// The text is written in either case, so a suitable selection also clears the complaint about an
// earlier one.
bool CFeatureSelection::CheckSelection(bool exactlyTwo, int minimum, unsigned nameId)
{
    const std::string text =
        CheckSelectionCount(m_list.GetSelectedCount(), exactlyTwo, minimum, LoadString(nameId));
    SetDlgItemText(kStatus, text);
    return text.empty();
}

// With no row selected it returns 0 and leaves the document's ids and m_collected as they were.
// Otherwise the ids are replaced, and the result counts ids, not rows.
int CFeatureSelection::CollectSelection()
{
    const std::vector<SelectionRow> rows = SelectedRows();
    if (rows.empty())
        return 0;
    m_document.GetSelectedIds() = CollectSelectionIds(rows, m_jumpMode);
    m_collected = static_cast<int>(m_document.GetSelectedIds().size());
    return m_collected;
}

void CFeatureSelection::RunPairButton(UINT id, unsigned nameId)
{
    if (!CheckSelection(true, 2, nameId))
        return;
    m_command = id;
    // CheckSelection counted rows; this counts the ids that came out of them. The dialog closes
    // only when there are exactly two operands.
    if (CollectSelection() == 2)
        EndDialog(IDOK);
}

// Differs from the pair buttons in that the minimum is open upwards, and the dialog ends as soon
// as the row count suits.
void CFeatureSelection::RunFitButton(UINT id, int minimum, unsigned nameId)
{
    if (!CheckSelection(false, minimum, nameId))
        return;
    m_command = id;
    CollectSelection();
    EndDialog(IDOK);
}

void CFeatureSelection::OnDistance() { RunPairButton(kDistance, kDistanceName); }
void CFeatureSelection::OnIntersect() { RunPairButton(kIntersect, kIntersectName); }
void CFeatureSelection::OnAngle() { RunPairButton(kAngle, kAngleName); }
void CFeatureSelection::OnBisector() { RunPairButton(kBisector, kBisectorName); }
// The minimum is what determines the shape: two points for a line, three for a circle or a plane.
void CFeatureSelection::OnFitLine() { RunFitButton(kFitLine, 2, kFitLineName); }
void CFeatureSelection::OnFitCircle() { RunFitButton(kFitCircle, 3, kFitCircleName); }
void CFeatureSelection::OnFitPlane() { RunFitButton(kFitPlane, 3, kFitPlaneName); }

// Lets the operator choose a function for at least two selected rows; with fewer, the click does
// nothing.
void CFeatureSelection::OnMathFunctions()
{
    if (m_list.GetSelectedCount() < 2)
        return;
    CGenSelector selector(this);
    selector.m_listMode = static_cast<int>(kMathFunctions);
    if (selector.DoModal() != IDOK)
        return;
    // Collected only after the selector was confirmed, so cancelling it leaves the document's ids
    // alone, and before the command is posted, so that its handler finds them in place.
    CollectSelection();
    // An id of 0 stands for no choice, and no command is posted.
    if (selector.m_chosenId != 0)
        m_window.PostCommand(static_cast<unsigned>(selector.m_chosenId));
}

// Failed data exchange or, in jump mode, any count other than one keeps the dialog open. Outside
// jump mode no count is demanded, so OK also closes it with nothing selected.
void CFeatureSelection::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_jumpMode && m_list.GetSelectedCount() != 1) {
        AfxMessageBox(kOnlyOne, MB_ICONEXCLAMATION);
        return;
    }
    CollectSelection();
    EndDialog(IDOK);
}
