/*
 * Keeps a list of buttons and builds the actions of a QToolBar from it. A registered resource
 * passes from the registry through LoadToolBar and SetButtons into m_buttons, and Rebuild turns
 * each entry into an action or a separator. A triggered action sends WM_COMMAND to the dock site
 * or else the parent; hovering shows the frame's prompt, and leaving the bar ends it. Command
 * updates run through CToolCmdUI into SetButtonStyle, which changes the entry and its action
 * together.
 */
#include "platform/ui/tool_bar.h"

#include "platform/ui/frame_wnd.h"

#include "platform/ui/command_text.h"

#include "platform/ui/gdi_internal.h"
#include "platform/ui/wnd_internal.h"

#include <QAction>
#include <QEvent>
#include <QToolBar>

#include <map>

using namespace kxui;

namespace {

struct ToolBarResource {
    std::vector<UINT> buttons;
    UINT bitmapId = 0;
    int imageWidth = 16;
};

// Made on first use, so a CToolBarRegistration built during static initialisation finds it ready
// whatever the order of the source files. It is not destroyed at exit, so late users still find it
// too.
std::map<UINT, ToolBarResource>& Registry()
{
    static auto* map = new std::map<UINT, ToolBarResource>();
    return *map;
}

// The frame that shows the bar's prompts: its dock site, else its parent.
CFrameWnd* FrameOf(HWND bar)
{
    HWND__* p = Peer(bar);
    if (!p || !p->wnd)
        return nullptr;
    // A bar being destroyed is no longer a CControlBar when its widget hides.
    auto* self = dynamic_cast<CControlBar*>(p->wnd);
    if (!self)
        return nullptr;
    if (self->m_pDockSite)
        return self->m_pDockSite;
    // Null when the parent is not a frame; callers then do without prompts and menu captions.
    return dynamic_cast<CFrameWnd*>(self->GetParent());
}

// Puts the frame's message pane back when the pointer leaves the bar.
class PromptEnd : public QObject {
public:
    // Owned by the parent object, here the bar's widget. It holds the handle rather than a window
    // pointer, so FrameOf can notice that the window has gone.
    PromptEnd(QObject* parent, HWND bar) : QObject(parent), m_bar(bar) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Hide counts as well, as a bar may vanish under the pointer and leave its prompt
        // standing.
        if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) {
            if (CFrameWnd* frame = FrameOf(m_bar))
                frame->EndCommandPrompt();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    HWND m_bar;
};

// Enables and checks one button.
class CToolCmdUI : public CCmdUI {
public:
    explicit CToolCmdUI(CToolBar* bar) : m_bar(bar) {}
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        // Changes one bit and keeps the rest: disabling a checked box turns 0x0102 into 0x0502,
        // and enabling turns it back.
        const UINT style = m_bar->GetButtonStyle(static_cast<int>(m_nIndex));
        m_bar->SetButtonStyle(static_cast<int>(m_nIndex), on ? (style & ~TBBS_DISABLED) : (style | TBBS_DISABLED));
    }
    void SetCheck(int check) override
    {
        // The check-box bit is set even when the check is cleared, so a plain button becomes a
        // check box at its first SetCheck: 0x0 turns into 0x0102 when checked and 0x0002 when not.
        const UINT style = m_bar->GetButtonStyle(static_cast<int>(m_nIndex)) | TBBS_CHECKBOX;
        m_bar->SetButtonStyle(static_cast<int>(m_nIndex), check ? (style | TBBS_CHECKED) : (style & ~TBBS_CHECKED));
    }
    void SetText(const std::string&) override {}

private:
    CToolBar* m_bar;
};

} // namespace

CToolBarRegistration::CToolBarRegistration(UINT id, std::vector<UINT> buttons, UINT bitmapId, int imageWidth)
{
    // A later registration with the same id replaces the earlier one.
    Registry()[id] = ToolBarResource{std::move(buttons), bitmapId, imageWidth};
}

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    EnsureApplication();
    auto* bar = new QToolBar;
    bar->setMovable(false);
    bar->setFloatable(false);
    if (style & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT))
        bar->setOrientation(Qt::Vertical);
    return CreateControlBar(this, bar, WndKind::ToolBar, parent, style, id);
}

// The control style and the borders are ignored.
BOOL CToolBar::CreateEx(CWnd* parent, DWORD, DWORD style, const CRect&, UINT id)
{
    return Create(parent, style, id);
}

BOOL CToolBar::LoadToolBar(UINT id)
{
    auto it = Registry().find(id);
    if (it == Registry().end())
        return FALSE;
    // Both fields are set before SetButtons, because that call ends in Rebuild, which cuts the
    // icons with them. An unknown id returns earlier and leaves the bar unchanged.
    m_bitmapId = it->second.bitmapId;
    m_imageWidth = it->second.imageWidth;
    return SetButtons(it->second.buttons.data(), static_cast<int>(it->second.buttons.size()));
}

