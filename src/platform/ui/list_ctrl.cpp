/*
 * Implements a Win32-style report list on a QTreeWidget used as a flat table, one top-level item
 * per row. Item data, state bits, image index and callback marks are stored as extra roles on the
 * row, while selection and focus stay in the view. Most CListCtrl methods work on the view
 * directly; deletions, image lists and colours go as LVM_ messages to ListCtrlProc, which
 * ConnectListCtrl installs along with the signals that notify the parent. A parent's handler may
 * destroy the window in the middle of a call, so several steps look the view up again by its
 * handle afterwards.
 */
#include "platform/ui/list_ctrl.h"

#include "platform/soft_assert.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_internal.h"
#include "platform/ui/image_list.h"
#include "platform/ui/wnd_internal.h"

#include <QHeaderView>
#include <QPainter>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>

using namespace kxui;

namespace {

constexpr int kDataRole = Qt::UserRole;          // column 0: the item data
constexpr int kStateRole = Qt::UserRole + 1;     // column 0: stored state bits
constexpr int kImageRole = Qt::UserRole + 2;     // column 0: image index
constexpr int kCallbackRole = Qt::UserRole + 3;  // any column: text supplied on demand
// Selected and focused are left out because the view itself holds them; GetItemState adds them to
// the stored bits.
constexpr UINT kStoredStates = LVIS_CUT | LVIS_DROPHILITED | LVIS_OVERLAYMASK | LVIS_STATEIMAGEMASK;
constexpr int kMaxText = 260; // item texts are limited to 260 characters, terminator included

std::string CallbackText(HWND h, int row, int column, LPARAM data);

// A column's text comes from the parent when it was set so, or, never set, when the
// item's first text does.
bool IsCallback(const QTreeWidgetItem* item, int column)
{
    // An invalid flag means the column was never set, which differs from false. A row with a
    // callback in column 0 also asks for column 2, until SetText gives column 2 its own text and a
    // false flag.
    const QVariant flag = item->QTreeWidgetItem::data(column, kCallbackRole);
    if (flag.isValid())
        return flag.toBool();
    return column > 0 && item->QTreeWidgetItem::data(0, kCallbackRole).toBool();
}

// A row whose texts may be asked of the parent when shown.
class CListItem : public QTreeWidgetItem {
public:
    CListItem() : QTreeWidgetItem(UserType) {}
    QVariant data(int column, int role) const override
    {
        // The display text alone is redirected; other roles give what is stored. A row that is in
        // no view, as while InsertItem fills it, has no handle to ask through and falls back to
        // its stored text.
        if (role == Qt::DisplayRole && IsCallback(this, column)) {
            const QTreeWidget* view = treeWidget();
            const HWND h = HandleOf(view);
            if (h && view)
                return ToQt(CallbackText(h, view->indexOfTopLevelItem(const_cast<CListItem*>(this)), column,
                                         static_cast<LPARAM>(QTreeWidgetItem::data(0, kDataRole).toLongLong())));
        }
        return QTreeWidgetItem::data(column, role);
    }
};

class CListView : public QTreeWidget {
public:
    explicit CListView(QWidget* parent) : QTreeWidget(parent)
    {
        // These settings make the tree look and act like a table: no expanders, no indent, whole
        // rows selected. Uniform heights let Qt measure one row instead of all of them.
        setRootIsDecorated(false);
        setIndentation(0);
        setUniformRowHeights(true);
        setAllColumnsShowFocus(true);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setItemsExpandable(false);
        // Columns keep the width they are given, since the last one isn't stretched, and can't be
        // dragged about, so a column's number stays its position on screen.
        header()->setStretchLastSection(false);
        header()->setSectionsMovable(false);
        // A new QTreeWidget starts with one column; without this the first InsertColumn would find
        // a column already there.
        setColumnCount(0);
        // A drag of rows is the parent's to run (LVN_BEGINDRAG), not the view's own.
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
    }

    // Qt calls this when the user drags rows. The base class isn't called, so no Qt drag starts;
    // the parent gets the current row, or -1 when there is none.
    void startDrag(Qt::DropActions) override
    {
        const HWND h = HandleOf(this);
        if (!h)
            return;
        NMLISTVIEW nm;
        nm.hdr.code = static_cast<UINT>(LVN_BEGINDRAG);
        nm.iItem = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
        NotifyParent(h, nm.hdr);
    }

    // One slot for each list kind from 0 to 2, indexed by the LVSIL_ values. The view keeps
    // handles and doesn't delete the lists.
    HIMAGELIST lists[3] = {};
    COLORREF textColor = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF textBkColor = GetSysColor(COLOR_WINDOW);
    COLORREF bkColor = GetSysColor(COLOR_WINDOW);
    DWORD exStyle = 0;
    std::vector<int> formats; // per column

    // Qt gives item positions from the viewport's corner, while the control's callers count from
    // the corner of the control. The header and frame lie between the two, and this offset
    // converts one into the other.
    QPoint ViewportOffset() const { return viewport()->pos(); }

