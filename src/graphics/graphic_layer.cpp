/*
 * Registers the dialog's layout and runs its buttons over the stored views of a part program. Tree
 * items carry the view's id as item data, and the handlers act on the id of the selected item,
 * with 0 standing for no usable selection. Adding copies from the graphics manager's current view
 * into the program, applying goes the other way. The program pointer may be null, and then nothing
 * is stored or applied.
 */
#include "graphics/graphic_layer.h"

#include "graphics/graphics_manager.h"
#include "graphics/stored_views.h"
#include "model/main_object.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

namespace {

const CDialogTemplateRegistration kGraphicLayerTemplate(CGraphicLayer::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(
        CGraphicLayer::IDD, "Graphic Views Control",
        Column{Row{Tree(CGraphicLayer::kTree, TVS_HASLINES | TVS_SHOWSELALWAYS).Width(220).Height(160),
                   Column{Push(CGraphicLayer::kAddNew, "Add &New"), Push(CGraphicLayer::kDelete, "&Delete"),
                          Push(CGraphicLayer::kSetActive, "Set &Active"), Push(CGraphicLayer::kShow, "&Show"),
                          Stretch()}},
               Row{Label("Name:"), Edit(CGraphicLayer::kName).Width(150), Push(CGraphicLayer::kRename, "&Rename")},
               Static(CGraphicLayer::kCurrent).Stretch(), Row{Stretch(), DefPush(IDOK, "OK")}});
});

} // namespace

IMPLEMENT_DYNAMIC(CGraphicLayer, CDialogDefault)

BEGIN_MESSAGE_MAP(CGraphicLayer, CDialogDefault)
    ON_BN_CLICKED(CGraphicLayer::kDelete, OnDelete)
    ON_BN_CLICKED(CGraphicLayer::kAddNew, OnAddNew)
    ON_BN_CLICKED(CGraphicLayer::kSetActive, OnSetActive)
    ON_BN_CLICKED(CGraphicLayer::kShow, OnShow)
    ON_BN_CLICKED(CGraphicLayer::kRename, OnRename)
END_MESSAGE_MAP()

CGraphicLayer::CGraphicLayer(GraphicsManager& graphics, MainObject* program, CWnd* parent)
    : CDialogDefault(IDD, parent), m_graphics(graphics), m_program(program)
{
}

BOOL CGraphicLayer::OnInitDialog()
{
    // The base call has to come first: as in MFC, it runs the data exchange that attaches m_tree
    // to its control, which FillViewTree needs.
    CDialogDefault::OnInitDialog();
    FillViewTree();
    return TRUE;
}

void CGraphicLayer::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    DDX_Control(pDX, kTree, m_tree);
    DDX_Text(pDX, kCurrent, m_currentText);
}

void CGraphicLayer::FillViewTree()
{
    // Without a program, or with header value 1025 at 0, tree and label stay untouched; the tree
    // is not even cleared.
    if (!m_program || m_program->AccessHeaderValue(1025, 0) == 0)
        return;
    const int active = GetActiveView(*m_program);
    m_tree.DeleteAllItems();
    for (const StoredViewEntry& v : ListStoredViews(*m_program)) {
        m_tree.AddRootItem(v.name, static_cast<DWORD>(v.id));
        if (v.id == active)
            m_currentText = Format("Current View :%s", v.name.c_str());
    }
    SetDlgItemText(kCurrent, m_currentText);
}

int CGraphicLayer::SelectedId() const
{
    const HTREEITEM item = m_tree.GetSelectedItem();
    // No selection and item data 0 look the same to the callers, so an item added without a stored
    // view cannot be renamed, deleted or applied.
    return item ? static_cast<int>(m_tree.GetItemData(item)) : 0;
}

void CGraphicLayer::OnAddNew()
{
    const int id = m_program ? AddStoredView(*m_program, m_graphics.View()) : 0;
    if (id == 0) {
        // No first record keeps views: the item shows, nothing is stored.
        m_tree.AddRootItem("Viewport 1", 0);
        return;
    }
    m_tree.AddRootItem(Format("Viewport %d", id), static_cast<DWORD>(id));
}

void CGraphicLayer::OnDelete()
{
    const int id = SelectedId();
    if (id == 0 || !m_program)
        return;
    (void)DeleteStoredView(*m_program, id);
    // FillViewTree can return before it clears the tree, so the items are removed here first;
    // otherwise a deleted view could stay listed.
    m_tree.DeleteAllItems();
    FillViewTree();
}

void CGraphicLayer::OnRename()
{
    const int id = SelectedId();
    const std::string name = GetDlgItemText(kName);
    if (id == 0 || !m_program || name.empty())
        return;
    if (RenameStoredView(*m_program, id, name))
        m_tree.SetItemText(m_tree.GetSelectedItem(), name);
}

bool CGraphicLayer::ApplyView()
{
    const int id = SelectedId();
    if (id == 0 || !m_program || !ApplyStoredView(*m_program, id, m_graphics.View()))
        return false;
    // Only the id is at hand, so the list is read again for the label: a view named Top gives
    // "Current View :Top".
    for (const StoredViewEntry& v : ListStoredViews(*m_program))
        if (v.id == id)
            m_currentText = Format("Current View :%s", v.name.c_str());
    SetDlgItemText(kCurrent, m_currentText);
    return true;
}

void CGraphicLayer::OnSetActive()
{
    if (!ApplyView())
        return;
    m_applied = true;
    EndDialog(IDOK);
}

void CGraphicLayer::OnShow()
{
    if (!ApplyView())
        return;
    // Unlike OnSetActive this leaves the dialog open, so m_applied stays set however the dialog is
    // closed later.
    m_applied = true;
    m_graphics.ExecuteCommand(1007);
}
