/*
 * Runs the dialog that picks program features and hands them to one of three export writers. The
 * ticks live in m_selection, one flag per feature id, and not in the tree: RefreshTree rebuilds
 * the rows from the program and sets each box from its flag, while OnTreeItemChanged writes the
 * operator's ticks back. That is why a change of sort order, Clear All and Select All end in a
 * refill. Format, sort order and precision are loaded from the profile when the dialog opens and
 * stored when it is destroyed.
 */
#include "cad/export_selector.h"

#include "cad/cad_commands.h"
#include "controls/data_entry.h"
#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/feature_store.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/view_tp.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::int32_t kScannedPolyline = 521;
const char* const kSection = "SYSTEM SETTINGS";

const CDialogTemplateRegistration kExportSelectorTemplate(CExportSelector::IDD, [] {
    using namespace dlg;
    using S = CExportSelector;
    return CDialogTemplate(S::IDD, "Export Selector", Column{
        Row{Tree(S::kTree, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_CHECKBOXES)
                .Size(300, 380),
            Column{
                Group("Characteristics", Column{Row{Static(S::kPrecisionLabel, "Precision:"), Static(S::kPrecisionText)},
                                                Row{Label("Export PCS # :"), Edit(S::kPcs).Width(60)}}),
                Group("Export Format", Column{Radio(S::kFormatAscii, "ASCII").Group(), Radio(S::kFormatIges, "IGES"),
                                              Radio(S::kFormatDxf, "DXF (Data Points)")}),
                Group("Sorting Tools", Column{Radio(S::kSortNumber, "Part Number").Group(),
                                              Radio(S::kSortType, "Feature Type")}),
                Push(S::kExportNow, "Export Now"), Push(S::kClearAll, "Clear All"), Push(S::kSelectAll, "Select All"),
                Push(S::kConfigure, "Configure"), Stretch(), OkCancel()}},
        Static(S::kStatus).Stretch(),
    });
});

// The Feature Type groups in the tree's order; a kind's group, 8 for the rest.
const char* const kGroupTexts[9] = {"Circles/Arcs", "Cones", "Cylinders", "Data Clouds", "Lines",
                                    "Planes",       "Points", "Spheres",  "General"};

constexpr int kGeneralGroup = 8;
constexpr int kDataCloudGroup = 3;

int GroupOf(const ent_tp& f)
{
    // A scanned polyline is its scan's points, not a line.
    if (f.m_kind == Kind::Line && f.m_subtype == kScannedPolyline)
        return kDataCloudGroup;
    const FeatureKindInfo* row = FindFeatureKind(f.m_kind);
    if (!row || !row->exportGroup)
        return kGeneralGroup;
    // The match is by exact text, so an exportGroup has to be spelled as in kGroupTexts; another
    // spelling puts the kind under General.
    for (int group = 0; group < kGeneralGroup; ++group)
        if (std::strcmp(kGroupTexts[group], row->exportGroup) == 0)
            return group;
    return kGeneralGroup;
}

} // namespace

IMPLEMENT_DYNAMIC(CExportSelector, CDialogDefault)

BEGIN_MESSAGE_MAP(CExportSelector, CDialogDefault)
    ON_NOTIFY(TVN_ITEMCHANGED, CExportSelector::kTree, OnTreeItemChanged)
    ON_BN_CLICKED(CExportSelector::kExportNow, OnExport)
    ON_BN_CLICKED(CExportSelector::kClearAll, OnClearAll)
    ON_BN_CLICKED(CExportSelector::kSelectAll, OnSelectAll)
    ON_BN_CLICKED(CExportSelector::kConfigure, OnConfigure)
    ON_BN_CLICKED(CExportSelector::kSortNumber, OnSortChanged)
    ON_BN_CLICKED(CExportSelector::kSortType, OnSortChanged)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CExportSelector::CExportSelector(CadCommands& writers, FeatureStore& store, CWnd* parent)
    : CDialogDefault(IDD, parent), m_writers(writers), m_store(store)
{
}

// Loads the saved choices, then sets the controls, then fills the tree. The order matters:
// RefreshTree begins by reading the radio buttons back into m_format and m_sort, so with the
// buttons still unset both would fall to 0.
BOOL CExportSelector::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    m_tree.SubclassDlgItem(kTree, this);
    m_format = GetProfileInt(kSection, "Last Exp Type", 0);
    m_sort = GetProfileInt(kSection, "Last Sort Type", 0);
    m_precision = GetProfileInt(kSection, "Last Exp Prec", 5);
    // A stored value outside its range falls back to the default; a saved precision of 9, for
    // example, becomes 5.
    if (m_format < 0 || m_format > 2)
        m_format = 0;
    if (m_sort < 0 || m_sort > 1)
        m_sort = 0;
    if (m_precision < 2 || m_precision > 8)
        m_precision = 5;
    // Sized so that an id is its own index: with a last id of 12 there are 13 flags, 0 to 12.
    // Without ids it stays empty.
    m_selection.assign(m_store.LastFeatureId() > 0 ? m_store.LastFeatureId() + 1 : 0, 0);
    SetDlgItemText(kPrecisionText, std::to_string(m_precision));
    SetDlgItemText(kPcs, std::to_string(Pcs().CurrentEntry().m_serial));
    const UINT formats[3] = {kFormatAscii, kFormatIges, kFormatDxf};
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(formats[i], i == m_format ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kSortNumber, m_sort == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kSortType, m_sort == 1 ? BST_CHECKED : BST_UNCHECKED);
    RefreshTree();
    return TRUE;
}

