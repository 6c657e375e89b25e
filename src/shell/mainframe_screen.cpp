// Screen commands of the main frame: the standard views, the out-of-tolerance whiskers,
// the jump to a feature in the results list, the large read-out's coordinates, the tool
// bars' context menus and the stylus pane of the status bar.
#include "shell/mainframe.h"

#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/unit_scale.h"
#include "platform/ob_list.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/app.h"
#include "platform/ui/control_bar.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "results/result_win.h"
#include "shell/dro.h"
#include "shell/full_dro.h"
#include "shell/graphic_win.h"
#include "shell/jump_to_feature_dlg.h"
#include "shell/mainframe_parts.h"
#include "shell/mainframe_resources.h"

namespace {

// One number serves twice: as the command id that switches the whiskers and as the index of the
// scalar that stores their state in the first record's attributes.
constexpr std::int32_t kOotWhiskers = 967;
constexpr unsigned kNoStylus = 1252;
constexpr unsigned kRestartFromFeature = 0x40D;

// Gives null for a missing program, a missing list or an empty one, so callers need a single test.
// The checked cast also gives null if the head is some other kind of object.
ent_tp* FirstRecord(const MainObject* program)
{
    if (!program || !program->m_featureList || program->m_featureList->IsEmpty())
        return nullptr;
    return dynamic_cast<ent_tp*>(program->m_featureList->GetHead());
}

} // namespace

// Maps a view command and the current view to the next view code. Paired commands flip between two
// codes: 10125 gives 1 from any other view and 3 from view 1. A command that is not a view command
// gives -1, because 0 is a valid code.
int CMainFrame::NextViewCode(unsigned commandId, int current)
{
    switch (commandId) {
    case 10125: return current == 1 ? 3 : 1;   // top, then reversed top
    case 10126: return current == 2 ? 4 : 2;   // front
    case 204: return current == 4 ? 2 : 4;
    case 205: return current == 5 ? 6 : 5;
    case 10127: return current == 6 ? 5 : 6;   // side
    // Steps 7, 8, 9, 10 and back to 7; from a view outside this range, such as 3, it starts at 7.
    case 10128: return current >= 7 && current < 10 ? current + 1 : 7; // the isometric views in turn
    case 555: return current == 8 ? 7 : 8;
    case 10130: return 0;                      // machine view
    default: return -1;
    }
}

BOOL CMainFrame::OnGraphicView(UINT commandId)
{
    // The window knows the view really shown; the global stands in while there is no window.
    const int current = m_graphicWin ? m_graphicWin->GetViewCode() : g_graphicDisplayMode;
    if (const int code = NextViewCode(commandId, current); code >= 0) {
        // The global is kept up to date even without a window, because AddFeature stores it with
        // each numbered record.
        g_graphicDisplayMode = static_cast<std::int16_t>(code);
        if (m_graphicWin)
            m_graphicWin->SetViewCode(code);
        return FALSE;
    }
    if (commandId == static_cast<UINT>(kOotWhiskers)) {
        ent_tp* first = FirstRecord(m_store.m_program);
        if (!first)
            return FALSE;
        if (!first->m_attributes)
            first->m_attributes = new CDataArray;
        // The switch lives in the program's first record and not in the window, so it belongs to
        // the program. A scalar above 0 becomes 0, anything else becomes 1.
        first->m_attributes->SetScalar(kOotWhiskers, first->m_attributes->GetScalar(kOotWhiskers) > 0.0 ? 0.0 : 1.0);
        if (m_graphicWin)
            m_graphicWin->Invalidate(TRUE);
    }
    return FALSE;
}