    // Runs at creation and again at each style change, so every setting is written for both values
    // of its bit.
    void ApplyStyle(DWORD style)
    {
        setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                 : QAbstractItemView::ExtendedSelection);
        header()->setVisible(!(style & LVS_NOCOLUMNHEADER));
        header()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
        viewport()->update();
    }

    void ApplyColors()
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Base, ToQColor(bkColor));
        pal.setColor(QPalette::Text, ToQColor(textColor));
        setPalette(pal);
    }

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const HWND h = HandleOf(this);
        HWND__* p = Peer(h);
        // Without the owner-draw style, or without a window object to call, Qt paints the row
        // itself.
        if (!p || !(p->style & LVS_OWNERDRAWFIXED) || !p->wnd) {
            QTreeWidget::drawRow(painter, option, index);
            return;
        }
        const int row = index.row();
        QTreeWidgetItem* item = topLevelItem(row);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_LISTVIEW;
        dis.CtlID = p->id;
        dis.itemID = static_cast<UINT>(row);
        dis.itemAction = ODA_DRAWENTIRE;
        if (item && item->isSelected())
            dis.itemState |= ODS_SELECTED;
        if (item && currentItem() == item && hasFocus())
            dis.itemState |= ODS_FOCUS;
        dis.hwndItem = h;
        const QPoint offset = ViewportOffset();
        QRect rowRect = option.rect;
        rowRect.setLeft(0);
        // The row spans the columns or the viewport, whichever is wider, so the owner can paint
        // the empty part on the right too. QRect counts its right edge as inside, hence the - 1.
        rowRect.setRight(std::max(header()->length(), viewport()->width()) - 1);
        rowRect.translate(offset);
        // CRect's right and bottom lie just outside, QRect's inside, hence the + 1. A row 20 high
        // at viewport y 40, with the viewport 24 below the control's top, gets top 64 and bottom
        // 84.
        dis.rcItem = CRect(rowRect.left(), rowRect.top(), rowRect.right() + 1, rowRect.bottom() + 1);
        dis.itemData = item ? static_cast<DWORD_PTR>(item->data(0, kDataRole).toLongLong()) : 0;
        // Saving and restoring the painter keeps a pen, font or shift left over from DrawItem out
        // of the rows painted next.
        painter->save();
        // The handler draws in control coordinates, so the painter is moved back by the same
        // offset: y 64 in the example lands on viewport y 40.
        painter->translate(-offset);
        CDC dc;
        BindPainter(dc, painter);
        dis.hDC = &dc;
        CWnd* wnd = p->wnd;
        CDispatchScope scope;
        GuardedCall([&] { wnd->DrawItem(&dis); });
        painter->restore();
    }
};

// Null for a destroyed window and for one with another kind of widget, so a fresh call after a
// notification tells whether the control still exists.
CListView* View(HWND h)
{
    HWND__* p = Peer(h);
    return p ? dynamic_cast<CListView*>(p->widget.data()) : nullptr;
}

// Asks the parent for one text by LVN_GETDISPINFO. The parent may fill the buffer or point pszText
// at storage of its own; either way the text is copied before returning. Up to 259 characters are
// read, so a text without a terminator in that span is cut there.
std::string CallbackText(HWND h, int row, int column, LPARAM data)
{
    NMLVDISPINFO info;
    info.hdr.code = LVN_GETDISPINFO;
    char buffer[kMaxText] = {};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.iSubItem = column;
    info.item.lParam = data;
    info.item.pszText = buffer;
    info.item.cchTextMax = kMaxText;
    HWND__* p = Peer(h);
    if (!p)
        return {};
    // The count is put to 0 for this request, so that texts can be asked for even while an insert,
    // delete or sort has raised it, and its old value is put back afterwards.
    const int saved = p->suppressNotify;
    p->suppressNotify = 0;
    NotifyParent(h, info.hdr);
    // The handler may have destroyed the window, so the peer is looked up again before the count
    // is written back.
    if (HWND__* alive = Peer(h))
        alive->suppressNotify = saved;
    if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACK)
        return {};
    return std::string(info.item.pszText, strnlen(info.item.pszText, kMaxText - 1));
}

std::string ItemText(HWND h, CListView* view, int row, int column)
{
    QTreeWidgetItem* item = view->topLevelItem(row);
    if (!item || column < 0)
        return {};
    // The callback is asked directly because the row number is known here; going through data()
    // would have to search for it.
    if (IsCallback(item, column))
        return CallbackText(h, row, column, static_cast<LPARAM>(item->data(0, kDataRole).toLongLong()));
    // The base class call reads the stored text without passing through CListItem::data.
    return FromQt(item->QTreeWidgetItem::data(column, Qt::DisplayRole).toString());
}

