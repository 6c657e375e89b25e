/*
 * Builds a spin control from two arrow buttons and keeps its position, range and buddy window in
 * the widget. A click goes through Step, which works out the new position, lets the parent refuse
 * or change it, stores it with SetPos and then sends the parent a scroll message. With
 * UDS_SETBUDDYINT the buddy's text carries the position too: SetPos writes it and GetPos prefers
 * it to the stored number.
 */
#include "platform/ui/spin_button_ctrl.h"

#include "platform/ui/wnd_internal.h"

#include <QToolButton>
#include <QVBoxLayout>

using namespace kxui;

namespace {

// Two arrow buttons; the position, range and buddy live here.
class CSpinWidget : public QWidget {
public:
    CSpinWidget(DWORD style, QWidget* parent) : QWidget(parent)
    {
        const bool horizontal = (style & UDS_HORZ) != 0;
        QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this)) : new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        up = new QToolButton(this);
        down = new QToolButton(this);
        up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
        down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
        up->setAutoRepeat(true);
        down->setAutoRepeat(true);
        // Without a focus policy the arrows leave the keyboard focus where it was, for instance in
        // the buddy. Auto-repeat emits clicked again while a button is held, so each repeat is a
        // full Step.
        up->setFocusPolicy(Qt::NoFocus);
        down->setFocusPolicy(Qt::NoFocus);
        if (horizontal) {
            layout->addWidget(down);
            layout->addWidget(up);
        } else {
            layout->addWidget(up);
            layout->addWidget(down);
        }
        setFixedWidth(horizontal ? 34 : 17);
    }

    QToolButton* up;
    QToolButton* down;
    // The framework's default range runs from 100 down to 0.
    int lower = 100;
    int upper = 0;
    int pos = 0;
    HWND buddy = nullptr;
};

CSpinWidget* Spin(HWND h)
{
    HWND__* p = Peer(h);
    return p ? dynamic_cast<CSpinWidget*>(p->widget.data()) : nullptr;
}

} // namespace

QWidget* kxui::CreateSpinWidget(DWORD style, QWidget* parent)
{
    return new CSpinWidget(style, parent);
}

void kxui::ConnectSpin(HWND h)
{
    HWND__* p = Peer(h);
    CSpinWidget* spin = Spin(h);
    if (!spin)
        return;
    // The automatic buddy is the sibling just before this control in the parent's child list, so
    // the control must already be in that list here; a first child gets none.
    if ((p->style & UDS_AUTOBUDDY) && p->parent) {
        const std::vector<HWND>& siblings = Peer(p->parent)->children;
        for (size_t i = 1; i < siblings.size(); ++i)
            if (siblings[i] == h)
                spin->buddy = siblings[i - 1];
    }
    // The handle is captured rather than the C++ object, so each click finds whichever object is
    // attached by then, falling back to the peer's own layerWnd.
    QObject::connect(spin->up, &QToolButton::clicked, spin, [h] {
        if (auto* w = dynamic_cast<CSpinButtonCtrl*>(CWnd::FromHandle(h)))
            w->Step(+1);
        else if (HWND__* peer = Peer(h); peer && peer->layerWnd)
            static_cast<CSpinButtonCtrl*>(peer->layerWnd.get())->Step(+1);
    });
    QObject::connect(spin->down, &QToolButton::clicked, spin, [h] {
        if (auto* w = dynamic_cast<CSpinButtonCtrl*>(CWnd::FromHandle(h)))
            w->Step(-1);
        else if (HWND__* peer = Peer(h); peer && peer->layerWnd)
            static_cast<CSpinButtonCtrl*>(peer->layerWnd.get())->Step(-1);
    });
}

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateWindowFor(this, WndKind::Spin, {}, style | WS_CHILD, rect, parent, id);
}