BOOL CMainFrame::OnJumpToFeature(UINT commandId)
{
    // During a run without a DCC machine the general jump command acts like the jump by number: it
    // posts a restart message and shows no dialog.
    if (commandId == cmd::kJumpToFeatureNumber || (commandId == cmd::kJumpToFeature && g_runState > 0 && !m_dccMachine)) {
        PostFrameMessage(kRestartFromFeature);
        return TRUE;
    }
    CJumpToFeatureDlg dialog(m_store.m_lastFeatureNumber, m_hWnd ? this : nullptr);
    if (dialog.DoModal() != IDOK)
        return TRUE;
    if (m_resultsView->m_resultWin) {
        CWaitCursor wait;
        for (int i = 0; i < m_resultsView->m_resultWin->GetCount(); ++i) {
            // Item data holds the feature number times 10000 plus a remainder, so 120003 belongs
            // to feature 12. Rows with item data 0 are skipped, or they would match a request for
            // number 0.
            if (m_resultsView->m_resultWin->GetItemData(i) / 10000 == dialog.m_number && m_resultsView->m_resultWin->GetItemData(i) != 0) {
                m_resultsView->m_resultWin->SetTopIndex(i);
                // The first matching row is the one brought to the top, so later rows of the same
                // feature must not replace it.
                break;
            }
        }
    }
    if (m_hWnd)
        UpdateToolBarImages(cmd::kToolBarMeasure);
    return TRUE;
}

void CMainFrame::OnToggleFullDroMcs()
{
    if (m_fullDro && m_fullDro->m_hWnd) {
        m_fullDro->m_useMcs = !m_fullDro->m_useMcs;
        // This is the entry ContextMenuForBars reads to choose its menu. A failed write is
        // reported, but the read-out keeps its new setting for this session.
        if (!WriteProfileBool("SYSTEM SETTINGS", "Full DRO in MCS", m_fullDro->m_useMcs))
            AfxMessageBox(ProfileWriteErrorText(), MB_ICONEXCLAMATION);
    }
    // This read-out flips its own flag, and nothing is written to the profile for it.
    if (g_dro && g_dro->m_hWnd)
        g_dro->m_useMcs = !g_dro->m_useMcs;
}

UINT CMainFrame::ContextMenuForBars() const
{
    if (!g_optionFlags.IsBitSet(optionbit::kLargeReadout))
        return FrameResource::kToolBarMenu;
    // Reads the saved setting and not the read-out itself, so the choice also works while that
    // window does not exist; without an entry it gives the PCS menu.
    return GetProfileBool("SYSTEM SETTINGS", "Full DRO in MCS", false) ? FrameResource::kFullDroMcsMenu
                                                                              : FrameResource::kFullDroPcsMenu;
}

void CMainFrame::ShowBarContextMenu(CMainFrame& frame, const MSG* msg)
{
    if (!msg || msg->message != WM_RBUTTONDOWN)
        return;
    CWnd* target = CWnd::FromHandle(msg->hwnd);
    if (!target || !dynamic_cast<CControlBar*>(target))
        return;
    // Going through short keeps the sign: 0xFFF6 becomes -10 and not 65526.
    CPoint point(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(msg->lParam))),
                 static_cast<short>(HIWORD(static_cast<std::uintptr_t>(msg->lParam))));
    // The message carries client coordinates, while the popup menu is placed in screen
    // coordinates.
    target->ClientToScreen(&point);
    CMenu menu;
    if (!menu.LoadMenu(frame.ContextMenuForBars()))
        return;
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, &frame);
}

std::string CMainFrame::FormatActiveStylus() const
{
    const Stylus_tp* tip = g_stylusDb.GetCurrentTip();
    if (!tip)
        return LoadString(kNoStylus);
    if (tip->m_probeType == Stylus_tp::kBall || tip->m_probeType == 2 || tip->m_probeType == 3) {
        // The stored diameter is scaled to the display unit before rounding: 0.5 with a scale of
        // 25.4 and 3 decimals reads 12.700.
        const std::string diameter =
            Format("%.*lf", static_cast<int>(g_displayPrecision), tip->m_diameter * UnitScale(&g_formatFlags));
        return Format("Stylus %d: \xD8 = %s", tip->m_tipNumber, diameter.c_str());
    }
    return Format("Stylus %d", tip->m_tipNumber);
}

void CMainFrame::UpdateStylusPane()
{
    if (m_hWnd && m_parts)
        m_parts->statusBar.SetPaneText(1, FormatActiveStylus());
}

void CMainFrame::OnPaint()
{
    CFrameWnd::OnPaint();
    // Refreshing the pane with each repaint lets a changed tip show up without a separate
    // notification.
    UpdateStylusPane();
}
