/*
 * Implements CComboBox on top of a QComboBox, which holds the entries, the selection and the edit
 * text. Methods fetch that widget first and fail, mostly with CB_ERR, when there is none. The list
 * is in one of two modes: ordinary entries with a number stored beside each text, or a
 * VirtualTexts model that asks a callback. SetVirtualItems enters the second mode and ResetContent
 * leaves it; in between, the methods that edit entries refuse.
 */
#include "platform/ui/combo_box.h"

#include "platform/ui/wnd_internal.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>

#include <algorithm>

using namespace kxui;

namespace {

// Keeps the layer's own changes from being reported as the operator's.
struct Quiet {
    // A count rather than a flag, so nested guards work: notifications stay suppressed until the
    // outermost one ends. The peer is not owned and must outlive the guard.
    explicit Quiet(const CWnd* w) : p(Peer(w)) { if (p) ++p->suppressNotify; }
    ~Quiet() { if (p) --p->suppressNotify; }
    HWND__* p;
};

int Find(const QComboBox* combo, int startAfter, const std::string& text, bool exact)
{
    const int count = combo->count();
    if (count == 0)
        return CB_ERR;
    const QString wanted = ToQt(text);
    // The search wraps round and tries startAfter itself last. With 5 entries and startAfter 3 the
    // order is 4, 0, 1, 2, 3; with startAfter 4, first is 5 and the modulo brings it to 0. An
    // index out of range starts at the top.
    const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        const QString item = combo->itemText(i);
        if (exact ? item.compare(wanted, Qt::CaseInsensitive) == 0 : item.startsWith(wanted, Qt::CaseInsensitive))
            return i;
    }
    return CB_ERR;
}

// Entries whose texts the owner gives as they are shown: nothing is kept per entry.
class VirtualTexts final : public QAbstractListModel {
public:
    VirtualTexts(int count, std::function<std::string(int)> text, QObject* parent)
        : QAbstractListModel(parent), m_count(count), m_text(std::move(text))
    {
    }
    // A flat list: rows exist only under the invalid root index, and an entry has no children.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Keeps the callback from being asked for an index outside 0 to m_count - 1.
        if (!index.isValid() || index.row() < 0 || index.row() >= m_count)
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return ToQt(m_text(index.row()));
        if (role == Qt::UserRole)
            return QVariant::fromValue<qulonglong>(0);
        return {};
    }

private:
    int m_count;
    std::function<std::string(int)> m_text;
};

// The mode is read from the model's type, so no separate flag can get out of step with it.
bool IsVirtual(const QComboBox* combo)
{
    return dynamic_cast<const VirtualTexts*>(combo->model()) != nullptr;
}

} // namespace

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateWindowFor(this, WndKind::Combo, {}, style | WS_CHILD, rect, parent, id);
}