void SetText(QTreeWidgetItem* item, int column, const char* text)
{
    // LPSTR_TEXTCALLBACK is a mark, not an address of text, so it is compared before anything
    // reads the pointer. Other texts are cut to 259 characters, and null stores an empty text.
    if (text == LPSTR_TEXTCALLBACK) {
        item->setData(column, kCallbackRole, true);
        item->setText(column, QString());
    } else {
        // The flag changes before the text, so that a view reading the row on the text's change
        // signal already gets the stored text and doesn't ask the parent.
        item->setData(column, kCallbackRole, false);
        item->setText(column, ToQt(text ? std::string(text, strnlen(text, kMaxText - 1)) : std::string()));
    }
}

void NotifyItemChanged(HWND h, int row, UINT oldState, UINT newState, LPARAM data)
{
    NMLISTVIEW nm;
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.iItem = row;
    nm.uOldState = oldState;
    nm.uNewState = newState;
    nm.uChanged = LVIF_STATE;
    nm.lParam = data;
    NotifyParent(h, nm.hdr);
}

LRESULT ListCtrlProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    CListView* view = View(h);
    if (!view)
        return 0;
    // Set in advance for the cases below; the default case takes it back, so the caller can tell
    // that the message wasn't dealt with here.
    handled = true;
    switch (message) {
    case LVM_SETIMAGELIST: {
        const int which = static_cast<int>(wParam);
        if (which < 0 || which > 2)
            return 0;
        // The old handle is the result, so the caller gets back the list it had set before.
        HIMAGELIST old = view->lists[which];
        view->lists[which] = reinterpret_cast<HIMAGELIST>(lParam);
        view->viewport()->update();
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_SETTEXTCOLOR:
        view->textColor = static_cast<COLORREF>(lParam);
        view->ApplyColors();
        return TRUE;
    case LVM_SETTEXTBKCOLOR:
        view->textBkColor = static_cast<COLORREF>(lParam);
        view->viewport()->update();
        return TRUE;
    case LVM_SETBKCOLOR:
        view->bkColor = static_cast<COLORREF>(lParam);
        view->ApplyColors();
        return TRUE;
    case LVM_DELETEITEM: {
        const int row = static_cast<int>(wParam);
        QTreeWidgetItem* item = view->topLevelItem(row);
        if (!item)
            return FALSE;
        NMLISTVIEW nm;
        nm.hdr.code = LVN_DELETEITEM;
        nm.iItem = row;
        nm.lParam = static_cast<LPARAM>(item->data(0, kDataRole).toLongLong());
        // The parent is told while the row is still in place, so it can read the row and release
        // what its item data refers to. Its handler may close the window, hence the new lookup
        // that follows.
        NotifyParent(h, nm.hdr);
        if (CListView* alive = View(h)) {
            HWND__* p = Peer(h);
            // Taking out a selected row changes the selection; the raised count covers that
            // change, as the parent has already had its delete notice.
            ++p->suppressNotify;
            // takeTopLevelItem hands over ownership, so the row has to be deleted here.
            delete alive->takeTopLevelItem(row);
            --p->suppressNotify;
        }
        return TRUE;
    }
    case LVM_DELETEALLITEMS: {
        NMLISTVIEW nm;
        nm.hdr.code = LVN_DELETEALLITEMS;
        nm.iItem = -1;
        // A nonzero answer means the parent doesn't want a notice per row. On 0 it gets
        // LVN_DELETEITEM for each row, with all rows still in place.
        if (!NotifyParent(h, nm.hdr)) {
            // The view is looked up anew for each row because any of the handlers may destroy the
            // window.
            for (int row = 0; View(h) && row < View(h)->topLevelItemCount(); ++row) {
                NMLISTVIEW one;
                one.hdr.code = LVN_DELETEITEM;
                one.iItem = row;
                one.lParam = static_cast<LPARAM>(View(h)->topLevelItem(row)->data(0, kDataRole).toLongLong());
                NotifyParent(h, one.hdr);
            }
        }
        if (CListView* alive = View(h)) {
            HWND__* p = Peer(h);
            ++p->suppressNotify;
            alive->clear();
            --p->suppressNotify;
        }
        return TRUE;
    }
    case WM_STYLECHANGED:
        // lParam is read as the new style itself, not as a pointer to a STYLESTRUCT.
        view->ApplyStyle(static_cast<DWORD>(lParam));
        return 0;
    default:
        handled = false;
        return 0;
    }
}

} // namespace

QWidget* kxui::CreateListCtrlWidget(DWORD style, QWidget* parent)
{
    auto* view = new CListView(parent);
    view->ApplyStyle(style);
    view->ApplyColors();
    return view;
}

