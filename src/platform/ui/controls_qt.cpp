// The toolkit widgets behind the common controls: which widget each kind of control is,
// how its styles map, and which of its signals become notifications to the parent.
#include "platform/ui/wnd_internal.h"

#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dc.h"
#include "platform/ui/edit.h"
#include "platform/ui/gdi_internal.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/progress_ctrl.h"
#include "platform/ui/slider_ctrl.h"
#include "platform/ui/spin_button_ctrl.h"
#include "platform/ui/tab_ctrl.h"
#include "platform/ui/static.h"
#include "platform/ui/tree_ctrl.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QValidator>

#include <algorithm>

using namespace kxui;

namespace {

// A static's height for a width it cannot take: a layout offers a fixed-width static the
// whole width of its column, and the static, counting its lines at that width, would leave
// the dialog too short for the lines it draws at its own.
class StaticLabel : public QLabel {
public:
    using QLabel::QLabel;
    // With a maximum width of 100 and an offer of 300, the lines are counted at 100. A label
    // without a limit has Qt's very large maximum and is measured at the width offered.
    int heightForWidth(int width) const override { return QLabel::heightForWidth(std::min(width, maximumWidth())); }
};

// ES_UPPERCASE: what the operator types is shown and kept in capitals.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

Qt::Alignment StaticAlignment(DWORD style)
{
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    case SS_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

Qt::Alignment EditAlignment(DWORD style)
{
    if (style & ES_RIGHT)
        return Qt::AlignRight | Qt::AlignVCenter;
    if (style & ES_CENTER)
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Answers the button messages from the Qt button itself, so no second copy of the check state is
// kept. A handle without a live button leaves handled as the caller set it.
LRESULT ButtonProc(HWND h, UINT message, WPARAM wParam, LPARAM, bool& handled)
{
    HWND__* p = Peer(h);
    auto* button = p ? qobject_cast<QAbstractButton*>(p->widget.data()) : nullptr;
    if (!button)
        return 0;
    handled = true;
    switch (message) {
    case BM_GETCHECK:
        // isChecked cannot tell a half-checked box from a checked one, so three-state boxes are
        // asked for their checkState.
        if (auto* check = qobject_cast<QCheckBox*>(button); check && check->isTristate())
            return check->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                   : check->checkState() == Qt::Checked       ? BST_CHECKED : BST_UNCHECKED;
        return button->isCheckable() && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK: {
        if (auto* check = qobject_cast<QCheckBox*>(button); check && check->isTristate()) {
            check->setCheckState(wParam == BST_INDETERMINATE ? Qt::PartiallyChecked
                                 : wParam == BST_CHECKED     ? Qt::Checked : Qt::Unchecked);
            return 0;
        }
        if (!button->isCheckable())
            return 0;
        // An exclusive group refuses to clear its checked button; radios may all be clear.
        QButtonGroup* group = p->radioGroup;
        const bool exclusive = group && group->exclusive();
        if (exclusive)
            group->setExclusive(false);
        // setChecked raises toggled but not clicked, and ConnectControl listens to clicked, so a
        // check set by the program sends no BN_CLICKED.
        button->setChecked(wParam != BST_UNCHECKED);
        if (exclusive)
            group->setExclusive(true);
        return 0;
    }
    case BM_GETSTATE: {
        // The check bits come from BM_GETCHECK and the rest is added: a checked box with the focus
        // gives BST_CHECKED | BST_FOCUS.
        LRESULT state = ButtonProc(h, BM_GETCHECK, 0, 0, handled);
        if (button->isDown())
            state |= BST_PUSHED;
        if (button->hasFocus())
            state |= BST_FOCUS;
        return state;
    }
    case BM_SETSTATE:
        button->setDown(wParam != 0);
        // Drawn at once, so the pressed look shows even if the caller does not return to the event
        // loop soon.
        button->repaint();
        return 0;
    case BM_CLICK:
        // Goes the way of a real click: the check changes and the parent gets BN_CLICKED. Qt
        // ignores it on a disabled button.
        button->click();
        return 0;
    default:
        handled = false;
        return 0;
    }
}

// Brings the widget in line with a changed style. It reads the peer's style, which must hold the
// new bits before the message is sent.
LRESULT EditProc(HWND h, UINT message, WPARAM, LPARAM, bool& handled)
{
    if (message != WM_STYLECHANGED)
        return 0;
    HWND__* p = Peer(h);
    if (auto* line = qobject_cast<QLineEdit*>(p->widget.data())) {
        line->setReadOnly(p->style & ES_READONLY);
        line->setAlignment(EditAlignment(p->style));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(p->widget.data())) {
        plain->setReadOnly(p->style & ES_READONLY);
    }
    handled = true;
    return 0;
}

// Which notification a slider action becomes (TB_ codes).
UINT SliderCode(int action)
{
    // Values that grow count as down: the right arrow is SliderSingleStepAdd and becomes
    // TB_LINEDOWN. An action not listed becomes TB_ENDTRACK.
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return TB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return TB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return TB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return TB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return TB_TOP;
    case QAbstractSlider::SliderToMaximum: return TB_BOTTOM;
    case QAbstractSlider::SliderMove: return TB_THUMBTRACK;
    default: return TB_ENDTRACK;
    }
}

// Tells the parent that a slider or spin moved, with the control's handle in lParam so that one
// handler can serve several. Without a parent object nothing is sent.
void SendScroll(HWND h, UINT code, int pos)
{
    HWND__* p = Peer(h);
    HWND__* parent = p ? Peer(p->parent) : nullptr;
    if (!parent || !parent->wnd)
        return;
    // The styles have opposite defaults: a slider is horizontal unless TBS_VERT is set, a spin
    // vertical unless UDS_HORZ is.
    const bool vertical = p->kind == WndKind::Slider ? (p->style & TBS_VERT) != 0 : (p->style & UDS_HORZ) == 0;
    CDispatchScope scope;
    GuardedCall([&] {
        // The position has 16 bits: 70000 arrives as 4464, so larger values must be read from the
        // control.
        parent->wnd->SendMessage(vertical ? WM_VSCROLL : WM_HSCROLL,
                                 MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(h));
    });
}

// Asks the parent for colours through WM_CTLCOLOR, fills the background and puts the text colour
// into the palette, where the widget's own painting finds it. False lets that painting go on; true
// means it must not.
bool PaintWithCtlColor(HWND h, QWidget* w)
{
    HWND__* p = Peer(h);
    HWND__* parent = Peer(p->parent);
    if (!parent || !parent->wnd)
        return false;
    CDC dc;
    AFX_CTLCOLOR cc{h, &dc, CTLCOLOR_STATIC};
    LRESULT r = 0;
    CWnd* parentWnd = parent->wnd;
    CDispatchScope scope;
    GuardedCall([&] { r = parentWnd->SendMessage(WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&cc)); });
    // The parent's handler may have destroyed the control; then w is gone too and must not be
    // touched.
    if (!Peer(h))
        return true;
    const auto brush = reinterpret_cast<HBRUSH>(r);
    const COLORREF fill = GetBrushColor(brush);
    if (fill != CLR_NONE) {
        QPainter painter(w);
        painter.fillRect(w->rect(), ToQColor(fill));
    }
    // The handler's text colour counts only if it set one and returned a brush; otherwise the
    // application's colour is wanted, which also undoes a colour from an earlier painting.
    const QColor wanted = dc.GetImpl().textColorSet && brush ? ToQColor(dc.GetTextColor())
                                                             : QApplication::palette(w).color(QPalette::WindowText);
    // Only the enabled look takes the colour: a disabled control keeps the greyed text,
    // as the system draws it whatever colour the parent asks.
    if (w->palette().color(QPalette::Active, QPalette::WindowText) != wanted) {
        // Only on a difference: setPalette causes another repaint, which would lead back here
        // without end.
        QPalette pal = w->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(group, QPalette::WindowText, wanted);
            pal.setColor(group, QPalette::ButtonText, wanted);
        }
        w->setPalette(pal);
    }
    return false;
}

