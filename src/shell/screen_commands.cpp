// The screen commands: the standard views, the out-of-tolerance whiskers, the jump to a
// feature in the results list, the large read-out's coordinates, the tool bars' context
// menus and the stylus pane of the status bar.
#include "shell/screen_commands.h"

#include "graphics/graphic_view.h"
#include "machine/motion_service.h"
#include "model/feature_store.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"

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
#include "model/services/run_progress.h"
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
#include "shell/graphic_win.h"
#include "shell/jump_to_feature_dlg.h"
#include "shell/mainframe_resources.h"

namespace {

constexpr std::int32_t kOotWhiskers = cmd::kOotWhiskersOnly;
constexpr unsigned kNoStylus = 1252;

// Folds a missing program, a missing or empty feature list and a head of another type into one
// null, so the caller needs a single test.
ent_tp* FirstRecord(const MainObject* program)
{
    if (!program || !program->m_featureList || program->m_featureList->IsEmpty())
        return nullptr;
    return dynamic_cast<ent_tp*>(program->m_featureList->GetHead());
}

} // namespace

ScreenCommands::ScreenCommands(std::unique_ptr<IScreenCommandsHost> host, IProgramDocument& document,
                               IOperatorDialogs& dialogs, IMotionService& motion, IRunProgress& run)
    : m_host(std::move(host)), m_document(document), m_dialogs(dialogs), m_motion(motion), m_run(run)
{
}

ScreenCommands::~ScreenCommands() = default;

int ScreenCommands::NextViewCode(unsigned commandId, int current)
{
    // The leading :: picks the free function; without it this member would call itself without
    // end.
    return ::NextViewCode(commandId, current);
}

BOOL ScreenCommands::OnGraphicView(UINT commandId)
{
    CGraphicWin* graphicWin = m_host->GetGraphicWin();
    // Without a graphic window the last stored code stands in for its view, so repeated commands
    // still step on.
    const int current = graphicWin ? graphicWin->GetViewCode() : g_graphicDisplayMode;
    // Code 0 is a view too (the machine view), so the test is for 0 and above; only a negative
    // code goes on to the whiskers.
    if (const int code = NextViewCode(commandId, current); code >= 0) {
        g_graphicDisplayMode = static_cast<std::int16_t>(code);
        if (graphicWin)
            graphicWin->SetViewCode(code);
        return FALSE;
    }
    if (commandId == static_cast<UINT>(kOotWhiskers)) {
        ent_tp* first = FirstRecord(m_document.GetStore().Program());
        if (!first)
            return FALSE;
        // The attribute array is made on first use, since a record may come without one.
        if (!first->m_attributes)
            first->m_attributes = new CDataArray;
        // The switch lives in the first record's attributes and not in the window. Anything above
        // 0.0 counts as on, so a fresh array goes to 1.0 and the next command takes it back to
        // 0.0.
        first->m_attributes->SetScalar(kOotWhiskers, first->m_attributes->GetScalar(kOotWhiskers) > 0.0 ? 0.0 : 1.0);
        if (graphicWin)
            graphicWin->Invalidate(TRUE);
    }
    return FALSE;
}

BOOL ScreenCommands::OnJumpToFeature(UINT commandId)
{
    // The restart is only posted, so this returns before it has run, and no dialog opens here.
    if (commandId == cmd::kJumpToFeatureNumber || (commandId == cmd::kJumpToFeature && m_run.Context().IsProceeding() && !m_motion.IsDccMachine())) {
        m_host->PostRestartFromFeature();
        return TRUE;
    }
    CJumpToFeatureDlg dialog(m_document.GetStore().LastFeatureNumber(), m_dialogs.GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return TRUE;
    if (CResultWin* results = m_host->GetResultWin()) {
        CWaitCursor wait;
        for (int i = 0; i < results->GetCount(); ++i) {
            // Item data holds the feature number times 10000, and integer division drops the rest:
            // 20000 gives 2. Lines with data 0 belong to no feature and are passed over. Stopping
            // at the first match puts the feature's first line at the top.
            if (results->GetItemData(i) / 10000 == dialog.m_number && results->GetItemData(i) != 0) {
                results->SetTopIndex(i);
                break;
            }
        }
    }
    m_host->UpdateFeatureBarImages();
    return TRUE;
}

UINT ScreenCommands::ContextMenuForBars() const
{
    if (!g_optionFlags.IsBitSet(optionbit::kLargeReadout))
        return FrameResource::kToolBarMenu;
    // The profile entry is read at each call, so a change shows at the next click; when it is
    // absent, part coordinates apply.
    return GetProfileBool("SYSTEM SETTINGS", "Full DRO in MCS", false) ? FrameResource::kFullDroMcsMenu
                                                                              : FrameResource::kFullDroPcsMenu;
}

void ScreenCommands::ShowBarContextMenu(const MSG* msg)
{
    if (!msg || msg->message != WM_RBUTTONDOWN)
        return;
    CWnd* target = CWnd::FromHandle(msg->hwnd);
    // Presses on windows other than control bars are left alone.
    if (!target || !dynamic_cast<CControlBar*>(target))
        return;
    // Each half of lParam is a signed 16-bit value. Without the cast to short, -5 would arrive as
    // 65531 and the menu would open far from the pointer.
    CPoint point(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(msg->lParam))),
                 static_cast<short>(HIWORD(static_cast<std::uintptr_t>(msg->lParam))));
    // The message carries client coordinates, while TrackPopupMenu expects screen coordinates.
    target->ClientToScreen(&point);
    CMenu menu;
    if (!menu.LoadMenu(ContextMenuForBars()))
        return;
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, m_dialogs.GetMainWindow());
}

std::string ScreenCommands::FormatActiveStylus() const
{
    const Stylus_tp* tip = g_stylusDb.GetCurrentTip();
    if (!tip)
        return LoadString(kNoStylus);
    // Types 2 and 3 show a diameter just as a ball does; the remaining types show the tip number
    // alone.
    if (tip->m_probeType == Stylus_tp::kBall || tip->m_probeType == 2 || tip->m_probeType == 3) {
        // Scaling comes before rounding: 0.125 at a scale of 25.4 with three places reads 3.175.
        const std::string diameter =
            Format("%.*lf", g_globalData.Display().Precision(), tip->m_diameter * UnitScale(&g_formatFlags));
        return Format("Stylus %d: \xD8 = %s", tip->m_tipNumber, diameter.c_str());
    }
    return Format("Stylus %d", tip->m_tipNumber);
}

void ScreenCommands::UpdateStylusPane()
{
    m_host->SetStylusPaneText(FormatActiveStylus());
}
