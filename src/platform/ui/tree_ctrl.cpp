/*
 * Implements the handle-based tree control on top of QTreeWidget. A handle is the address of a
 * QTreeWidgetItem cast to HTREEITEM, so it needs no lookup table but is usable only while that
 * item lives. The calls that need the widget find it from the window handle through View and give
 * up when there is none. Item data and image numbers are kept in the item itself under custom
 * roles. ConnectTreeCtrl turns the Qt signals into notifications to the parent window, for program
 * changes as well as the operator's.
 */
#include "platform/ui/tree_ctrl.h"

#include "platform/ui/image_list.h"
#include "platform/ui/wnd_internal.h"

#include <QTreeWidget>

using namespace kxui;

namespace {

// Custom roles on column 0. UserRole + 3 is also taken: it holds the check state last reported to
// the parent, so a further role has to start at UserRole + 4.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;

class CTreeView : public QTreeWidget {
public:
    explicit CTreeView(QWidget* parent) : QTreeWidget(parent)
    {
        setHeaderHidden(true);
        setColumnCount(1);
        // With at most one selected item, the current item can stand for the selection, as
        // GetSelectedItem and the currentItemChanged handler assume.
        setSelectionMode(QAbstractItemView::SingleSelection);
    }
    // Indexed by the `which` of SetImageList: TVSIL_NORMAL is slot 0 and TVSIL_STATE is slot 2.
    HIMAGELIST lists[3] = {};
    // Set at creation and read by InsertItem for each new item, so setting it later would give no
    // boxes to items already in the tree.
    bool checkBoxes = false;
};

// Gives null both for a handle without a peer and for a window whose widget is of another class,
// so callers test the result before using it.
CTreeView* View(HWND h)
{
    HWND__* p = Peer(h);
    return p ? dynamic_cast<CTreeView*>(p->widget.data()) : nullptr;
}

QTreeWidgetItem* Item(HTREEITEM h)
{
    return reinterpret_cast<QTreeWidgetItem*>(h);
}

// A null item becomes a null handle, which lets callers pass on Qt's "no such item" result
// unchanged.
HTREEITEM Handle(QTreeWidgetItem* item)
{
    return reinterpret_cast<HTREEITEM>(item);
}

// These handles are fixed numbers, not addresses, and must not be dereferenced through Item. Null
// does not count as special, so it needs a test of its own.
bool IsSpecial(HTREEITEM h)
{
    return h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT;
}

// The font is returned by value, so it has to be written back. On an item in the tree this raises
// itemChanged, which the handler drops because the check state is the same.
void SetBold(QTreeWidgetItem* item, bool bold)
{
    QFont font = item->font(0);
    font.setBold(bold);
    item->setFont(0, font);
}

// A null item, as when a selection starts or ends with nothing, gives a null hItem and zero
// fields. The text is left out, and the mask says so.
TVITEM Describe(QTreeWidgetItem* item)
{
    TVITEM t;
    t.mask = TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    t.hItem = Handle(item);
    if (item) {
        t.lParam = static_cast<LPARAM>(item->data(0, kDataRole).toLongLong());
        t.iImage = item->data(0, kImageRole).toInt();
        t.iSelectedImage = item->data(0, kSelectedImageRole).toInt();
    }
    return t;
}

} // namespace

QWidget* kxui::CreateTreeCtrlWidget(DWORD style, QWidget* parent)
{
    auto* view = new CTreeView(parent);
    view->setRootIsDecorated((style & TVS_LINESATROOT) != 0);
    view->checkBoxes = (style & TVS_CHECKBOXES) != 0;
    return view;
}