// Needs a peer that already holds the widget, since View finds the list there. The handlers
// capture the handle and not the view; the view is the context object of the connections, so Qt
// drops them when it is destroyed.
void kxui::ConnectListCtrl(HWND h)
{
    CListView* view = View(h);
    if (!view)
        return;
    Peer(h)->proc = &ListCtrlProc;
    // In a Qt scroll area mouse events arrive at the viewport and not at the outer widget, so the
    // viewport is the source named here.
    AddEventSource(h, view->viewport());
    QObject::connect(view->header(), &QHeaderView::sectionClicked, view, [h](int column) {
        NMLISTVIEW nm;
        nm.hdr.code = LVN_COLUMNCLICK;
        nm.iItem = -1;
        nm.iSubItem = column;
        NotifyParent(h, nm.hdr);
    });
    QObject::connect(view, &QTreeWidget::itemClicked, view, [h](QTreeWidgetItem* item, int column) {
        CListView* v = View(h);
        if (!v)
            return;
        NMLISTVIEW nm;
        nm.hdr.code = NM_CLICK;
        nm.iItem = v->indexOfTopLevelItem(item);
        nm.iSubItem = column;
        NotifyParent(h, nm.hdr);
    });
    QObject::connect(view, &QTreeWidget::itemDoubleClicked, view, [h](QTreeWidgetItem* item, int column) {
        CListView* v = View(h);
        if (!v)
            return;
        NMLISTVIEW nm;
        nm.hdr.code = NM_DBLCLK;
        nm.iItem = v->indexOfTopLevelItem(item);
        nm.iSubItem = column;
        NotifyParent(h, nm.hdr);
    });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     [h](const QItemSelection& selected, const QItemSelection& deselected) {
                         CListView* v = View(h);
                         if (!v)
                             return;
                         // Whole rows are selected, which yields one index per column. Keeping
                         // column 0 gives one notice per row, not three in a list of three
                         // columns.
                         auto rows = [](const QItemSelection& s) {
                             std::vector<int> out;
                             for (const QModelIndex& i : s.indexes())
                                 if (i.column() == 0)
                                     out.push_back(i.row());
                             return out;
                         };
                         // Rows that lost the selection are reported first. Moving from row 2 to
                         // row 5 sends row 2 with LVIS_SELECTED to 0, then row 5 with 0 to
                         // LVIS_SELECTED.
                         for (int row : rows(deselected))
                             NotifyItemChanged(h, row, LVIS_SELECTED, 0,
                                               static_cast<LPARAM>(v->topLevelItem(row)->data(0, kDataRole).toLongLong()));
                         for (int row : rows(selected))
                             if (View(h))
                                 NotifyItemChanged(h, row, 0, LVIS_SELECTED,
                                                   static_cast<LPARAM>(v->topLevelItem(row)->data(0, kDataRole).toLongLong()));
                     });
}

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateWindowFor(this, WndKind::ListCtrl, {}, style | WS_CHILD, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, const std::string& heading, int format, int width, int)
{
    CListView* view = View(m_hWnd);
    if (!view || column < 0)
        return -1;
    const int count = view->columnCount();
    // A number past the end appends: 7 in a list of 3 columns becomes 3.
    column = std::min(column, count);
    QTreeWidgetItem* header = view->headerItem();
    std::vector<QString> titles;
    for (int c = 0; c < count; ++c)
        titles.push_back(header->text(c));
    // Qt adds columns at the right end, so the titles are collected first, the new one is put in
    // its place, and all of them are written again once the count has grown.
    titles.insert(titles.begin() + column, ToQt(heading));
    view->formats.insert(view->formats.begin() + column, format);
    view->setColumnCount(count + 1);
    for (int c = 0; c <= count; ++c) {
        header->setText(c, titles[static_cast<size_t>(c)]);
        const int fmt = view->formats[static_cast<size_t>(c)] & LVCFMT_JUSTIFYMASK;
        header->setTextAlignment(c, fmt == LVCFMT_RIGHT ? Qt::AlignRight : fmt == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft);
    }
    // Existing rows move their texts one column on.
    for (int r = 0; r < view->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = view->topLevelItem(r);
        // Works from right to left, so each text is read before its column is overwritten.
        // Inserting at 1 in a list of 3 columns copies 2 to 3 and then 1 to 2.
        for (int c = count; c > column; --c) {
            item->setText(c, item->text(c - 1));
            // The mark is copied as stored, so a column that was never set stays unset after the
            // move.
            item->setData(c, kCallbackRole, item->QTreeWidgetItem::data(c - 1, kCallbackRole));
        }
        if (column < count) {
            // The new column gets an explicit false. Left unset in a later column, it would take
            // over column 0's mark and start asking the parent.
            item->setText(column, QString());
            item->setData(column, kCallbackRole, false);
        }
    }
    // A negative width leaves the width Qt has for the column.
    if (width >= 0)
        view->setColumnWidth(column, width);
    return column;
}

BOOL CListCtrl::DeleteColumn(int column)
{
    CListView* view = View(m_hWnd);
    if (!view || column < 0 || column >= view->columnCount())
        return FALSE;
    const int count = view->columnCount();
    QTreeWidgetItem* header = view->headerItem();
    // Moves titles and widths one column to the left. Going upwards, each column reads its right
    // neighbour before that one is overwritten; the last column is then surplus and goes when the
    // count drops.
    for (int c = column; c + 1 < count; ++c) {
        header->setText(c, header->text(c + 1));
        view->setColumnWidth(c, view->columnWidth(c + 1));
    }
    for (int r = 0; r < view->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = view->topLevelItem(r);
        for (int c = column; c + 1 < count; ++c)
            item->setText(c, item->text(c + 1));
    }
    view->formats.erase(view->formats.begin() + column);
    view->setColumnCount(count - 1);
    return TRUE;
}

