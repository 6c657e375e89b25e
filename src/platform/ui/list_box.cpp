/*
 * Implements a Win32-style list box on a QListView whose model keeps the texts and item data
 * itself. CreateListBoxWidget joins view, model and delegate; the CListBox methods find them again
 * through View and Model and translate between row numbers and Qt indexes. Without a widget they
 * answer LB_ERR or an empty result, or do nothing. Changes of content and selection run under
 * Quiet, which raises the peer's suppressNotify count while they last. The delegate keeps one size
 * for all lines and uses the model's revision and longest row to tell when to measure again.
 */
#include "platform/ui/list_box.h"

#include "platform/ui/wnd_internal.h"

#include <QAbstractListModel>
#include <QFontInfo>
#include <QItemSelectionModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

using namespace kxui;

namespace {

constexpr int kDataRole = Qt::UserRole;

// The entries of a list box: Windows-1252 texts with their item data. The toolkit asks for
// the texts of the lines in view only, so a list of many thousand lines holds no toolkit
// object per line.
class LineModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // A valid parent is itself a line, and lines have no children; the rows hang under the
        // invalid root index.
        return parent.isValid() ? 0 : Count();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= Count())
            return {};
        const auto row = static_cast<size_t>(index.row());
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return ToQt(m_texts[row]);
        if (role == kDataRole)
            return QVariant::fromValue<qulonglong>(m_data[row]);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    [[nodiscard]] int Count() const { return static_cast<int>(m_texts.size()); }
    // Text, Data and SetData don't check the row, so callers test it with ValidRow or take it from
    // a loop up to Count().
    [[nodiscard]] const std::string& Text(int row) const { return m_texts[static_cast<size_t>(row)]; }
    [[nodiscard]] DWORD_PTR Data(int row) const { return m_data[static_cast<size_t>(row)]; }
    void SetData(int row, DWORD_PTR data) { m_data[static_cast<size_t>(row)] = data; }

    // A row equal to Count() appends. Text and data go in together, so both vectors keep one entry
    // per row. Changed() comes before endInsertRows because that call tells the view, which may
    // measure at once and must not meet the old longest row.
    void Insert(int row, const std::string& text)
    {
        beginInsertRows(QModelIndex(), row, row);
        m_texts.insert(m_texts.begin() + row, text);
        m_data.insert(m_data.begin() + row, 0);
        Changed();
        endInsertRows();
    }
    void Remove(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        m_texts.erase(m_texts.begin() + row);
        m_data.erase(m_data.begin() + row);
        Changed();
        endRemoveRows();
    }
    void Replace(std::vector<std::string> texts, std::vector<DWORD_PTR> data)
    {
        // A reset makes the view drop its selection, current line and stored indexes, so nothing
        // still points into the old content.
        beginResetModel();
        m_texts = std::move(texts);
        m_data = std::move(data);
        // Missing data become 0 and surplus data are cut: three texts with one value give that
        // value, 0, 0.
        m_data.resize(m_texts.size(), 0);
        Changed();
        endResetModel();
    }

    /// Moves on with every change of the texts.
    [[nodiscard]] unsigned Revision() const { return m_revision; }
    /// The row of the text of most characters (-1 for an empty list).
    [[nodiscard]] int LongestRow() const
    {
        // The scan runs once per change, and its result is kept until Changed() puts kUnknown
        // back. The mark is -2 because -1 is the real answer for an empty list. The first of
        // equally long texts wins: lengths 3, 5, 5 give row 1.
        if (m_longestRow == kUnknown) {
            m_longestRow = -1;
            size_t longest = 0;
            for (size_t i = 0; i < m_texts.size(); ++i)
                if (m_longestRow < 0 || m_texts[i].size() > longest) {
                    longest = m_texts[i].size();
                    m_longestRow = static_cast<int>(i);
                }
        }
        return m_longestRow;
    }