BOOL CToolBar::LoadBitmap(UINT bitmapId)
{
    // Tried before anything changes, so a bitmap that fails to load keeps the old strip. The image
    // width stays, so the new strip is cut at the same step.
    if (LoadResourceImage(bitmapId).isNull())
        return FALSE;
    m_bitmapId = bitmapId;
    Rebuild();
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    if (count < 0 || (count > 0 && !ids))
        return FALSE;
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < count; ++i) {
        Button b;
        b.id = ids[i];
        b.style = b.id == ID_SEPARATOR ? TBBS_SEPARATOR : TBBS_BUTTON;
        // Images are counted without the separators: button, separator, button get 0, -1 and 1.
        b.image = b.id == ID_SEPARATOR ? -1 : image++;
        m_buttons.push_back(b);
    }
    Rebuild();
    return TRUE;
}

void CToolBar::Rebuild()
{
    auto* bar = WidgetAs<QToolBar>(this);
    if (!bar)
        return;
    bar->clear();
    // Clearing removes the actions but not event filters, so this mark keeps each later rebuild
    // from adding another PromptEnd.
    if (!bar->property("kx_prompt_end").toBool()) {
        bar->installEventFilter(new PromptEnd(bar, m_hWnd));
        bar->setProperty("kx_prompt_end", true);
    }
    const QImage strip = m_bitmapId ? LoadResourceImage(m_bitmapId) : QImage();
    // The handlers below capture the handle, not this, and look the window up again when they run.
    const HWND h = m_hWnd;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        if (b.style & TBBS_SEPARATOR) {
            bar->addSeparator();
            continue;
        }
        const CFrameWnd* frame = FrameOf(h);
        const std::string tip = CommandTip(b.id, frame ? frame->MenuCaptionOf(b.id) : std::string());
        // A command without a tip shows its number, so the button still has a text.
        QAction* action = bar->addAction(ToQt(tip.empty() ? std::to_string(b.id) : tip));
        action->setToolTip(action->text());
        // An image must lie wholly inside the strip: image 3 at width 16 needs 64 pixels.
        // Otherwise the action gets no icon and the button shows its text.
        if (!strip.isNull() && (b.image + 1) * m_imageWidth <= strip.width())
            action->setIcon(QIcon(QPixmap::fromImage(strip.copy(b.image * m_imageWidth, 0, m_imageWidth, strip.height()))));
        // The position in m_buttons, by which SetButtonStyle finds the action again.
        action->setProperty("kx_index", static_cast<int>(i));
        const UINT id = b.id;
        QObject::connect(action, &QAction::hovered, action, [h, id, action] {
            if (CFrameWnd* site = FrameOf(h)) {
                // The menu may have come after the bar: the tip follows it.
                const std::string text = CommandTip(id, site->MenuCaptionOf(id));
                if (!text.empty())
                    action->setToolTip(ToQt(text));
                site->ShowCommandPrompt(id);
            }
        });
        QObject::connect(action, &QAction::triggered, action, [h, id] {
            HWND__* p = Peer(h);
            if (!p)
                return;
            auto* self = static_cast<CToolBar*>(p->wnd);
            // Chosen at the moment of the click, so the command follows the bar's present dock
            // site.
            CWnd* target = self->m_pDockSite ? static_cast<CWnd*>(self->m_pDockSite) : self->GetParent();
            if (target) {
                CDispatchScope scope;
                GuardedCall([&] { target->SendMessage(WM_COMMAND, id); });
            }
        });
    }
}

UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].id : 0;
}

// Returns the first match; asking for ID_SEPARATOR finds the first gap.
int CToolBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[static_cast<size_t>(i)].id == id)
            return i;
    return -1;
}

UINT CToolBar::GetButtonStyle(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].style : 0;
}

void CToolBar::SetButtonStyle(int index, UINT style)
{
    if (index < 0 || index >= GetCount())
        return;
    // Stored before the widget is looked up, so the style is kept even without one.
    m_buttons[static_cast<size_t>(index)].style = style;
    auto* bar = WidgetAs<QToolBar>(this);
    if (!bar)
        return;
    for (QAction* action : bar->actions()) {
        // Separators carry no kx_index, and a missing property reads as 0, so without the second
        // test they would pass for button 0.
        if (action->property("kx_index").toInt() != index || action->isSeparator())
            continue;
        action->setEnabled(!(style & TBBS_DISABLED));
        // Made checkable first, since Qt shows a check only on a checkable action. Setting the
        // check from here does not raise triggered, so no command is sent.
        action->setCheckable((style & TBBS_CHECKBOX) != 0);
        action->setChecked((style & TBBS_CHECKED) != 0);
    }
}

void CToolBar::OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler)
{
    CToolCmdUI state(this);
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    // The state's own index is the loop counter: Enable and SetCheck use it to find their button,
    // so one state object serves the whole bar.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const Button& b = m_buttons[state.m_nIndex];
        if (b.style & TBBS_SEPARATOR)
            continue;
        state.m_nID = b.id;
        state.DoUpdate(target, disableIfNoHandler);
    }
}
