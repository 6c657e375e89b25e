/*
 * Shows the probe position in a small modeless window that keeps its own settings. A change of
 * decimals or of a zero point ends in UpdateReadout, where BuildDroTexts formats the global
 * machine position from the current part system, those settings and the view of the graphic
 * window. The texts land in members that DoDataExchange ties to the controls. Closing the window
 * stores its placement and leaves the switching off to the frame's read-outs object.
 */
#include "shell/dro.h"

#include "model/command_ids.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/settings_globals.h"
#include "platform/profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_map.h"
#include "shell/graphic_win.h"
#include "shell/mainframe.h"
#include "shell/readout_text.h"
#include "shell/readouts.h"
#include "controls/window_placement.h"

CDro* g_dro = nullptr;

namespace {

constexpr const char* kSystem = "SYSTEM SETTINGS";

// The view of the graphic window picks the plane of the polar display.
int CurrentViewCode(const CWnd* parent)
{
    // View 1 stands in when the parent is no CMainFrame or has no graphic window, so the texts can
    // be built without either.
    const auto* frame = dynamic_cast<const CMainFrame*>(parent);
    return frame && frame->m_graphicWin ? frame->m_graphicWin->GetViewCode() : 1;
}

const CDialogTemplateRegistration kDroTemplate(CDro::kTemplate, [] {
    using namespace dlg;
    return CDialogTemplate(CDro::kTemplate, "DRO", Column{
        Grid(2, {Static(2136, "X :"), Static(2139).Right().Width(150),
                 Static(2137, "Y :"), Static(2140).Right().Width(150),
                 Static(2138, "Z :"), Static(2141).Right().Width(150),
                 Static(2143, "G :").Hidden(), Static(2144).Right().Hidden()}),
        Static(2142).Center(),
        Row{Push(cmd::kZeroDroX, "Zero &X"), Push(cmd::kZeroDroY, "Zero &Y"), Push(cmd::kZeroDroZ, "Zero &Z")},
    }, WS_POPUP | WS_CAPTION | WS_SYSMENU);
});

const CMenuRegistration kMenu(888, [] {
    using namespace menu;
    return std::vector<Item>{Popup("DR Controls", {
        Popup("Digital Readout Precision", {Command(cmd::kDroDecimalsFirst, "2"), Command(cmd::kDroDecimals3, "3"),
                                            Command(cmd::kDroDecimals4, "4"), Command(cmd::kDroDecimalsLast, "5")}),
        Command(cmd::kDroAlwaysMcs, "Always use MCS"),
        Command(cmd::kDroUsePcs, "Use PCS"),
    })};
});

} // namespace

// The decimals ids must stay consecutive, because OnSetDecimals works out the number from the
// distance to the first id.
BEGIN_MESSAGE_MAP(CDro, CDialogDefault)
    ON_COMMAND_RANGE(cmd::kDroDecimalsFirst, cmd::kDroDecimalsLast, OnSetDecimals)
    ON_COMMAND_RANGE(cmd::kDroAlwaysMcs, cmd::kDroUsePcs, OnToggleMcs)
    ON_UPDATE_COMMAND_UI_RANGE(cmd::kDroAlwaysMcs, cmd::kDroUsePcs, OnUpdateToggleMcs)
    ON_BN_CLICKED(cmd::kZeroDroX, OnZeroX)
    ON_BN_CLICKED(cmd::kZeroDroY, OnZeroY)
    ON_BN_CLICKED(cmd::kZeroDroZ, OnZeroZ)
END_MESSAGE_MAP()

CDro::CDro(CWnd* parent) : CDialogDefault(kTemplate, parent), m_parent(parent)
{
    if (!Create(kTemplate, parent))
        g_dro = nullptr;
    m_decimals = GetProfileInt(kSystem, "DRO", 3);
    m_useMcs = false;
}

CDro::~CDro() = default;