private:
    static constexpr int kUnknown = -2;
    void Changed()
    {
        ++m_revision;
        m_longestRow = kUnknown;
    }

    std::vector<std::string> m_texts;
    std::vector<DWORD_PTR> m_data;
    unsigned m_revision = 0;
    mutable int m_longestRow = kUnknown;
};

// Every entry is one line of text in the list's font, so the toolkit's size of one entry,
// measured for the widest line, stands for every entry. Measuring each entry (a text layout
// apiece) made laying out a list of many thousand lines take most of a second.
class LineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The index serves to reach the model; the size returned is the same for every row once the
    // list has lines.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* model = static_cast<const LineModel*>(index.model());
        if (!model)
            return QStyledItemDelegate::sizeHint(option, index);
        const bool fontChanged = option.font != m_font || option.decorationSize != m_decorationSize;
        if (fontChanged)
            m_fixedPitch = QFontInfo(option.font).fixedPitch();
        // In a fixed-pitch font the line of most characters is the widest; otherwise every
        // line is measured when any changes. The first line stands for an empty one's height.
        const int longestRow = model->LongestRow();
        if (longestRow < 0)
            return QStyledItemDelegate::sizeHint(option, index);
        const size_t longest = model->Text(longestRow).size();
        // With fixed pitch, adding a line of 30 characters to a list whose longest has 40 leaves
        // the width alone and costs no measuring. In other fonts a shorter text can be the wider
        // one, so any new revision measures all lines again.
        const bool stale = m_fixedPitch ? longest != m_longest : model->Revision() != m_revision;
        if (fontChanged || stale || !m_size.isValid()) {
            m_font = option.font;
            m_decorationSize = option.decorationSize;
            m_revision = model->Revision();
            m_longest = longest;
            m_size = QStyledItemDelegate::sizeHint(option, model->index(0, 0));
            if (m_fixedPitch)
                m_size = m_size.expandedTo(QStyledItemDelegate::sizeHint(option, model->index(longestRow, 0)));
            else
                for (int row = 1; row < model->Count(); ++row)
                    m_size = m_size.expandedTo(QStyledItemDelegate::sizeHint(option, model->index(row, 0)));
        }
        return m_size;
    }

private:
    // The cache is mutable because Qt calls sizeHint as const. It is keyed by the revision number
    // and not by the model, so one delegate must not serve two lists: their numbers could agree
    // while their texts differ.
    mutable QFont m_font;
    mutable QSize m_decorationSize;
    mutable bool m_fixedPitch = false;
    mutable unsigned m_revision = 0;
    mutable size_t m_longest = 0;
    mutable QSize m_size;
};

// A count instead of a flag lets scopes nest, and the destructor lowers it on early returns too,
// as in SetCurSel. With no peer both ends do nothing.
struct Quiet {
    explicit Quiet(const CWnd* w) : p(Peer(w)) { if (p) ++p->suppressNotify; }
    ~Quiet() { if (p) --p->suppressNotify; }
    HWND__* p;
};

QListView* View(const CWnd* w)
{
    return WidgetAs<QListView>(w);
}

// The cast isn't checked: it relies on CreateListBoxWidget having given the view a LineModel.
LineModel* Model(const CWnd* w)
{
    QListView* view = View(w);
    return view ? static_cast<LineModel*>(view->model()) : nullptr;
}

int Find(const LineModel* model, int startAfter, const std::string& text, bool exact)
{
    const int count = model->Count();
    if (count == 0)
        return LB_ERR;
    const QString wanted = ToQt(text);
    const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        const QString item = ToQt(model->Text(i));
        if (exact ? item.compare(wanted, Qt::CaseInsensitive) == 0 : item.startsWith(wanted, Qt::CaseInsensitive))
            return i;
    }
    return LB_ERR;
}

// A null model fails here as well, so callers can pass the result of Model() without a test of
// their own.
bool ValidRow(const LineModel* model, int index)
{
    return model && index >= 0 && index < model->Count();
}

} // namespace

