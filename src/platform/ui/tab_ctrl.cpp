/*
 * Wraps a QTabBar as a tab control that notifies its parent. A change of the current tab reaches
 * the handler set by ConnectTabCtrl, which sends the two notices unless the peer's suppressNotify
 * count is above zero. Methods that insert, delete or select tabs for the program hold a CQuiet
 * during the change to raise that count. ClickTab leaves it alone, so its change is reported like
 * the operator's.
 */
#include "platform/ui/tab_ctrl.h"

#include "platform/ui/wnd_internal.h"

#include <QTabBar>

using namespace kxui;

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace {

QTabBar* Bar(const CWnd* wnd)
{
    return WidgetAs<QTabBar>(wnd);
}

// Program changes of the tab bar send no notification.
class CQuiet {
public:
    explicit CQuiet(const CWnd* wnd) : m_peer(Peer(wnd))
    {
        // A count, not a flag, so that scopes can nest: 0, 1, 2, then back to 1 and 0. Notices
        // resume when the outermost scope ends.
        if (m_peer)
            ++m_peer->suppressNotify;
    }
    ~CQuiet()
    {
        if (m_peer)
            --m_peer->suppressNotify;
    }
    // A copy would lower the count a second time for a single raise.
    CQuiet(const CQuiet&) = delete;
    CQuiet& operator=(const CQuiet&) = delete;

private:
    HWND__* m_peer;
};

} // namespace

QWidget* kxui::CreateTabCtrlWidget(QWidget* parent)
{
    auto* bar = new QTabBar(parent);
    // Tabs keep their natural width instead of filling the row; scroll buttons appear when they no
    // longer fit.
    bar->setExpanding(false);
    bar->setDrawBase(true);
    bar->setUsesScrollButtons(true);
    // The dialog is laid out before the program adds its tabs: keep a row's height.
    bar->addTab(QStringLiteral("Tab"));
    bar->setMinimumHeight(bar->sizeHint().height());
    bar->removeTab(0);
    return bar;
}

// The widget must already be attached to the peer, or nothing is connected. With the bar as
// context object, the connection ends when the bar is destroyed.
void kxui::ConnectTabCtrl(HWND h)
{
    auto* bar = qobject_cast<QTabBar*>(Peer(h)->widget.data());
    if (!bar)
        return;
    // The bar has already changed when it says so: the "changing" notice comes first all
    // the same, so that a parent hides the page it left before it shows the new one.
    QObject::connect(bar, &QTabBar::currentChanged, bar, [h](int) {
        // Looked up again by handle at each signal, because the peer may be gone by then.
        HWND__* peer = Peer(h);
        if (!peer || peer->suppressNotify > 0)
            return;
        NMHDR changing{};
        changing.code = static_cast<UINT>(TCN_SELCHANGING);
        // The parent's answer is not used: the bar has already switched, so this notice cannot
        // refuse the change.
        NotifyParent(h, changing);
        NMHDR changed{};
        changed.code = static_cast<UINT>(TCN_SELCHANGE);
        NotifyParent(h, changed);
    });
}

int CTabCtrl::InsertItem(int index, const std::string& text)
{
    QTabBar* bar = Bar(this);
    if (!bar)
        return -1;
    // The first tab put into an empty bar becomes current, which raises currentChanged; the scope
    // keeps that from the parent.
    CQuiet quiet(this);
    return bar->insertTab(index < 0 ? bar->count() : index, ToQt(text));
}

BOOL CTabCtrl::DeleteItem(int index)
{
    QTabBar* bar = Bar(this);
    if (!bar || index < 0 || index >= bar->count())
        return FALSE;
    // Removing the current tab makes Qt select another one. The parent is not told, so a caller
    // that shows pages must ask GetCurSel afterwards.
    CQuiet quiet(this);
    bar->removeTab(index);
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems()
{
    QTabBar* bar = Bar(this);
    if (!bar)
        return FALSE;
    CQuiet quiet(this);
    while (bar->count() > 0)
        bar->removeTab(0);
    return TRUE;
}

int CTabCtrl::GetItemCount() const
{
    QTabBar* bar = Bar(this);
    return bar ? bar->count() : 0;
}

std::string CTabCtrl::GetItemText(int index) const
{
    QTabBar* bar = Bar(this);
    return bar && index >= 0 && index < bar->count() ? FromQt(bar->tabText(index)) : std::string();
}

BOOL CTabCtrl::SetItemText(int index, const std::string& text)
{
    QTabBar* bar = Bar(this);
    if (!bar || index < 0 || index >= bar->count())
        return FALSE;
    bar->setTabText(index, ToQt(text));
    return TRUE;
}

int CTabCtrl::GetCurSel() const
{
    QTabBar* bar = Bar(this);
    return bar ? bar->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int index)
{
    QTabBar* bar = Bar(this);
    if (!bar || index < 0 || index >= bar->count())
        return -1;
    // Read before the change, since it is the return value. A bad index returns -1 and leaves the
    // selection alone.
    const int previous = bar->currentIndex();
    CQuiet quiet(this);
    bar->setCurrentIndex(index);
    return previous;
}

int CTabCtrl::HitTest(CPoint point) const
{
    QTabBar* bar = Bar(this);
    return bar ? bar->tabAt(QPoint(point.x, point.y)) : -1;
}

BOOL CTabCtrl::GetItemRect(int index, CRect* rect) const
{
    QTabBar* bar = Bar(this);
    if (!bar || !rect || index < 0 || index >= bar->count())
        return FALSE;
    // QRect's right and bottom are the last pixels inside, while CRect's lie one past them. A tab
    // at left 0 with width 50 has right() 49 and yields 50.
    const QRect r = bar->tabRect(index);
    *rect = CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    return TRUE;
}

void CTabCtrl::ClickTab(int index)
{
    QTabBar* bar = Bar(this);
    // Choosing the tab that is already current does nothing and sends no notice.
    if (bar && index >= 0 && index < bar->count() && index != bar->currentIndex())
        bar->setCurrentIndex(index);
}