void CSpinButtonCtrl::SetRange32(int lower, int upper)
{
    // The stored position is not moved into the new range here; the next SetPos or Step clamps it.
    if (CSpinWidget* spin = Spin(m_hWnd)) {
        spin->lower = lower;
        spin->upper = upper;
    }
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    CSpinWidget* spin = Spin(m_hWnd);
    lower = spin ? spin->lower : 0;
    upper = spin ? spin->upper : 0;
}

int CSpinButtonCtrl::SetPos(int position)
{
    CSpinWidget* spin = Spin(m_hWnd);
    if (!spin)
        return 0;
    const int old = spin->pos;
    // The limits may be reversed, and std::clamp needs them ordered: with the default 100 to 0, a
    // position of 120 is stored as 100.
    spin->pos = std::clamp(position, std::min(spin->lower, spin->upper), std::max(spin->lower, spin->upper));
    if ((GetStyle() & UDS_SETBUDDYINT) && spin->buddy)
        if (CWnd* buddy = FromHandle(spin->buddy))
            buddy->SetWindowText(std::to_string(spin->pos));
    return old;
}

int CSpinButtonCtrl::GetPos() const
{
    CSpinWidget* spin = Spin(m_hWnd);
    if (!spin)
        return 0;
    // A number typed into the buddy counts as the position, unclamped. Text that doesn't parse
    // falls back to the stored value.
    if ((GetStyle() & UDS_SETBUDDYINT) && spin->buddy) {
        BOOL ok = FALSE;
        const CWnd* buddy = FromHandle(spin->buddy);
        const CWnd* parent = buddy ? buddy->GetParent() : nullptr;
        if (parent) {
            const int v = static_cast<int>(parent->GetDlgItemInt(buddy->GetDlgCtrlID(), &ok, TRUE));
            if (ok)
                return v;
        }
    }
    return spin->pos;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    CSpinWidget* spin = Spin(m_hWnd);
    if (!spin)
        return nullptr;
    CWnd* old = FromHandle(spin->buddy);
    spin->buddy = buddy ? buddy->m_hWnd : nullptr;
    return old;
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    CSpinWidget* spin = Spin(m_hWnd);
    return spin ? FromHandle(spin->buddy) : nullptr;
}

void CSpinButtonCtrl::Step(int delta)
{
    CSpinWidget* spin = Spin(m_hWnd);
    if (!spin)
        return;
    const HWND h = m_hWnd;
    const int lo = std::min(spin->lower, spin->upper);
    const int hi = std::max(spin->lower, spin->upper);
    const int pos = std::clamp(GetPos(), lo, hi);
    // "Up" moves towards the upper limit, which may be the smaller number.
    int next = pos + (spin->upper >= spin->lower ? delta : -delta);
    // In a range of 0 to 10, a step up from 10 gives 11: with UDS_WRAP it becomes 0 and iDelta is
    // -10, otherwise it stays 10 and the parent is still notified, with iDelta 0.
    if (next < lo || next > hi) {
        if (GetStyle() & UDS_WRAP)
            next = next > hi ? lo : hi;
        else
            next = std::clamp(next, lo, hi);
    }
    NMUPDOWN nm;
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = pos;
    nm.iDelta = next - pos;
    // A nonzero result vetoes the step. The handler may also destroy the control, hence the check
    // through the local copy of the handle before the widget is touched again.
    if (NotifyParent(h, nm.hdr) != 0 || !Spin(h))
        return;
    spin->pos = pos;
    // Clamped again because the parent may have rewritten iDelta.
    SetPos(std::clamp(pos + nm.iDelta, lo, hi));
    HWND__* p = Peer(h);
    HWND__* parent = p ? Peer(p->parent) : nullptr;
    if (parent && parent->wnd) {
        const UINT message = (GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        // Sent after the position is stored, so a handler calling GetPos sees the new one. The
        // message carries only its low 16 bits: -1 arrives as 65535.
        parent->wnd->SendMessage(message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(spin->pos)),
                                 reinterpret_cast<LPARAM>(h));
    }
}