int CComboBox::AddString(const std::string& text)
{
    auto* combo = WidgetAs<QComboBox>(this);
    if (!combo || IsVirtual(combo))
        return CB_ERR;
    Quiet quiet(this);
    int index = combo->count();
    // The new text goes after entries that compare equal: "b" added to "a", "B", "c" gets index 2.
    // This relies on the list being in order already, which InsertString does not keep.
    if (GetStyle() & CBS_SORT) {
        const QString t = ToQt(text);
        index = 0;
        while (index < combo->count() && combo->itemText(index).compare(t, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    combo->insertItem(index, ToQt(text), QVariant::fromValue<qulonglong>(0));
    // Qt makes the first entry added to an empty box current; an editable box goes back to having
    // none.
    if (combo->isEditable() && combo->count() == 1)
        combo->setCurrentIndex(-1);
    return index;
}

int CComboBox::InsertString(int index, const std::string& text)
{
    auto* combo = WidgetAs<QComboBox>(this);
    if (!combo || IsVirtual(combo) || index > combo->count())
        return CB_ERR;
    Quiet quiet(this);
    // A negative index appends, as does one equal to the count; only a larger one is refused
    // above.
    if (index < 0)
        index = combo->count();
    combo->insertItem(index, ToQt(text), QVariant::fromValue<qulonglong>(0));
    return index;
}

int CComboBox::DeleteString(UINT index)
{
    auto* combo = WidgetAs<QComboBox>(this);
    if (!combo || IsVirtual(combo) || static_cast<int>(index) >= combo->count())
        return CB_ERR;
    Quiet quiet(this);
    combo->removeItem(static_cast<int>(index));
    return combo->count();
}

void CComboBox::ResetContent()
{
    auto* combo = WidgetAs<QComboBox>(this);
    if (!combo)
        return;
    Quiet quiet(this);
    // clear() removes rows through the model, which VirtualTexts does not support, so the model is
    // replaced instead. With a standard model in place IsVirtual is false and AddString works
    // again.
    if (IsVirtual(combo))
        combo->setModel(new QStandardItemModel(0, 1, combo)); // the box deletes the list it owned
    else
        combo->clear();
}

// The callback moves into the model, so whatever it captures must last until the model is replaced
// or the box is destroyed. A second call replaces the first list, and a negative count gives an
// empty one.
void CComboBox::SetVirtualItems(int count, std::function<std::string(int)> text)
{
    auto* combo = WidgetAs<QComboBox>(this);
    if (!combo)
        return;
    Quiet quiet(this);
    // Sizing the box to its contents would ask for every text; the popup's rows are all
    // of one height, so it asks only for those it shows.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* view = qobject_cast<QListView*>(combo->view()))
        view->setUniformItemSizes(true);
    combo->setModel(new VirtualTexts(std::max(count, 0), std::move(text), combo));
    // Qt selects an entry by itself when it gets a new model; the list is meant to start with no
    // selection.
    combo->setCurrentIndex(-1);
}

int CComboBox::GetCount() const
{
    auto* combo = WidgetAs<QComboBox>(this);
    return combo ? combo->count() : CB_ERR;
}

// The text comparison is case-sensitive: with "ball" typed over the entry "Ball" there is no
// selection, although FindStringExact would find that entry.
int CComboBox::GetCurSel() const
{
    auto* combo = WidgetAs<QComboBox>(this);
    if (!combo)
        return CB_ERR;
    const int i = combo->currentIndex();
    // An editable box whose text no longer matches its entry has no selection.
    if (i >= 0 && combo->isEditable() && combo->currentText() != combo->itemText(i))
        return CB_ERR;
    return i < 0 ? CB_ERR : i;
}

int CComboBox::SetCurSel(int index)
{
    auto* combo = WidgetAs<QComboBox>(this);
    if (!combo)
        return CB_ERR;
    Quiet quiet(this);
    // Clearing with -1 takes this path too, so CB_ERR here does not always mean a mistake. The
    // edit text is emptied as well, which removes anything typed by hand.
    if (index < 0 || index >= combo->count()) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(QString());
        return CB_ERR;
    }
    combo->setCurrentIndex(index);
    return index;
}

std::string CComboBox::GetLBText(int index) const
{
    auto* combo = WidgetAs<QComboBox>(this);
    if (!combo || index < 0 || index >= combo->count())
        return {};
    return FromQt(combo->itemText(index));
}

int CComboBox::GetLBTextLen(int index) const
{
    auto* combo = WidgetAs<QComboBox>(this);
    if (!combo || index < 0 || index >= combo->count())
        return CB_ERR;
    // Counts the bytes of the converted std::string, which can differ from the number of
    // characters. In a virtual list this asks the callback for the text.
    return static_cast<int>(GetLBText(index).size());
}

DWORD_PTR CComboBox::GetItemData(int index) const
{
    auto* combo = WidgetAs<QComboBox>(this);
    // CB_ERR converted to DWORD_PTR has all bits set, so an entry storing that same value cannot
    // be told from a failure.
    if (!combo || index < 0 || index >= combo->count())
        return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(combo->itemData(index).toULongLong());
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    auto* combo = WidgetAs<QComboBox>(this);
    if (!combo || IsVirtual(combo) || index < 0 || index >= combo->count())
        return CB_ERR;
    combo->setItemData(index, QVariant::fromValue<qulonglong>(data));
    return 0;
}

int CComboBox::FindString(int startAfter, const std::string& text) const
{
    auto* combo = WidgetAs<QComboBox>(this);
    return combo ? Find(combo, startAfter, text, false) : CB_ERR;
}

int CComboBox::FindStringExact(int startAfter, const std::string& text) const
{
    auto* combo = WidgetAs<QComboBox>(this);
    return combo ? Find(combo, startAfter, text, true) : CB_ERR;
}

// Matches by prefix, as FindString does, and leaves the present selection alone when nothing
// matches.
int CComboBox::SelectString(int startAfter, const std::string& text)
{
    const int i = FindString(startAfter, text);
    if (i != CB_ERR)
        SetCurSel(i);
    return i;
}

BOOL CComboBox::LimitText(int maxChars)
{
    auto* combo = WidgetAs<QComboBox>(this);
    if (!combo || !combo->lineEdit())
        return FALSE;
    // Zero or less goes back to 32767, the default limit of a QLineEdit. A box that is not
    // editable has no line edit and was refused above.
    combo->lineEdit()->setMaxLength(maxChars > 0 ? maxChars : 32767);
    return TRUE;
}

void CComboBox::ShowDropDown(BOOL show)
{
    if (auto* combo = WidgetAs<QComboBox>(this)) {
        if (show)
            combo->showPopup();
        else
            combo->hidePopup();
    }
}
