/*
 * Finds and runs the handler for a command, update request or control notification by walking a
 * target's chain of maps. OnCmdMsg splits the code it gets into a message and a plain code, then
 * DispatchCmdMsg searches for the entry to call. For updates, CCmdUI::DoUpdate sends the CCmdUI
 * itself along as the extra data; the handler calls back into it to change the menu item or
 * control, and its two BOOL flags carry the answer back.
 */
#include "platform/ui/cmd_target.h"

#include "platform/ui/menu.h"
#include "platform/ui/wnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The null base pointer is what ends the walk in the loops below.
    static const AFX_MSGMAP map = {nullptr, {}};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, int code, UINT id) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY& e : map->entries) {
            if (e.nMessage == message && e.nCode == code && id >= e.nID && id <= e.nLastID)
                return &e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::DispatchCmdMsg(UINT message, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY& e : map->entries) {
            if (e.nMessage != message || e.nCode != nCode || nID < e.nID || nID > e.nLastID)
                continue;
            // A query stops at the first matching entry without calling it, so asking never runs
            // the command.
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                return TRUE;
            }
            CMsgCall call;
            call.message = message;
            call.id = nID;
            call.code = nCode;
            call.extra = pExtra;
            // For updates the thunk's own result is ignored: only ContinueRouting makes this
            // return FALSE, so the flag must be cleared before the call. Either way the search
            // ends at this entry and base maps are not tried.
            if (nCode == CN_UPDATE_COMMAND_UI && message == WM_COMMAND) {
                auto* ui = static_cast<CCmdUI*>(pExtra);
                ui->m_bContinueRouting = FALSE;
                e.pfn(this, call);
                return !ui->m_bContinueRouting;
            }
            // A handler that returns false lets the search go on to later entries and base maps.
            if (e.pfn(this, call))
                return TRUE;
        }
    }
    return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Notifications arrive as MAKELONG(code, WM_NOTIFY); commands and control codes plain.
    UINT message = WM_COMMAND;
    if (nCode != CN_UPDATE_COMMAND_UI) {
        // 0x004EFFFE splits into message 0x4E (WM_NOTIFY) and code 0xFFFE. The signed cast turns
        // that into -2; left as 65534 it would not match an entry declared with -2.
        const auto word = static_cast<std::uint32_t>(nCode);
        if (HIWORD(word) != 0) {
            message = HIWORD(word);
            nCode = static_cast<std::int16_t>(LOWORD(word));
        }
    }
    return DispatchCmdMsg(message, nID, nCode, pExtra, pHandlerInfo);
}

void CCmdUI::Enable(BOOL on)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return; // popups are enabled by their items
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        m_pOther->EnableWindow(on);
    }
    // Tells DoUpdate that the handler has decided the state, whether it enabled or disabled.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check)
{
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        const DWORD type = m_pOther->GetStyle() & BS_TYPEMASK;
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE
            || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
    }
}

void CCmdUI::SetRadio(BOOL on)
{
    SetCheck(on ? 1 : 0);
}

void CCmdUI::SetText(const std::string& text)
{
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->SetMenuItemText(m_nIndex, text);
    } else if (m_pOther) {
        m_pOther->SetWindowText(text);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || m_nID >= 0xF000)
        return TRUE; // separators and system commands are left alone
    m_bEnableChanged = FALSE;
    const BOOL result = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // The update handler may be absent or may have set only a check mark or text. The state then
    // follows from whether a CN_COMMAND handler exists; passing info keeps this second call from
    // running the command.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        const BOOL handler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(handler);
    }
    return result;
}
