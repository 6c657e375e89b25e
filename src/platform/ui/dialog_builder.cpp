// Turns a dialog template into widgets: rows, columns and grids become layouts, group
// boxes hold their own layout, and every control is registered under its id with the
// layer's default object until a dialog attaches its own.
#include "platform/ui/dialog_template.h"
#include "platform/ui/wnd_internal.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>

using namespace kxui;

namespace {

// Passed by reference through the whole recursion. The open radio group therefore carries on
// across nested rows and columns, until a control that is not a radio button or the start of a
// group box closes it.
struct BuildState {
    HWND dialog = nullptr;
    QButtonGroup* radioGroup = nullptr;
};

// Of the kinds that fall to the default, only Custom gets here from Add, which handles the layout
// kinds and returns before it asks.
WndKind KindOf(dlg::Kind kind)
{
    switch (kind) {
    case dlg::Kind::Static: return WndKind::Static;
    case dlg::Kind::Picture: return WndKind::Picture;
    case dlg::Kind::Edit: return WndKind::Edit;
    case dlg::Kind::Button: return WndKind::Button;
    case dlg::Kind::Check: return WndKind::Check;
    case dlg::Kind::Radio: return WndKind::Radio;
    case dlg::Kind::GroupBox: return WndKind::GroupBox;
    case dlg::Kind::Combo: return WndKind::Combo;
    case dlg::Kind::ListBox: return WndKind::ListBox;
    case dlg::Kind::ListCtrl: return WndKind::ListCtrl;
    case dlg::Kind::TreeCtrl: return WndKind::TreeCtrl;
    case dlg::Kind::Slider: return WndKind::Slider;
    case dlg::Kind::Spin: return WndKind::Spin;
    case dlg::Kind::Progress: return WndKind::Progress;
    case dlg::Kind::TabCtrl: return WndKind::TabCtrl;
    default: return WndKind::Window;
    }
}

// Radio is left out because Add gives the tab stop to the first button of a group alone.
bool TakesTabStop(WndKind kind)
{
    switch (kind) {
    case WndKind::Edit: case WndKind::Button: case WndKind::Check: case WndKind::Combo: case WndKind::ListBox:
    case WndKind::ListCtrl: case WndKind::TreeCtrl: case WndKind::Slider: case WndKind::TabCtrl:
        return true;
    default:
        return false;
    }
}

// Registers a widget as a control of the dialog, with the layer's object for its kind.
HWND Register(QWidget* w, WndKind kind, const dlg::Item& item, DWORD style, BuildState& st)
{
    const HWND h = CreateHandle(nullptr, w, kind, st.dialog, item.id, style, item.text);
    HWND__* p = Peer(h);
    p->layerWnd = MakeLayerObject(kind);
    p->layerWnd->m_hWnd = h;
    p->wnd = p->layerWnd.get();
    ConnectControl(h);
    // A hidden control keeps its place in the layout, so showing it later does not shift its
    // neighbours.
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
    if (item.width > 0)
        w->setFixedWidth(item.width);
    if (item.height > 0)
        w->setFixedHeight(item.height);
    if (style & WS_DISABLED)
        w->setEnabled(false);
    // Without the tab stop style the Tab key skips the control but a click still focuses it; a
    // widget that takes no focus at all is left so.
    if (!(style & WS_TABSTOP) && w->focusPolicy() != Qt::NoFocus)
        w->setFocusPolicy(Qt::ClickFocus);
    if (item.hidden)
        w->hide();
    return h;
}

void Add(QLayout* into, QWidget* qtParent, const dlg::Item& item, BuildState& st);

// Layouts are not widgets, so the controls of nested rows all get the same Qt parent, the nearest
// group box or the dialog's container. The caller has to put the returned layout into another one.
QLayout* MakeLayout(const dlg::Item& item, QWidget* qtParent, BuildState& st)
{
    QLayout* layout = nullptr;
    if (item.kind == dlg::Kind::Grid) {
        auto* grid = new QGridLayout;
        int index = 0;
        for (const dlg::Item& child : item.children) {
            // With 3 columns, index 4 lands in row 1, column 1. The column count must not be zero,
            // which the Grid constructor ensures.
            const int row = index / item.columns;
            const int column = index % item.columns;
            // Counted before the skip below, so that a Space or Stretch child uses up its cell and
            // leaves it empty.
            ++index;
            if (child.kind == dlg::Kind::Space || child.kind == dlg::Kind::Stretch)
                continue;
            // Each cell is a box layout, so a child's stretch factor acts inside its cell and not
            // on the grid's columns.
            auto* cell = new QHBoxLayout;
            cell->setContentsMargins(0, 0, 0, 0);
            Add(cell, qtParent, child, st);
            grid->addLayout(cell, row, column);
        }
        layout = grid;
    } else {
        auto* box = new QBoxLayout(item.kind == dlg::Kind::Row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        for (const dlg::Item& child : item.children)
            Add(box, qtParent, child, st);
        layout = box;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

void Add(QLayout* into, QWidget* qtParent, const dlg::Item& item, BuildState& st)
{
    auto* box = qobject_cast<QBoxLayout*>(into);
    switch (item.kind) {
    case dlg::Kind::Row:
    case dlg::Kind::Column:
    case dlg::Kind::Grid: {
        QLayout* layout = MakeLayout(item, qtParent, st);
        if (box)
            box->addLayout(layout, item.stretch);
        else
            into->addItem(layout);
        return;
    }
    case dlg::Kind::Stretch:
        if (box)
            box->addStretch(item.stretch > 0 ? item.stretch : 1);
        return;
    case dlg::Kind::Space:
        if (box)
            box->addSpacing(item.width);
        return;
    case dlg::Kind::GroupBox: {
        // Radio buttons before the box must not share a group with those inside it.
        st.radioGroup = nullptr;
        const DWORD style = item.style | WS_CHILD | WS_VISIBLE;
        QWidget* groupBox = CreateControlWidget(WndKind::GroupBox, style, item.text, qtParent);
        Register(groupBox, WndKind::GroupBox, item, style, st);
        auto* inner = new QVBoxLayout(groupBox);
        for (const dlg::Item& child : item.children)
            Add(inner, groupBox, child, st);
        if (box)
            box->addWidget(groupBox, item.stretch);
        else
            into->addWidget(groupBox);
        return;
    }
    default:
        break;
    }
    const bool custom = item.kind == dlg::Kind::Custom;
    const WndKind kind = KindOf(item.kind);
    DWORD style = item.style | WS_CHILD | WS_VISIBLE;
    // Keeps the style in step with the widget, which Register hides.
    if (item.hidden)
        style &= ~WS_VISIBLE;
    QButtonGroup* group = nullptr;
    if (kind == WndKind::Radio) {
        // Radio, Radio, Label, Radio makes two groups: the label clears the open group, so the
        // last button starts its own. WS_GROUP starts one without a control in between. Only the
        // first button gets the tab stop here, so Tab enters a group once.
        if (!st.radioGroup || (item.style & WS_GROUP)) {
            // The container is the parent, so Qt deletes the group together with it.
            st.radioGroup = new QButtonGroup(ContainerOf(st.dialog));
            st.radioGroup->setExclusive(true);
            style |= WS_GROUP;
            if (!item.noTabStop)
                style |= WS_TABSTOP;
        }
        group = st.radioGroup;
    } else {
        st.radioGroup = nullptr;
        if (TakesTabStop(kind) && !item.noTabStop)
            style |= WS_TABSTOP;
    }
    QWidget* w = custom ? CreatePaintedWidget(qtParent) : CreateControlWidget(kind, style, item.text, qtParent);
    const HWND h = Register(w, kind, item, style, st);
    if (group) {
        group->addButton(qobject_cast<QAbstractButton*>(w));
        // The peer exists only after Register, so the group is recorded here.
        Peer(h)->radioGroup = group;
    }
    if (box)
        box->addWidget(w, item.stretch);
    else
        into->addWidget(w);
}

} // namespace

// Does nothing when the dialog has no container. The container must not have a layout yet, since
// Qt keeps the first one and refuses a second.
void kxui::BuildDialogControls(HWND dialog, const dlg::Item& body)
{
    QWidget* root = ContainerOf(dialog);
    if (!root)
        return;
    auto* top = new QVBoxLayout(root);
    top->setContentsMargins(10, 10, 10, 10);
    BuildState st;
    st.dialog = dialog;
    Add(top, root, body, st);
}