// Lets the button's own window object draw the whole face through DrawItem. True keeps the widget
// from drawing its normal look on top; a handle without an object gets that look instead.
bool PaintOwnerDrawn(HWND h, QWidget* w)
{
    HWND__* p = Peer(h);
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!p->wnd || !button)
        return false;
    QPainter painter(w);
    CDC dc;
    BindPainter(dc, &painter);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = p->id;
    dis.itemAction = ODA_DRAWENTIRE;
    if (button->isDown())
        dis.itemState |= ODS_SELECTED;
    if (button->hasFocus())
        dis.itemState |= ODS_FOCUS;
    if (!button->isEnabled())
        dis.itemState |= ODS_DISABLED;
    dis.hwndItem = h;
    dis.hDC = &dc;
    dis.rcItem = CRect(0, 0, w->width(), w->height());
    CWnd* wnd = p->wnd;
    CDispatchScope scope;
    GuardedCall([&] { wnd->DrawItem(&dis); });
    return true;
}

} // namespace

// Chooses what is painted ahead of the widget's own look. It checks the peer once, which is why
// the helpers use theirs unchecked. Ordinary push buttons, edits and lists take no colours from
// the parent here.
bool kxui::PaintControl(HWND h, QWidget* w)
{
    HWND__* p = Peer(h);
    if (!p)
        return false;
    switch (p->kind) {
    case WndKind::Button:
        return (p->style & BS_TYPEMASK) == BS_OWNERDRAW && PaintOwnerDrawn(h, w);
    case WndKind::Static:
    case WndKind::Picture:
    case WndKind::Slider:
    case WndKind::Check:
    case WndKind::Radio:
    case WndKind::GroupBox:
        return PaintWithCtlColor(h, w);
    default:
        return false;
    }
}