void kxui::ConnectTreeCtrl(HWND h)
{
    CTreeView* view = View(h);
    if (!view)
        return;
    // Qt delivers the mouse events of a scroll area to its viewport, so the viewport is what gets
    // registered.
    AddEventSource(h, view->viewport());
    // Passing the view as context object ends the connection when the view is destroyed. Either
    // item can be null here.
    QObject::connect(view, &QTreeWidget::currentItemChanged, view, [h](QTreeWidgetItem* now, QTreeWidgetItem* old) {
        NMTREEVIEW nm;
        nm.hdr.code = TVN_SELCHANGED;
        nm.itemOld = Describe(old);
        nm.itemNew = Describe(now);
        NotifyParent(h, nm.hdr);
    });
    QObject::connect(view, &QTreeWidget::itemDoubleClicked, view, [h](QTreeWidgetItem*, int) {
        NMHDR hdr;
        hdr.code = NM_DBLCLK;
        NotifyParent(h, hdr);
    });
    QObject::connect(view, &QTreeWidget::itemClicked, view, [h](QTreeWidgetItem*, int) {
        NMHDR hdr;
        hdr.code = NM_CLICK;
        NotifyParent(h, hdr);
    });
    // Qt raises this for a change of text, font or data too. Ticking an empty box gives checked 1
    // against a stored 0, so it is reported; a new text leaves both equal and is dropped.
    QObject::connect(view, &QTreeWidget::itemChanged, view, [h](QTreeWidgetItem* item, int) {
        const int checked = item->data(0, Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0;
        // Only a change of the check box counts: renaming an item says nothing.
        if (item->data(0, Qt::UserRole + 3).toInt() == checked)
            return;
        // Storing the value raises itemChanged again from inside this call. The nested run finds
        // the stored value equal to the box and returns, which ends the recursion.
        item->setData(0, Qt::UserRole + 3, checked);
        NMTREEVIEW nm;
        nm.hdr.code = TVN_ITEMCHANGED;
        nm.itemNew = Describe(item);
        // Here state is plain 0 or 1, not a set of TVIS_ bits.
        nm.itemNew.state = static_cast<UINT>(checked);
        NotifyParent(h, nm.hdr);
    });
    QObject::connect(view, &QTreeWidget::itemExpanded, view, [h](QTreeWidgetItem* item) {
        NMTREEVIEW nm;
        nm.hdr.code = TVN_ITEMEXPANDED;
        nm.action = TVE_EXPAND;
        nm.itemNew = Describe(item);
        NotifyParent(h, nm.hdr);
    });
}

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateWindowFor(this, WndKind::TreeCtrl, {}, style | WS_CHILD, rect, parent, id);
}

// The other overloads end up here. The item is filled in completely before it joins the tree, so
// this setup raises no itemChanged.
HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* insert)
{
    CTreeView* view = View(m_hWnd);
    if (!view || !insert)
        return nullptr;
    const HTREEITEM parentHandle = insert->hParent;
    QTreeWidgetItem* parent = (!parentHandle || parentHandle == TVI_ROOT) ? nullptr : Item(parentHandle);
    auto* item = new QTreeWidgetItem;
    const TVITEM& t = insert->item;
    if (t.mask & TVIF_TEXT)
        item->setText(0, ToQt(t.pszText ? t.pszText : ""));
    // Fields whose mask bit is missing are stored as 0, whatever the structure holds.
    item->setData(0, kDataRole, static_cast<qlonglong>((t.mask & TVIF_PARAM) ? t.lParam : 0));
    item->setData(0, kImageRole, (t.mask & TVIF_IMAGE) ? t.iImage : 0);
    item->setData(0, kSelectedImageRole, (t.mask & TVIF_SELECTEDIMAGE) ? t.iSelectedImage : 0);
    // Bold needs both TVIF_STATE in the mask and TVIS_BOLD in stateMask; the other state bits are
    // not read.
    if ((t.mask & TVIF_STATE) && (t.stateMask & TVIS_BOLD))
        SetBold(item, (t.state & TVIS_BOLD) != 0);
    if (view->checkBoxes) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        // Matches the unchecked box, so the first tick counts as a change.
        item->setData(0, Qt::UserRole + 3, 0);
    }
    const int count = parent ? parent->childCount() : view->topLevelItemCount();
    // Appending is the default, for TVI_LAST, for null and for a sibling that is not found under
    // this parent.
    int index = count;
    const HTREEITEM after = insert->hInsertAfter;
    if (after == TVI_FIRST) {
        index = 0;
    } else if (after == TVI_SORT) {
        // Stops at the first sibling with a greater text, ignoring case, so equal texts keep their
        // insertion order. With "alpha" and "Delta" present, "beta" passes index 0 and stops at 1.
        // The result is sorted only if the siblings already were.
        index = 0;
        while (index < count) {
            QTreeWidgetItem* sibling = parent ? parent->child(index) : view->topLevelItem(index);
            if (sibling->text(0).compare(item->text(0), Qt::CaseInsensitive) > 0)
                break;
            ++index;
        }
    } else if (after && !IsSpecial(after)) {
        QTreeWidgetItem* a = Item(after);
        const int at = parent ? parent->indexOfChild(a) : view->indexOfTopLevelItem(a);
        if (at >= 0)
            index = at + 1;
    }
    HWND__* p = kxui::Peer(m_hWnd);
    // Raised just around the insertion, which can itself make Qt emit signals. It is a counter, so
    // it must be lowered once for each time it is raised.
    ++p->suppressNotify;
    if (parent)
        parent->insertChild(index, item);
    else
        view->insertTopLevelItem(index, item);
    --p->suppressNotify;
    return Handle(item);
}

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM after)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, const std::string& text, int image, int selectedImage, UINT state,
                                UINT stateMask, LPARAM data, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCT ins;
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = mask;
    // Points into `text`, so it is valid only during this call; the overload called below converts
    // it before returning.
    ins.item.pszText = text.c_str();
    ins.item.iImage = image;
    ins.item.iSelectedImage = selectedImage;
    ins.item.state = state;
    ins.item.stateMask = stateMask;
    ins.item.lParam = data;
    return InsertItem(&ins);
}