BOOL CListCtrl::GetColumn(int column, LVCOLUMN* info) const
{
    CListView* view = View(m_hWnd);
    if (!view || !info || column < 0 || column >= view->columnCount())
        return FALSE;
    // Each mask bit asks for one field; fields whose bit isn't set keep the caller's values.
    if (info->mask & LVCF_FMT)
        info->fmt = view->formats[static_cast<size_t>(column)];
    if (info->mask & LVCF_WIDTH)
        info->cx = view->columnWidth(column);
    if ((info->mask & LVCF_TEXT) && info->pszText && info->cchTextMax > 0) {
        const std::string text = FromQt(view->headerItem()->text(column));
        // One place is kept for the terminator: with cchTextMax 4 the title "Width" comes back as
        // "Wid".
        const size_t n = std::min(text.size(), static_cast<size_t>(info->cchTextMax - 1));
        std::memcpy(info->pszText, text.data(), n);
        info->pszText[n] = '\0';
    }
    if (info->mask & LVCF_SUBITEM)
        info->iSubItem = column;
    return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const
{
    CListView* view = View(m_hWnd);
    return view && column >= 0 && column < view->columnCount() ? view->columnWidth(column) : 0;
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    CListView* view = View(m_hWnd);
    if (!view || column < 0 || column >= view->columnCount())
        return FALSE;
    view->setColumnWidth(column, width);
    return TRUE;
}

int CListCtrl::InsertItem(int item, const std::string& text)
{
    LVITEM info;
    info.mask = LVIF_TEXT;
    info.iItem = item;
    // The cast serves LVITEM's non-const field. SetText reads the characters and stores a copy, so
    // the string needn't outlive the call.
    info.pszText = const_cast<char*>(text.c_str());
    return InsertItem(&info);
}

int CListCtrl::InsertItem(int item, const std::string& text, int image)
{
    LVITEM info;
    info.mask = LVIF_TEXT | LVIF_IMAGE;
    info.iItem = item;
    info.pszText = const_cast<char*>(text.c_str());
    info.iImage = image;
    return InsertItem(&info);
}

int CListCtrl::InsertItem(const LVITEM* info)
{
    CListView* view = View(m_hWnd);
    if (!view || !info || info->iSubItem != 0)
        return -1;
    if (view->columnCount() == 0)
        view->setColumnCount(1);
    // An index past the end appends and a negative one inserts first. 999 in a list of 5 rows
    // gives row 5, so callers should go on with the returned row.
    const int row = std::clamp(info->iItem, 0, view->topLevelItemCount());
    auto* item = new CListItem;
    // The row is filled before it joins the view, so no change signals go out for the separate
    // fields and the view meets a complete row.
    item->setData(0, kDataRole, static_cast<qlonglong>((info->mask & LVIF_PARAM) ? info->lParam : 0));
    item->setData(0, kImageRole, (info->mask & LVIF_IMAGE) ? info->iImage : 0);
    // stateMask picks the bits the caller means, kStoredStates those a row can keep. Selection and
    // focus need a row that is in the view and follow further down.
    item->setData(0, kStateRole, (info->mask & LVIF_STATE) ? (info->state & info->stateMask & kStoredStates) : 0u);
    SetText(item, 0, (info->mask & LVIF_TEXT) ? info->pszText : nullptr);
    HWND__* p = kxui::Peer(m_hWnd);
    ++p->suppressNotify;
    // From here on the view owns the row. The raised count covers selection or focus changes that
    // the insertion itself may cause.
    view->insertTopLevelItem(row, item);
    --p->suppressNotify;
    // Runs after the count is lowered, so a row inserted as selected is reported to the parent
    // like any other selection change.
    if ((info->mask & LVIF_STATE) && (info->stateMask & (LVIS_SELECTED | LVIS_FOCUSED)))
        SetItemState(row, info->state, info->stateMask & (LVIS_SELECTED | LVIS_FOCUSED));
    return row;
}

BOOL CListCtrl::SetItem(const LVITEM* info)
{
    CListView* view = View(m_hWnd);
    QTreeWidgetItem* item = view && info ? view->topLevelItem(info->iItem) : nullptr;
    // Column 0 is accepted even when the column count is 0, as after the last column was deleted,
    // because the row and its data still exist then.
    if (!item || info->iSubItem < 0 || info->iSubItem >= std::max(1, view->columnCount()))
        return FALSE;
    if (info->mask & LVIF_TEXT)
        SetText(item, info->iSubItem, info->pszText);
    // Image, item data and state belong to the row and not to a cell, so for other columns these
    // mask bits have no effect.
    if (info->iSubItem == 0) {
        if (info->mask & LVIF_IMAGE)
            item->setData(0, kImageRole, info->iImage);
        if (info->mask & LVIF_PARAM)
            item->setData(0, kDataRole, static_cast<qlonglong>(info->lParam));
        if (info->mask & LVIF_STATE)
            SetItemState(info->iItem, info->state, info->stateMask);
    }
    view->viewport()->update();
    return TRUE;
}

BOOL CListCtrl::GetItem(LVITEM* info) const
{
    CListView* view = View(m_hWnd);
    QTreeWidgetItem* item = view && info ? view->topLevelItem(info->iItem) : nullptr;
    if (!item)
        return FALSE;
    // LPSTR_TEXTCALLBACK in pszText is no buffer and must not be written to. A buffer size of 0
    // leaves no room for the terminator, so nothing is copied then.
    if ((info->mask & LVIF_TEXT) && info->pszText && info->pszText != LPSTR_TEXTCALLBACK && info->cchTextMax > 0) {
        // For a callback column this sends LVN_GETDISPINFO, so reading an item can run the
        // parent's handler.
        const std::string text = ItemText(m_hWnd, view, info->iItem, info->iSubItem);
        const size_t n = std::min(text.size(), static_cast<size_t>(info->cchTextMax - 1));
        std::memcpy(info->pszText, text.data(), n);
        info->pszText[n] = '\0';
    }
    if (info->mask & LVIF_IMAGE)
        info->iImage = item->data(0, kImageRole).toInt();
    if (info->mask & LVIF_PARAM)
        info->lParam = static_cast<LPARAM>(item->data(0, kDataRole).toLongLong());
    if (info->mask & LVIF_STATE)
        info->state = GetItemState(info->iItem, info->stateMask);
    return TRUE;
}

BOOL CListCtrl::SetItemText(int item, int subItem, const std::string& text)
{
    LVITEM info;
    info.mask = LVIF_TEXT;
    info.iItem = item;
    info.iSubItem = subItem;
    info.pszText = const_cast<char*>(text.c_str());
    return SetItem(&info);
}

std::string CListCtrl::GetItemText(int item, int subItem) const
{
    CListView* view = View(m_hWnd);
    return view ? ItemText(m_hWnd, view, item, subItem) : std::string();
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data)
{
    LVITEM info;
    info.mask = LVIF_PARAM;
    info.iItem = item;
    info.lParam = static_cast<LPARAM>(data);
    return SetItem(&info);
}

DWORD_PTR CListCtrl::GetItemData(int item) const
{
    CListView* view = View(m_hWnd);
    QTreeWidgetItem* it = view ? view->topLevelItem(item) : nullptr;
    // A missing row gives 0, the same as a row whose data is 0.
    return it ? static_cast<DWORD_PTR>(it->data(0, kDataRole).toLongLong()) : 0;
}

// Changes just the bits in mask. Unlike inserting and sorting, it doesn't raise suppressNotify, so
// a changed selection reaches the parent as LVN_ITEMCHANGED.
BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    CListView* view = View(m_hWnd);
    if (!view)
        return FALSE;
    // Item -1 stands for all rows; the result is TRUE for an empty list too.
    if (item == -1) {
        for (int r = 0; r < view->topLevelItemCount(); ++r)
            SetItemState(r, state, mask);
        return TRUE;
    }
    QTreeWidgetItem* it = view->topLevelItem(item);
    if (!it)
        return FALSE;
    if (mask & kStoredStates) {
        const UINT old = it->data(0, kStateRole).toUInt();
        // Bits outside the mask survive: old 0x1004 with mask 0xF000 and state 0x2000 gives 0x0004
        // | 0x2000 = 0x2004.
        it->setData(0, kStateRole, (old & ~(mask & kStoredStates)) | (state & mask & kStoredStates));
    }
    if (mask & LVIS_FOCUSED) {
        // NoUpdate moves the focus without touching the selection. Taking the focus away acts on
        // the row that has it; for other rows there is nothing to clear.
        if (state & LVIS_FOCUSED)
            view->selectionModel()->setCurrentIndex(view->indexFromItem(it), QItemSelectionModel::NoUpdate);
        else if (view->currentItem() == it)
            view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    if (mask & LVIS_SELECTED)
        it->setSelected((state & LVIS_SELECTED) != 0);
    view->viewport()->update();
    return TRUE;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const
{
    CListView* view = View(m_hWnd);
    QTreeWidgetItem* it = view ? view->topLevelItem(item) : nullptr;
    if (!it)
        return 0;
    // Stored bits, selection and focus come from three places and are joined before the mask is
    // applied, so the caller sees them as one value.
    UINT state = it->data(0, kStateRole).toUInt();
    if (it->isSelected())
        state |= LVIS_SELECTED;
    if (view->currentItem() == it)
        state |= LVIS_FOCUSED;
    return state & mask;
}

int CListCtrl::GetItemCount() const
{
    CListView* view = View(m_hWnd);
    return view ? view->topLevelItemCount() : 0;
}

int CListCtrl::GetSelectedCount() const
{
    CListView* view = View(m_hWnd);
    return view ? static_cast<int>(view->selectedItems().size()) : 0;
}

// The search begins after start, so -1 includes row 0, and passing each result back in walks
// through the matches. With both flags a row must be selected and focused; with neither the next
// row is returned.
int CListCtrl::GetNextItem(int start, int flags) const
{
    CListView* view = View(m_hWnd);
    if (!view)
        return -1;
    for (int r = start + 1; r < view->topLevelItemCount(); ++r) {
        QTreeWidgetItem* it = view->topLevelItem(r);
        if ((flags & LVNI_SELECTED) && !it->isSelected())
            continue;
        if ((flags & LVNI_FOCUSED) && view->currentItem() != it)
            continue;
        return r;
    }
    return -1;
}

BOOL CListCtrl::DeleteItem(int item)
{
    // Sent as a message so that ListCtrlProc does the work, including the notice to the parent
    // before the row goes.
    return SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(item)) != 0;
}

BOOL CListCtrl::DeleteAllItems()
{
    return SendMessage(LVM_DELETEALLITEMS) != 0;
}

BOOL CListCtrl::GetItemRect(int item, CRect* rect, UINT code) const
{
    CListView* view = View(m_hWnd);
    QTreeWidgetItem* it = view ? view->topLevelItem(item) : nullptr;
    if (!it || !rect)
        return FALSE;
    const QPoint offset = view->ViewportOffset();
    const QRect cell0 = view->visualRect(view->indexFromItem(it, 0)).translated(offset);
    // Right edge of the whole row in control coordinates: columns 300 wide, scrolled by 50, with
    // the viewport at x 1, give 300 + 1 - 50 = 251. The left edge is then 1 - 50 = -49, so the
    // width is still 300.
    const int right = std::max(view->header()->length(), cell0.width()) + offset.x() - view->header()->offset();
    const CRect bounds(cell0.left(), cell0.top(), right, cell0.bottom() + 1);
    int stateWidth = 0, iconWidth = 0, cy = 0;
    ImageList_GetIconSize(view->lists[LVSIL_STATE], &stateWidth, &cy);
    if (!ImageList_GetIconSize(view->lists[LVSIL_SMALL], &iconWidth, &cy))
        iconWidth = 0;
    // State image and icon stand side by side from the row's left edge: widths 16 and 20 in a row
    // starting at 1 put the icon from 17 to 37.
    const CRect icon(bounds.left + stateWidth, bounds.top, bounds.left + stateWidth + iconWidth, bounds.bottom);
    switch (code) {
    case LVIR_ICON: *rect = icon; break;
    // The label ends with column 0, while codes other than icon and label get the row across all
    // columns.
    case LVIR_LABEL: *rect = CRect(icon.right, bounds.top, cell0.right() + 1, bounds.bottom); break;
    default: *rect = bounds; break;
    }
    return TRUE;
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const
{
    CListView* view = View(m_hWnd);
    if (!view || !info)
        return -1;
    // The point comes in control coordinates and itemAt wants viewport ones. Over the header the
    // result has a negative y, which counts as no item.
    const QPoint vp = QPoint(info->pt.x, info->pt.y) - view->ViewportOffset();
    QTreeWidgetItem* it = view->itemAt(vp);
    if (!it || vp.x() < 0 || vp.y() < 0) {
        info->flags = LVHT_NOWHERE;
        info->iItem = -1;
        return -1;
    }
    info->iItem = view->indexOfTopLevelItem(it);
    info->iSubItem = std::max(0, view->columnAt(vp.x()));
    if (GetStyle() & LVS_OWNERDRAWFIXED) {
        info->flags = LVHT_ONITEM; // an owner-drawn row is one piece
    } else {
        CRect icon;
        GetItemRect(info->iItem, &icon, LVIR_ICON);
        int stateWidth = 0, cy = 0;
        ImageList_GetIconSize(view->lists[LVSIL_STATE], &stateWidth, &cy);
        // Tested from left to right: with the icon from 17 to 37, x 10 is the state image, 20 the
        // icon and 50 the label. A point in a later column also counts as label; iSubItem tells
        // the column.
        if (info->pt.x < icon.left && stateWidth > 0)
            info->flags = LVHT_ONITEMSTATEICON;
        else if (info->pt.x < icon.right)
            info->flags = LVHT_ONITEMICON;
        else
            info->flags = LVHT_ONITEMLABEL;
    }
    return info->iItem;
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    LVHITTESTINFO info;
    info.pt = point;
    const int item = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return item;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData)
{
    CListView* view = View(m_hWnd);
    if (!view || !compare)
        return FALSE;
    // The order is worked out while the rows stay in place, so a comparer may look
    // items up; only then are the rows moved.
    const int count = view->topLevelItemCount();
    std::vector<QTreeWidgetItem*> items;
    for (int r = 0; r < count; ++r)
        items.push_back(view->topLevelItem(r));
    const auto sortParam = static_cast<LPARAM>(sortData);
    // Equal rows keep their order, so sorting by one column and then another leaves the first as
    // the order within ties. The comparer gets the two rows' item data, not row numbers.
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return compare(static_cast<LPARAM>(a->data(0, kDataRole).toLongLong()),
                       static_cast<LPARAM>(b->data(0, kDataRole).toLongLong()), sortParam) < 0;
    });
    // The comparer is the caller's code and may have closed the window, so the view is checked
    // before the rows are moved.
    if (!View(m_hWnd))
        return FALSE;
    HWND__* p = kxui::Peer(m_hWnd);
    ++p->suppressNotify;
    QTreeWidgetItem* current = view->currentItem();
    std::vector<bool> selected;
    // Rows lose selection and focus when taken out of the view. Both are noted first and put back
    // at the end under the raised count, so that a sort isn't reported as a change of selection.
    for (QTreeWidgetItem* item : items)
        selected.push_back(item->isSelected());
    // Each row taken out belongs to the items list until addTopLevelItem gives it back to the
    // view, so there must be no return between the two loops.
    while (view->topLevelItemCount() > 0)
        view->takeTopLevelItem(0);
    for (QTreeWidgetItem* item : items)
        view->addTopLevelItem(item);
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->setSelected(selected[i]);
    if (current)
        view->selectionModel()->setCurrentIndex(view->indexFromItem(current), QItemSelectionModel::NoUpdate);
    --p->suppressNotify;
    return TRUE;
}

