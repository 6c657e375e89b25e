#include "platform/ui/list_box.h"

#include "platform/ui/wnd_internal.h"

#include <QListWidget>

using namespace kxui;

namespace {

constexpr int kDataRole = Qt::UserRole;

struct Quiet {
    explicit Quiet(const CWnd* w) : p(Peer(w)) { if (p) ++p->suppressNotify; }
    ~Quiet() { if (p) --p->suppressNotify; }
    HWND__* p;
};

int Find(const QListWidget* list, int startAfter, const std::string& text, bool exact)
{
    const int count = list->count();
    if (count == 0)
        return LB_ERR;
    const QString wanted = ToQt(text);
    const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        const QString item = list->item(i)->text();
        if (exact ? item.compare(wanted, Qt::CaseInsensitive) == 0 : item.startsWith(wanted, Qt::CaseInsensitive))
            return i;
    }
    return LB_ERR;
}

QListWidgetItem* ItemAt(const CWnd* w, int index)
{
    auto* list = WidgetAs<QListWidget>(w);
    return list && index >= 0 && index < list->count() ? list->item(index) : nullptr;
}

} // namespace

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateWindowFor(this, WndKind::ListBox, {}, style | WS_CHILD, rect, parent, id);
}

int CListBox::AddString(const std::string& text)
{
    auto* list = WidgetAs<QListWidget>(this);
    if (!list)
        return LB_ERR;
    int index = list->count();
    if (GetStyle() & LBS_SORT) {
        const QString t = ToQt(text);
        index = 0;
        while (index < list->count() && list->item(index)->text().compare(t, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    return InsertString(index, text);
}

int CListBox::InsertString(int index, const std::string& text)
{
    auto* list = WidgetAs<QListWidget>(this);
    if (!list || index > list->count())
        return LB_ERR;
    Quiet quiet(this);
    if (index < 0)
        index = list->count();
    auto* item = new QListWidgetItem(ToQt(text));
    item->setData(kDataRole, QVariant::fromValue<qulonglong>(0));
    list->insertItem(index, item);
    return index;
}

int CListBox::DeleteString(UINT index)
{
    auto* list = WidgetAs<QListWidget>(this);
    if (!list || static_cast<int>(index) >= list->count())
        return LB_ERR;
    Quiet quiet(this);
    delete list->takeItem(static_cast<int>(index));
    return list->count();
}

void CListBox::ResetContent()
{
    if (auto* list = WidgetAs<QListWidget>(this)) {
        Quiet quiet(this);
        list->clear();
    }
}

void CListBox::SetContent(const std::vector<std::string>& texts, const std::vector<DWORD_PTR>& data)
{
    auto* list = WidgetAs<QListWidget>(this);
    if (!list)
        return;
    Quiet quiet(this);
    list->clear();
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        shown.push_back(ToQt(text));
    // One insertion for the whole list; the data goes onto the items afterwards, which
    // lays nothing out again.
    list->addItems(shown);
    for (size_t i = 0; i < texts.size() && i < data.size(); ++i)
        if (data[i] != 0)
            list->item(static_cast<int>(i))->setData(kDataRole, QVariant::fromValue<qulonglong>(data[i]));
}

int CListBox::GetCount() const
{
    auto* list = WidgetAs<QListWidget>(this);
    return list ? list->count() : LB_ERR;
}

int CListBox::GetCurSel() const
{
    auto* list = WidgetAs<QListWidget>(this);
    if (!list)
        return LB_ERR;
    if (list->selectionMode() != QAbstractItemView::SingleSelection)
        return list->currentRow() >= 0 ? list->currentRow() : LB_ERR;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? LB_ERR : list->row(selected.front());
}

int CListBox::SetCurSel(int index)
{
    auto* list = WidgetAs<QListWidget>(this);
    if (!list)
        return LB_ERR;
    Quiet quiet(this);
    if (index < 0 || index >= list->count()) {
        list->clearSelection();
        return LB_ERR;
    }
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

std::string CListBox::GetText(int index) const
{
    QListWidgetItem* item = ItemAt(this, index);
    return item ? FromQt(item->text()) : std::string();
}

int CListBox::GetTextLen(int index) const
{
    return ItemAt(this, index) ? static_cast<int>(GetText(index).size()) : LB_ERR;
}

DWORD_PTR CListBox::GetItemData(int index) const
{
    QListWidgetItem* item = ItemAt(this, index);
    return item ? static_cast<DWORD_PTR>(item->data(kDataRole).toULongLong()) : static_cast<DWORD_PTR>(LB_ERR);
}

int CListBox::SetItemData(int index, DWORD_PTR data)
{
    QListWidgetItem* item = ItemAt(this, index);
    if (!item)
        return LB_ERR;
    item->setData(kDataRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

int CListBox::GetSel(int index) const
{
    QListWidgetItem* item = ItemAt(this, index);
    return item ? (item->isSelected() ? 1 : 0) : LB_ERR;
}

int CListBox::SetSel(int index, BOOL select)
{
    auto* list = WidgetAs<QListWidget>(this);
    if (!list)
        return LB_ERR;
    Quiet quiet(this);
    if (index == -1) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(select != FALSE);
        return 0;
    }
    QListWidgetItem* item = ItemAt(this, index);
    if (!item)
        return LB_ERR;
    item->setSelected(select != FALSE);
    return 0;
}

int CListBox::GetSelCount() const
{
    auto* list = WidgetAs<QListWidget>(this);
    return list ? static_cast<int>(list->selectedItems().size()) : LB_ERR;
}

std::vector<int> CListBox::GetSelItems() const
{
    std::vector<int> rows;
    if (auto* list = WidgetAs<QListWidget>(this))
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                rows.push_back(i);
    return rows;
}

int CListBox::FindString(int startAfter, const std::string& text) const
{
    auto* list = WidgetAs<QListWidget>(this);
    return list ? Find(list, startAfter, text, false) : LB_ERR;
}

int CListBox::FindStringExact(int startAfter, const std::string& text) const
{
    auto* list = WidgetAs<QListWidget>(this);
    return list ? Find(list, startAfter, text, true) : LB_ERR;
}

int CListBox::SelectString(int startAfter, const std::string& text)
{
    const int i = FindString(startAfter, text);
    if (i != LB_ERR)
        SetCurSel(i);
    return i;
}

int CListBox::GetTopIndex() const
{
    auto* list = WidgetAs<QListWidget>(this);
    if (!list)
        return LB_ERR;
    QListWidgetItem* item = list->itemAt(1, 1);
    return item ? list->row(item) : 0;
}

int CListBox::SetTopIndex(int index)
{
    QListWidgetItem* item = ItemAt(this, index);
    if (!item)
        return LB_ERR;
    WidgetAs<QListWidget>(this)->scrollToItem(item, QAbstractItemView::PositionAtTop);
    return 0;
}

int CListBox::GetCaretIndex() const
{
    auto* list = WidgetAs<QListWidget>(this);
    return list ? list->currentRow() : LB_ERR;
}

int CListBox::SetCaretIndex(int index, BOOL)
{
    auto* list = WidgetAs<QListWidget>(this);
    if (!list || !ItemAt(this, index))
        return LB_ERR;
    Quiet quiet(this);
    list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    return 0;
}