// Refuses when the tree was made without TVS_CHECKBOXES. The notification comes from the
// itemChanged handler, so setting the state a box already has sends nothing.
BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL checked)
{
    CTreeView* view = View(m_hWnd);
    if (!view || !item || IsSpecial(item) || !view->checkBoxes)
        return FALSE;
    Item(item)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM item) const
{
    CTreeView* view = View(m_hWnd);
    if (!view || !item || IsSpecial(item))
        return FALSE;
    return Item(item)->checkState(0) == Qt::Checked ? TRUE : FALSE;
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item)
{
    CTreeView* view = View(m_hWnd);
    if (!view || !item)
        return FALSE;
    if (item == TVI_ROOT)
        return DeleteAllItems();
    // The destructor takes the item out of its tree and deletes its children, so handles to the
    // whole branch become invalid.
    delete Item(item);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    CTreeView* view = View(m_hWnd);
    if (!view)
        return FALSE;
    view->clear();
    return TRUE;
}

std::string CTreeCtrl::GetItemText(HTREEITEM item) const
{
    return item && !IsSpecial(item) ? FromQt(Item(item)->text(0)) : std::string();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const std::string& text)
{
    if (!item || IsSpecial(item))
        return FALSE;
    Item(item)->setText(0, ToQt(text));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    return item && !IsSpecial(item) ? static_cast<DWORD_PTR>(Item(item)->data(0, kDataRole).toLongLong()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    if (!item || IsSpecial(item))
        return FALSE;
    Item(item)->setData(0, kDataRole, static_cast<qlonglong>(data));
    return TRUE;
}

// On FALSE both output arguments keep their old values.
BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    if (!item || IsSpecial(item))
        return FALSE;
    image = Item(item)->data(0, kImageRole).toInt();
    selectedImage = Item(item)->data(0, kSelectedImageRole).toInt();
    return TRUE;
}

// Nothing is stored separately: bold is read from the font and expansion from the view. A bold,
// expanded item has 0x30, and a mask of 0x10 leaves 0x10.
UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    if (!item || IsSpecial(item))
        return 0;
    UINT state = Item(item)->font(0).bold() ? TVIS_BOLD : 0;
    if (Item(item)->isExpanded())
        state |= TVIS_EXPANDED;
    return state & mask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    if (!item || IsSpecial(item))
        return FALSE;
    if (mask & TVIS_BOLD)
        SetBold(Item(item), (state & TVIS_BOLD) != 0);
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    CTreeView* view = View(m_hWnd);
    return view && view->topLevelItemCount() > 0 ? Handle(view->topLevelItem(0)) : nullptr;
}