// Returns the first row after start that meets either criterion, and doesn't wrap to the top. The
// text must equal the whole of column 0, with case ignored; for callback rows the parent is asked
// for it.
int CListCtrl::FindItem(LVFINDINFO* info, int start) const
{
    CListView* view = View(m_hWnd);
    if (!view || !info)
        return -1;
    for (int r = start + 1; r < view->topLevelItemCount(); ++r) {
        if ((info->flags & LVFI_PARAM) && static_cast<LPARAM>(view->topLevelItem(r)->data(0, kDataRole).toLongLong()) == info->lParam)
            return r;
        if ((info->flags & LVFI_STRING) && info->psz
            && ToQt(GetItemText(r, 0)).compare(ToQt(info->psz), Qt::CaseInsensitive) == 0)
            return r;
    }
    return -1;
}

BOOL CListCtrl::EnsureVisible(int item, BOOL)
{
    CListView* view = View(m_hWnd);
    QTreeWidgetItem* it = view ? view->topLevelItem(item) : nullptr;
    if (!it)
        return FALSE;
    view->scrollToItem(it);
    return TRUE;
}

BOOL CListCtrl::RedrawItems(int, int)
{
    // The row range isn't used; the whole viewport is repainted.
    if (CListView* view = View(m_hWnd))
        view->viewport()->update();
    return TRUE;
}