// Without a window the members keep the values they have; otherwise neither IGES nor DXF checked
// means ASCII.
void CExportSelector::ReadControls()
{
    if (!GetSafeHwnd())
        return;
    m_format = IsDlgButtonChecked(kFormatIges) == BST_CHECKED ? 1 : IsDlgButtonChecked(kFormatDxf) == BST_CHECKED ? 2 : 0;
    m_sort = IsDlgButtonChecked(kSortType) == BST_CHECKED ? 1 : 0;
}

void CExportSelector::RefreshTree()
{
    ReadControls();
    if (!m_tree.GetSafeHwnd())
        return;
    // Set while rows are added and ticked, so that notifications caused by the filling are not
    // taken for the operator's clicks.
    m_filling = true;
    m_tree.DeleteAllItems();
    const MainObject* program = m_store.Program();
    if (program && program->m_featureList) {
        HTREEITEM roots[9] = {};
        if (m_sort == 1)
            for (int g = 0; g < 9; ++g)
                roots[g] = m_tree.AddRootItem(kGroupTexts[g], static_cast<DWORD>(g));
        for (POSITION pos = program->m_featureList->GetHeadPosition(); pos;) {
            auto* f = dynamic_cast<ent_tp*>(program->m_featureList->GetNext(pos));
            if (!f || f->m_featureNumber < 1)
                continue;
            const std::string text = f->GetDescription(FeaturesOf(program), false, true, 0, true, true);
            // The id is stored as item data and links a row to its flag in either sort order;
            // group rows carry their group number instead.
            const DWORD id = f->GetId();
            HTREEITEM item = m_sort == 1 ? m_tree.AddChildItem(roots[GroupOf(*f)], text, id) : m_tree.AddRootItem(text, id);
            m_tree.SetCheck(item, id < m_selection.size() && m_selection[id] != 0);
        }
    }
    m_filling = false;
}

void CExportSelector::OnTreeItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    if (m_filling)
        return;
    const auto* nm = reinterpret_cast<const NMTREEVIEW*>(header);
    HTREEITEM item = nm->itemNew.hItem;
    const bool checked = nm->itemNew.state != 0;
    if (m_sort == 1 && !m_tree.GetParentItem(item)) {
        // A group's box ticks or clears all its features; an empty group changes nothing.
        for (HTREEITEM child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child))
            m_tree.SetCheck(child, checked);
        // SetCheck on a child raises a notification of its own, which stores that child's flag.
        // Going on from here would read the group's number as a feature id: Planes holds 5 and
        // would tick feature 5.
        return;
    }
    const DWORD_PTR id = m_tree.GetItemData(item);
    if (id < m_selection.size())
        m_selection[id] = checked ? 1 : 0;
    else if (checked)
        m_tree.SetCheck(item, FALSE); // no selection array: ticks do not stick
}

// atoi gives 0 for text without a leading number, and a negative answer of the lookup is raised to
// 0, so the result is never negative.
short CExportSelector::ExportPcs() const
{
    const int serial = std::atoi(GetDlgItemText(kPcs).c_str());
    return static_cast<short>(std::max(Pcs().EntryOfSerial(serial), 0));
}

void CExportSelector::OnExport()
{
    ReadControls();
    // "2x" or "abc" would export in coordinate system 2 or the machine's own.
    if (m_format == 1 && !CheckIntegerTexts(this, {kPcs}))
        return;
    int ticked = 0;
    for (int flag : m_selection)
        ticked += flag != 0;
    // Nothing ticked: no writer runs, and the status line keeps its earlier text.
    if (ticked == 0)
        return;
    // 1 is the writers' success value; another result, such as -1 for a cancelled file dialog, is
    // shown as a failure.
    int result = -1;
    if (m_format == 1)
        result = m_writers.ExportFeaturesAsCad(m_selection, ExportPcs());
    else if (m_format == 2)
        result = m_writers.ExportDxfPoints(nullptr, m_selection);
    else
        result = m_writers.ExportAsciiPoints(m_selection, m_precision);
    SetDlgItemText(kStatus, result == 1 ? "Exporting of data was successful" : "Exporting failed");
}

void CExportSelector::OnClearAll()
{
    std::fill(m_selection.begin(), m_selection.end(), 0);
    RefreshTree();
}

void CExportSelector::OnSelectAll()
{
    std::fill(m_selection.begin(), m_selection.end(), 1);
    RefreshTree();
}

void CExportSelector::OnSortChanged()
{
    RefreshTree();
}

void CExportSelector::OnConfigure()
{
    CDataEntry entry(this);
    // 2 and 8 are the limits OnInitDialog accepts for a stored precision, passed here together
    // with the present one.
    entry.Setup(2, m_precision, 8, 0, 761, 624, false);
    if (entry.DoModal() != IDOK)
        return;
    m_precision = static_cast<int>(entry.m_value);
    SetDlgItemText(kPrecisionText, std::to_string(m_precision));
}

// WM_DESTROY reaches the dialog while its child controls still exist, so the radio buttons can
// still be read. It comes after OK and Cancel alike, so the choices are saved either way.
void CExportSelector::OnDestroy()
{
    ReadControls();
    (void)WriteProfileInt(kSection, "Last Exp Type", m_format);
    (void)WriteProfileInt(kSection, "Last Sort Type", m_sort);
    (void)WriteProfileInt(kSection, "Last Exp Prec", m_precision);
    CDialogDefault::OnDestroy();
}