// Null and TVI_ROOT both mean the invisible root, whose first child is the first top-level item.
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    if (!item || item == TVI_ROOT)
        return GetRootItem();
    QTreeWidgetItem* it = Item(item);
    return it->childCount() > 0 ? Handle(it->child(0)) : nullptr;
}

// Qt reports no parent for a top-level item, so its siblings are looked up in the view instead.
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    CTreeView* view = View(m_hWnd);
    if (!view || !item || IsSpecial(item))
        return nullptr;
    QTreeWidgetItem* it = Item(item);
    if (QTreeWidgetItem* parent = it->parent()) {
        const int i = parent->indexOfChild(it);
        return i + 1 < parent->childCount() ? Handle(parent->child(i + 1)) : nullptr;
    }
    const int i = view->indexOfTopLevelItem(it);
    return i >= 0 && i + 1 < view->topLevelItemCount() ? Handle(view->topLevelItem(i + 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const
{
    CTreeView* view = View(m_hWnd);
    if (!view || !item || IsSpecial(item))
        return nullptr;
    QTreeWidgetItem* it = Item(item);
    if (QTreeWidgetItem* parent = it->parent()) {
        const int i = parent->indexOfChild(it);
        return i > 0 ? Handle(parent->child(i - 1)) : nullptr;
    }
    const int i = view->indexOfTopLevelItem(it);
    return i > 0 ? Handle(view->topLevelItem(i - 1)) : nullptr;
}

// A top-level item gives null, not TVI_ROOT.
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const
{
    return item && !IsSpecial(item) ? Handle(Item(item)->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    CTreeView* view = View(m_hWnd);
    return view ? Handle(view->currentItem()) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const
{
    switch (code) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(item);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(item);
    case TVGN_PARENT: return GetParentItem(item);
    case TVGN_CHILD: return GetChildItem(item);
    case TVGN_CARET: return GetSelectedItem();
    default: return nullptr;
    }
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    return item && !IsSpecial(item) && Item(item)->childCount() > 0;
}

// Walks the whole tree on each call, collapsed branches included, so the cost grows with the
// number of items.
UINT CTreeCtrl::GetCount() const
{
    CTreeView* view = View(m_hWnd);
    if (!view)
        return 0;
    UINT count = 0;
    for (QTreeWidgetItemIterator it(view); *it; ++it)
        ++count;
    return count;
}

// Null or a special handle clears the current item.
BOOL CTreeCtrl::SelectItem(HTREEITEM item)
{
    CTreeView* view = View(m_hWnd);
    if (!view)
        return FALSE;
    view->setCurrentItem(item && !IsSpecial(item) ? Item(item) : nullptr);
    return TRUE;
}

// TRUE means the code was known, not that the item changed.
BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    if (!item || IsSpecial(item))
        return FALSE;
    QTreeWidgetItem* it = Item(item);
    switch (code) {
    case TVE_EXPAND: it->setExpanded(true); break;
    case TVE_COLLAPSE: it->setExpanded(false); break;
    case TVE_TOGGLE: it->setExpanded(!it->isExpanded()); break;
    default: return FALSE;
    }
    return TRUE;
}

BOOL CTreeCtrl::SetItemHasChildren(HTREEITEM item, BOOL hasChildren)
{
    if (!item || IsSpecial(item))
        return FALSE;
    Item(item)->setChildIndicatorPolicy(hasChildren ? QTreeWidgetItem::ShowIndicator
                                                    : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    CTreeView* view = View(m_hWnd);
    if (!view || !item || IsSpecial(item))
        return FALSE;
    view->scrollToItem(Item(item));
    return TRUE;
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int which)
{
    CTreeView* view = View(m_hWnd);
    if (!view || which < 0 || which > 2)
        return nullptr;
    // Read before the slot is overwritten, because the caller gets the previous list back.
    HIMAGELIST old = view->lists[which];
    view->lists[which] = list ? list->GetSafeHandle() : nullptr;
    return CImageList::FromHandle(old);
}