BOOL CDro::OnInitDialog()
{
    // The machine position stays as the last report left it: the read-out opens on where
    // the probe stands, and the rest of the program keeps reading the true position.
    for (double& z : m_zero)
        z = 0.0;
    // Has to come before UpdateReadout, which formats with m_decimals.
    m_decimals = GetProfileInt(kSystem, "DRO", 3);
    UpdateReadout();
    if (CWnd* line = GetDlgItem(2143))
        line->ShowWindow(SW_HIDE);
    if (CWnd* value = GetDlgItem(2144))
        value->ShowWindow(SW_HIDE);
    m_useMcs = false;
    // Without a stored placement the window stays where it was created.
    CWindowPlacement placement;
    if (ReadWindowPlacement(placement, "Settings", "DRO"))
        ApplyWindowPlacement(*this, placement);
    return CDialogDefault::OnInitDialog();
}

void CDro::DoDataExchange(CDataExchange* pDX)
{
    // The labels are exchanged like the values, since polar display changes them too.
    CDialogDefault::DoDataExchange(pDX);
    DDX_Text(pDX, 2136, m_labels[0]);
    DDX_Text(pDX, 2137, m_labels[1]);
    DDX_Text(pDX, 2138, m_labels[2]);
    DDX_Text(pDX, 2139, m_values[0]);
    DDX_Text(pDX, 2140, m_values[1]);
    DDX_Text(pDX, 2141, m_values[2]);
    DDX_Text(pDX, 2142, m_modeText);
}

void CDro::UpdateReadout()
{
    // Angles take their decimals from the global table, not from m_decimals, so the menu of this
    // window does not set them.
    const int angleDecimals = g_anglePrecision[g_globalData.Display().PresetColumn()];
    const SDroTexts t = BuildDroTexts(g_machinePosition, Pcs().Current(), m_useMcs, m_zero, m_decimals,
                                      g_formatFlags.GetWord(), CurrentViewCode(m_parent), angleDecimals);
    m_modeText = t.mode;
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = t.labels[i];
        m_values[i] = t.values[i];
    }
    // Without a window the texts are still kept in the members.
    if (m_hWnd)
        UpdateData(FALSE);
}

BOOL CDro::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_RBUTTONDOWN) {
        CMenu menu;
        if (menu.LoadMenu(888)) {
            CPoint point = pMsg->pt;
            ClientToScreen(&point);
            if (CMenu* popup = menu.GetSubMenu(0))
                popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
        }
    }
    return CDialogDefault::PreTranslateMessage(pMsg);
}

void CDro::OnCancel()
{
    // The placement is read first, while the window still exists. The base OnCancel is not called,
    // as the frame does the closing.
    CWindowPlacement placement = GetWindowPlacementOf(*this);
    WriteWindowPlacement(placement, "Settings", "DRO");
    if (auto* frame = dynamic_cast<CMainFrame*>(m_parent))
        frame->m_readouts->ToggleOnScreenDro();
}

void CDro::OnSetDecimals(UINT id)
{
    // The first id stands for 2 decimals: 40217 is 2 past 40215, which gives 4.
    m_decimals = static_cast<int>(id - cmd::kDroDecimalsFirst) + 2;
    WriteProfileInt(kSystem, "DRO", m_decimals);
    UpdateReadout();
    SetFocus();
}

void CDro::OnToggleMcs(UINT)
{
    m_useMcs = !m_useMcs;
}

void CDro::OnUpdateToggleMcs(CCmdUI*) {}

void CDro::ToggleZero(int axis)
{
    if (g_formatFlags.HasAny(Bitflags::kPolar))
        return;
    // The present zero goes in and its replacement comes back; 0 means that the axis has none.
    m_zero[axis] = ToggleDroZero(m_zero[axis], axis, g_machinePosition, Pcs().Current());
    UpdateReadout();
    // Gives the keyboard back to the parent, so that the next keys do not go to the button just
    // clicked.
    if (m_parent)
        m_parent->SetFocus();
}

void CDro::OnZeroX()
{
    ToggleZero(0);
}

void CDro::OnZeroY()
{
    ToggleZero(1);
}

void CDro::OnZeroZ()
{
    ToggleZero(2);
}