int CListCtrl::GetStringWidth(const std::string& text) const
{
    CListView* view = View(m_hWnd);
    return view ? QFontMetrics(view->font()).horizontalAdvance(ToQt(text)) : 0;
}

int CListCtrl::GetTopIndex() const
{
    CListView* view = View(m_hWnd);
    if (!view)
        return 0;
    // Looks one pixel inside the viewport's corner; with no row there the answer is 0, as for a
    // list scrolled to the top.
    QTreeWidgetItem* it = view->itemAt(QPoint(1, 1));
    return it ? view->indexOfTopLevelItem(it) : 0;
}

CImageList* CListCtrl::SetImageList(CImageList* list, int which)
{
    // A null list sends a null handle, which clears the slot. The answer is the handle that was
    // there before, turned into an image list object.
    const LRESULT old = SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which),
                                    reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr));
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(old));
}

CImageList* CListCtrl::GetImageList(int which) const
{
    CListView* view = View(m_hWnd);
    return view && which >= 0 && which <= 2 ? CImageList::FromHandle(view->lists[which]) : nullptr;
}

BOOL CListCtrl::SetTextColor(COLORREF color)
{
    return SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color)) != 0;
}

COLORREF CListCtrl::GetTextColor() const
{
    CListView* view = View(m_hWnd);
    // Without a view the colour getters answer CLR_NONE in place of a stored colour.
    return view ? view->textColor : CLR_NONE;
}

BOOL CListCtrl::SetTextBkColor(COLORREF color)
{
    return SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(color)) != 0;
}

COLORREF CListCtrl::GetTextBkColor() const
{
    CListView* view = View(m_hWnd);
    return view ? view->textBkColor : CLR_NONE;
}

BOOL CListCtrl::SetBkColor(COLORREF color)
{
    return SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color)) != 0;
}

COLORREF CListCtrl::GetBkColor() const
{
    CListView* view = View(m_hWnd);
    return view ? view->bkColor : CLR_NONE;
}

DWORD CListCtrl::SetExtendedStyle(DWORD style)
{
    CListView* view = View(m_hWnd);
    if (!view)
        return 0;
    const DWORD old = view->exStyle;
    view->exStyle = style;
    view->viewport()->update();
    return old;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    CListView* view = View(m_hWnd);
    return view ? view->exStyle : 0;
}
