/*
 * Turns the toolkit's drag events on a registered window into calls on its drop target, and lets a
 * driver deliver a drop through the same virtual methods. The map from window handle to target is
 * the shared state: Register adds an entry and installs an event filter, the filter and the
 * lookups read the map, and Revoke takes the entry out. A handle goes through Peer before its
 * window is used, because the window may be gone before the target. The base handlers refuse every
 * drag, so a derived class has to override them to accept one.
 */
#include "platform/ui/ole_drag_drop.h"

#include "platform/ui/modal_driver.h"
#include "platform/ui/wnd_internal.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include <map>

using namespace kxui;

namespace {

// Holds plain pointers and owns no target; the destructor of a target revokes it, which takes its
// entry out.
std::map<HWND, COleDropTarget*>& Targets()
{
    static std::map<HWND, COleDropTarget*> targets;
    return targets;
}

// The toolkit's drag events of a registered window, turned into the target's calls.
class CDropFilter : public QObject {
public:
    CDropFilter(HWND window, QObject* parent) : QObject(parent), m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop)
            return QObject::eventFilter(watched, event);
        // Looked up anew for each event: the filter stays on the widget after Revoke, and without
        // an entry it must let the event through.
        HWND__* peer = Peer(m_window);
        const auto found = Targets().find(m_window);
        if (!peer || !peer->wnd || found == Targets().end())
            return false;
        COleDropTarget& target = *found->second;
        // Handled before the cast below, since a leave event is not a QDropEvent and carries
        // neither data nor position.
        if (type == QEvent::DragLeave) {
            GuardedCall([&] { target.OnDragLeave(peer->wnd); });
            return true;
        }
        auto* drop = static_cast<QDropEvent*>(event);
        COleDataObject data = DataOf(drop->mimeData());
        const QPoint at = drop->position().toPoint();
        const CPoint point(at.x(), at.y());
        const DWORD keys = (drop->modifiers() & Qt::ControlModifier) ? MK_CONTROL : 0;
        // Stays at none, and so refuses the drag, unless the target's call assigns an answer.
        DROPEFFECT effect = DROPEFFECT_NONE;
        if (type == QEvent::Drop) {
            // On a drop the Ctrl key alone picks the effect, copy (1) with it and move (2)
            // without; OnDrop only says yes or no to it.
            const DROPEFFECT asked = (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
            BOOL accepted = FALSE;
            GuardedCall([&] { accepted = target.OnDrop(peer->wnd, &data, asked, point); });
            effect = accepted ? asked : DROPEFFECT_NONE;
        } else {
            GuardedCall([&] {
                effect = type == QEvent::DragEnter ? target.OnDragEnter(peer->wnd, &data, keys, point)
                                                   : target.OnDragOver(peer->wnd, &data, keys, point);
            });
        }
        if (effect == DROPEFFECT_NONE) {
            drop->ignore();
        } else {
            // Only an exact copy becomes CopyAction; an answer with both bits, 1 | 2 = 3, is
            // reported as a move.
            drop->setDropAction(effect == DROPEFFECT_COPY ? Qt::CopyAction : Qt::MoveAction);
            drop->accept();
        }
        return true;
    }

    // Takes the first format that starts with kPrefix and drops the prefix from its name, so
    // kPrefix followed by "item" gives the format "item". Other formats are passed over; with none
    // left the object is empty and IsDataAvailable is false for every name.
    static COleDataObject DataOf(const QMimeData* mime)
    {
        if (!mime)
            return {};
        for (const QString& name : mime->formats())
            if (name.startsWith(kPrefix)) {
                const QByteArray bytes = mime->data(name);
                return {FromQt(name.mid(static_cast<int>(qstrlen(kPrefix)))),
                        std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
            }
        return {};
    }

    static constexpr const char* kPrefix = "application/x-kalvex-";

private:
    HWND m_window;
};

} // namespace

DROPEFFECT COleDataSource::DoDragDrop(DROPEFFECT allowed)
{
    return GetModalDriver().RunDragDrop(m_data, allowed);
}

COleDropTarget::~COleDropTarget()
{
    Revoke();
}

BOOL COleDropTarget::Register(CWnd* window)
{
    // Comes before the window check, so a call that returns FALSE also ends the earlier
    // registration.
    Revoke();
    QWidget* widget = WidgetOf(window);
    if (!widget)
        return FALSE;
    m_window = window->m_hWnd;
    Targets()[m_window] = this;
    widget->setAcceptDrops(true);
    // The widget is the filter's parent and deletes it; the filter keeps the handle, not this
    // target.
    widget->installEventFilter(new CDropFilter(m_window, widget));
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (!m_window)
        return;
    Targets().erase(m_window);
    if (HWND__* peer = Peer(m_window); peer && peer->widget)
        peer->widget->setAcceptDrops(false);
    m_window = nullptr;
}

CWnd* COleDropTarget::GetWindow() const
{
    HWND__* peer = Peer(m_window);
    return peer ? peer->wnd : nullptr;
}

COleDropTarget* COleDropTarget::FromWindow(const CWnd* window)
{
    if (!window)
        return nullptr;
    // An entry can outlive its window until the target is revoked, hence the Peer check on the
    // next line.
    const auto found = Targets().find(window->m_hWnd);
    return found == Targets().end() || !Peer(window->m_hWnd) ? nullptr : found->second;
}

// Walks the registrations in handle order; where live windows share an id, the first one found
// wins.
COleDropTarget* COleDropTarget::FromControlId(UINT id)
{
    for (const auto& [window, target] : Targets())
        if (HWND__* peer = Peer(window); peer && peer->id == id)
            return target;
    return nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd*) {}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}

DROPEFFECT DeliverDrop(COleDropTarget& target, const COleDataObject& data, DROPEFFECT allowed, DWORD keyState,
                       CPoint point)
{
    CWnd* window = target.GetWindow();
    // The handlers take a pointer they may write through; the copy keeps the caller's data
    // unchanged.
    COleDataObject copy = data;
    DROPEFFECT effect = target.OnDragEnter(window, &copy, keyState, point);
    if (effect != DROPEFFECT_NONE)
        effect = target.OnDragOver(window, &copy, keyState, point);
    // Limits the answer to what the source allows: a target answering move (2) to a copy-only drag
    // (1) gives 2 & 1 = 0, so it gets OnDragLeave and no drop.
    effect &= allowed;
    if (effect == DROPEFFECT_NONE) {
        target.OnDragLeave(window);
        return DROPEFFECT_NONE;
    }
    return target.OnDrop(window, &copy, effect, point) ? effect : DROPEFFECT_NONE;
}