// Makes the widget for a control and applies the styles known at creation. The Qt parent owns it.
// The notifications to the parent are left to ConnectControl, which needs the handle.
QWidget* kxui::CreateControlWidget(WndKind kind, DWORD style, const std::string& text, QWidget* parent)
{
    QWidget* w = nullptr;
    switch (kind) {
    case WndKind::Static:
    case WndKind::Picture: {
        auto* label = new StaticLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(StaticAlignment(style));
        // With SS_NOPREFIX an ampersand is shown as typed; otherwise it marks a mnemonic and is
        // taken out. A bitmap static shows no text.
        if (!((style & SS_TYPEMASK) == SS_BITMAP))
            label->setText((style & SS_NOPREFIX) ? ToQt(text) : StripMnemonic(text));
        // Left, centred and right text statics break their lines at word ends, as the
        // system's statics do.
        if ((style & SS_TYPEMASK) <= SS_RIGHT)
            label->setWordWrap(true);
        if (style & SS_SUNKEN)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        w = label;
        break;
    }
    case WndKind::Edit:
        if (style & ES_MULTILINE) {
            auto* edit = new QPlainTextEdit(parent);
            edit->setReadOnly(style & ES_READONLY);
            // Tab goes on to the next control and is not typed into the text.
            edit->setTabChangesFocus(true);
            w = edit;
        } else {
            auto* edit = new QLineEdit(parent);
            edit->setReadOnly(style & ES_READONLY);
            edit->setAlignment(EditAlignment(style));
            if (style & ES_PASSWORD)
                edit->setEchoMode(QLineEdit::Password);
            if (style & ES_UPPERCASE) {
                edit->setProperty("kx_upper", true); // kept by a later length limit
                edit->setValidator(new UpperCaseValidator(edit));
            }
            edit->setFrame((style & WS_BORDER) != 0);
            w = edit;
        }
        break;
    case WndKind::Button: {
        auto* button = new QPushButton(MnemonicToQt(text), parent);
        // In a QDialog buttons are auto-default unless told otherwise, and Enter would press the
        // focused one instead of the BS_DEFPUSHBUTTON one.
        button->setAutoDefault(false);
        button->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        w = button;
        break;
    }
    case WndKind::Check: {
        auto* check = new QCheckBox(MnemonicToQt(text), parent);
        const DWORD type = style & BS_TYPEMASK;
        check->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        w = check;
        break;
    }
    case WndKind::Radio: {
        auto* radio = new QRadioButton(MnemonicToQt(text), parent);
        // Qt would treat the radios of one parent as a single group. Switched off, a choice in one
        // group leaves the others alone; the peer's radioGroup does the grouping.
        radio->setAutoExclusive(false);
        w = radio;
        break;
    }
    case WndKind::GroupBox:
        w = new QGroupBox(MnemonicToQt(text), parent);
        break;
    case WndKind::Combo: {
        auto* combo = new QComboBox(parent);
        // The low two bits hold the combo type, a number and not flags: CBS_DROPDOWNLIST is 3, so
        // testing for CBS_DROPDOWN, 2, as a bit would make it editable.
        const DWORD type = style & 0x3;
        combo->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(12);
        w = combo;
        break;
    }
    case WndKind::ListBox:
        w = CreateListBoxWidget(style, parent);
        break;
    case WndKind::ListCtrl:
        w = CreateListCtrlWidget(style, parent);
        break;
    case WndKind::TreeCtrl:
        w = CreateTreeCtrlWidget(style, parent);
        break;
    case WndKind::Slider: {
        auto* slider = new QSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        slider->setRange(0, 100);
        slider->setTickPosition((style & TBS_NOTICKS) ? QSlider::NoTicks : QSlider::TicksBelow);
        w = slider;
        break;
    }
    case WndKind::Spin:
        w = CreateSpinWidget(style, parent);
        break;
    case WndKind::TabCtrl:
        w = CreateTabCtrlWidget(parent);
        break;
    case WndKind::Progress: {
        auto* bar = new QProgressBar(parent);
        bar->setOrientation((style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        bar->setTextVisible(false);
        bar->setRange(0, 100);
        bar->setValue(0);
        // QProgressBar has no step size, so it is kept as a property, 10 until changed.
        bar->setProperty("kx_step", 10);
        w = bar;
        break;
    }
    default:
        w = new QWidget(parent);
        break;
    }
    return w;
}

// Turns the widget's signals into notifications. The handlers keep the handle and look the peer up
// again when a signal comes, since it may be gone by then. To be called once the peer has its
// widget; a second call would double the notifications.
void kxui::ConnectControl(HWND h)
{
    HWND__* p = Peer(h);
    if (!p || !p->widget)
        return;
    QWidget* w = p->widget;
    switch (p->kind) {
    case WndKind::Button:
    case WndKind::Check:
    case WndKind::Radio: {
        p->proc = &ButtonProc;
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (p->kind == WndKind::Button && (p->style & BS_TYPEMASK) == BS_OWNERDRAW)
            button->setAttribute(Qt::WA_NoSystemBackground);
        QObject::connect(button, &QAbstractButton::clicked, button, [h](bool) {
            HWND__* peer = Peer(h);
            if (!peer)
                return;
            const DWORD type = peer->style & BS_TYPEMASK;
            auto* b = qobject_cast<QAbstractButton*>(peer->widget.data());
            // Plain check boxes and radios change only when the program says so.
            if (b && (type == BS_CHECKBOX || type == BS_RADIOBUTTON || type == BS_3STATE)) {
                // Qt has already flipped the button when clicked arrives. Flipping it back leaves
                // the state for the parent's handler to decide, and the raised count marks the
                // correction as the program's own.
                ++peer->suppressNotify;
                b->setChecked(!b->isChecked());
                --peer->suppressNotify;
            }
            // Last, because the handler may destroy the button.
            NotifyParent(h, BN_CLICKED);
        });
        break;
    }
    case WndKind::Edit:
        p->proc = &EditProc;
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            // textChanged also comes when the program sets the text, unlike textEdited. EN_UPDATE
            // goes out ahead of EN_CHANGE, the order Windows handlers expect.
            QObject::connect(line, &QLineEdit::textChanged, line, [h](const QString&) {
                NotifyParent(h, EN_UPDATE);
                NotifyParent(h, EN_CHANGE);
            });
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            AddEventSource(h, plain->viewport());
            QObject::connect(plain, &QPlainTextEdit::textChanged, plain, [h] {
                NotifyParent(h, EN_UPDATE);
                NotifyParent(h, EN_CHANGE);
            });
        }
        break;
    case WndKind::Combo: {
        auto* combo = qobject_cast<QComboBox*>(w);
        if (combo->lineEdit()) {
            AddEventSource(h, combo->lineEdit());
            // textEdited comes from typing only, so a text set by the program is not reported.
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [h](const QString&) {
                NotifyParent(h, CBN_EDITUPDATE);
                NotifyParent(h, CBN_EDITCHANGE);
            });
        }
        // activated comes for the operator's pick, even of the item already shown, and not for
        // setCurrentIndex.
        QObject::connect(combo, &QComboBox::activated, combo, [h](int) { NotifyParent(h, CBN_SELCHANGE); });
        break;
    }
    case WndKind::ListBox: {
        auto* list = qobject_cast<QListView*>(w);
        AddEventSource(h, list->viewport());
        if (p->style & LBS_NOTIFY) {
            // The selection model is replaced when a list gets a new model, so the list must have
            // its model by now and keep it.
            QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list,
                             [h] { NotifyParent(h, LBN_SELCHANGE); });
            QObject::connect(list, &QAbstractItemView::doubleClicked, list,
                             [h](const QModelIndex&) { NotifyParent(h, LBN_DBLCLK); });
        }
        break;
    }
    case WndKind::ListCtrl:
        ConnectListCtrl(h);
        break;
    case WndKind::TreeCtrl:
        ConnectTreeCtrl(h);
        break;
    case WndKind::Spin:
        ConnectSpin(h);
        break;
    case WndKind::TabCtrl:
        ConnectTabCtrl(h);
        break;
    case WndKind::Slider: {
        auto* slider = qobject_cast<QSlider*>(w);
        // An action comes before the value changes. The one noted here tells valueChanged that the
        // operator moved the slider: the right arrow at 5 notes SliderSingleStepAdd, then
        // valueChanged sends TB_LINEDOWN with 6 and TB_ENDTRACK.
        QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [h](int action) {
            if (HWND__* peer = Peer(h))
                peer->widget->setProperty("kx_action", action);
        });
        QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [h](int value) {
            HWND__* peer = Peer(h);
            if (!peer || peer->suppressNotify > 0)
                return;
            const QVariant action = peer->widget->property("kx_action");
            if (!action.isValid())
                return; // set by the program, not moved by the operator
            // Forgotten before sending, so that a handler which sets the position is not taken for
            // the operator.
            peer->widget->setProperty("kx_action", QVariant());
            const UINT code = SliderCode(action.toInt());
            SendScroll(h, code, value);
            // A drag goes on after TB_THUMBTRACK; its end is sent when the slider is released.
            if (code != TB_THUMBTRACK)
                SendScroll(h, TB_ENDTRACK, 0);
        });
        QObject::connect(slider, &QAbstractSlider::sliderReleased, slider, [h] {
            HWND__* peer = Peer(h);
            if (!peer)
                return;
            SendScroll(h, TB_THUMBPOSITION, qobject_cast<QSlider*>(peer->widget.data())->value());
            SendScroll(h, TB_ENDTRACK, 0);
        });
        break;
    }
    default:
        break;
    }
}

// Makes the object that fits a control's kind and hands its ownership to the caller. A group box
// is a CButton like the checks and radios, and a kind not listed gives a plain CWnd, so the result
// is not null.
std::unique_ptr<CWnd> kxui::MakeLayerObject(WndKind kind)
{
    switch (kind) {
    case WndKind::Static:
    case WndKind::Picture: return std::make_unique<CStatic>();
    case WndKind::Edit: return std::make_unique<CEdit>();
    case WndKind::Button:
    case WndKind::Check:
    case WndKind::Radio:
    case WndKind::GroupBox: return std::make_unique<CButton>();
    case WndKind::Combo: return std::make_unique<CComboBox>();
    case WndKind::ListBox: return std::make_unique<CListBox>();
    case WndKind::ListCtrl: return std::make_unique<CListCtrl>();
    case WndKind::TreeCtrl: return std::make_unique<CTreeCtrl>();
    case WndKind::Slider: return std::make_unique<CSliderCtrl>();
    case WndKind::Spin: return std::make_unique<CSpinButtonCtrl>();
    case WndKind::Progress: return std::make_unique<CProgressCtrl>();
    case WndKind::TabCtrl: return std::make_unique<CTabCtrl>();
    default: return std::make_unique<CWnd>();
    }
}