QWidget* kxui::CreateListBoxWidget(DWORD style, QWidget* parent)
{
    auto* view = new QListView(parent);
    // Model and delegate are children of the view and are deleted with it.
    auto* model = new LineModel(view);
    view->setModel(model);
    view->setItemDelegate(new LineDelegate(view));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every line has the one size the delegate gives; the view need not ask it line by line.
    view->setUniformItemSizes(true);
    // Extended selection is tested first, so it wins when both style bits are set.
    if (style & LBS_EXTENDEDSEL)
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (style & LBS_MULTIPLESEL)
        view->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateWindowFor(this, WndKind::ListBox, {}, style | WS_CHILD, rect, parent, id);
}

int CListBox::AddString(const std::string& text)
{
    LineModel* model = Model(this);
    if (!model)
        return LB_ERR;
    int index = model->Count();
    // A new text goes behind those that compare equal: adding "B" to a, b, c stops at index 2. The
    // scan relies on the lines being in order already, which InsertString and SetContent don't
    // ensure.
    if (GetStyle() & LBS_SORT) {
        const QString t = ToQt(text);
        index = 0;
        while (index < model->Count() && ToQt(model->Text(index)).compare(t, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    return InsertString(index, text);
}

int CListBox::InsertString(int index, const std::string& text)
{
    LineModel* model = Model(this);
    if (!model || index > model->Count())
        return LB_ERR;
    Quiet quiet(this);
    // A negative index appends, as does one equal to the count. The place is taken as given even
    // in a list with LBS_SORT.
    if (index < 0)
        index = model->Count();
    model->Insert(index, text);
    return index;
}

int CListBox::DeleteString(UINT index)
{
    LineModel* model = Model(this);
    if (!model || static_cast<int>(index) >= model->Count())
        return LB_ERR;
    Quiet quiet(this);
    model->Remove(static_cast<int>(index));
    return model->Count();
}

void CListBox::ResetContent()
{
    if (LineModel* model = Model(this)) {
        Quiet quiet(this);
        model->Replace({}, {});
    }
}

void CListBox::SetContent(std::vector<std::string> texts, std::vector<DWORD_PTR> data)
{
    if (LineModel* model = Model(this)) {
        Quiet quiet(this);
        // The texts keep the order given, whatever LBS_SORT says, and the old selection goes with
        // the model reset.
        model->Replace(std::move(texts), std::move(data));
    }
}

int CListBox::GetCount() const
{
    const LineModel* model = Model(this);
    return model ? model->Count() : LB_ERR;
}

int CListBox::GetCurSel() const
{
    QListView* view = View(this);
    if (!view)
        return LB_ERR;
    // With single selection a line that merely has the focus doesn't count. The other modes report
    // the current line, selected or not.
    if (view->selectionMode() != QAbstractItemView::SingleSelection)
        return view->currentIndex().isValid() ? view->currentIndex().row() : LB_ERR;
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? LB_ERR : selected.front().row();
}

int CListBox::SetCurSel(int index)
{
    QListView* view = View(this);
    if (!view)
        return LB_ERR;
    Quiet quiet(this);
    // An index such as -1 clears the selection and still returns LB_ERR, so that result is no
    // failure when clearing was wanted.
    if (!ValidRow(Model(this), index)) {
        view->clearSelection();
        return LB_ERR;
    }
    view->selectionModel()->setCurrentIndex(view->model()->index(index, 0), QItemSelectionModel::ClearAndSelect);
    return index;
}

std::string CListBox::GetText(int index) const
{
    const LineModel* model = Model(this);
    return ValidRow(model, index) ? model->Text(index) : std::string();
}

int CListBox::GetTextLen(int index) const
{
    const LineModel* model = Model(this);
    return ValidRow(model, index) ? static_cast<int>(model->Text(index).size()) : LB_ERR;
}

DWORD_PTR CListBox::GetItemData(int index) const
{
    const LineModel* model = Model(this);
    // For a bad row the answer is LB_ERR as a DWORD_PTR, which can't be told from stored data of
    // the same value.
    return ValidRow(model, index) ? model->Data(index) : static_cast<DWORD_PTR>(LB_ERR);
}

int CListBox::SetItemData(int index, DWORD_PTR data)
{
    LineModel* model = Model(this);
    if (!ValidRow(model, index))
        return LB_ERR;
    // Item data isn't displayed, so the view gets no change signal and the revision stays, which
    // spares a new measurement.
    model->SetData(index, data);
    return 0;
}

int CListBox::GetSel(int index) const
{
    QListView* view = View(this);
    if (!ValidRow(Model(this), index))
        return LB_ERR;
    return view->selectionModel()->isSelected(view->model()->index(index, 0)) ? 1 : 0;
}

int CListBox::SetSel(int index, BOOL select)
{
    QListView* view = View(this);
    LineModel* model = Model(this);
    if (!view)
        return LB_ERR;
    Quiet quiet(this);
    const auto command = select != FALSE ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    // Index -1 selects or clears all lines as one range, a single selection change instead of one
    // per line. An empty list has no last row to name, so the step is left out and 0 still
    // returned.
    if (index == -1) {
        if (model->Count() > 0)
            view->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(model->Count() - 1, 0)),
                                           command);
        return 0;
    }
    if (!ValidRow(model, index))
        return LB_ERR;
    view->selectionModel()->select(model->index(index, 0), command);
    return 0;
}

int CListBox::GetSelCount() const
{
    QListView* view = View(this);
    return view ? static_cast<int>(GetSelItems().size()) : LB_ERR;
}

std::vector<int> CListBox::GetSelItems() const
{
    std::vector<int> rows;
    if (QListView* view = View(this)) {
        for (const QItemSelectionRange& range : view->selectionModel()->selection())
            for (int row = range.top(); row <= range.bottom(); ++row)
                rows.push_back(row);
        // The ranges needn't come in row order, so rows are sorted and doubles dropped: ranges 5-6
        // and 2-3 give 2, 3, 5, 6.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    return rows;
}

int CListBox::FindString(int startAfter, const std::string& text) const
{
    const LineModel* model = Model(this);
    return model ? Find(model, startAfter, text, false) : LB_ERR;
}

int CListBox::FindStringExact(int startAfter, const std::string& text) const
{
    const LineModel* model = Model(this);
    return model ? Find(model, startAfter, text, true) : LB_ERR;
}

int CListBox::SelectString(int startAfter, const std::string& text)
{
    // Finds by beginning, not whole text; when nothing matches the old selection stays.
    const int i = FindString(startAfter, text);
    if (i != LB_ERR)
        SetCurSel(i);
    return i;
}

int CListBox::GetTopIndex() const
{
    QListView* view = View(this);
    if (!view)
        return LB_ERR;
    // Takes the line one pixel inside the viewport's corner. With no line there, as in an empty
    // list, the answer is 0 and not LB_ERR.
    const QModelIndex top = view->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

int CListBox::SetTopIndex(int index)
{
    LineModel* model = Model(this);
    if (!ValidRow(model, index))
        return LB_ERR;
    // The view needs no test of its own: Model() is null without one, and ValidRow has then
    // already failed.
    View(this)->scrollTo(model->index(index, 0), QAbstractItemView::PositionAtTop);
    return 0;
}

int CListBox::GetCaretIndex() const
{
    QListView* view = View(this);
    // With no current line the invalid index has row -1, the same value as LB_ERR.
    return view ? view->currentIndex().row() : LB_ERR;
}

int CListBox::SetCaretIndex(int index, BOOL)
{
    QListView* view = View(this);
    if (!ValidRow(Model(this), index))
        return LB_ERR;
    Quiet quiet(this);
    // NoUpdate moves the current line and leaves the selection as it is, unlike SetCurSel.
    view->selectionModel()->setCurrentIndex(view->model()->index(index, 0), QItemSelectionModel::NoUpdate);
    return 0;
}
