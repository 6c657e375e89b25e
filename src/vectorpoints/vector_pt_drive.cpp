/*
 * Shows the operator how far the probe is from a vector point's reference and lets them choose the
 * approach axis or start the drive. The vector-point area pushes in the normal, prompt and
 * deviations; these become member texts that UpdateData(FALSE) copies to the controls. Colours are
 * worked out later, at paint time, from the stored deviations and the watched flags, so a change
 * to either needs an Invalidate. While the display is frozen, new deviations are dropped and the
 * axis texts stay black.
 */
#include "vectorpoints/vector_pt_drive.h"

#include "controls/window_placement.h"
#include "model/global_data.h"
#include "model/settings_globals.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "vectorpoints/vector_point_commands.h"
#include "vectorpoints/vector_point_geometry.h"

#include <cmath>

namespace {

const CDialogTemplateRegistration kVectorPtDriveTemplate(CVectorPtDrive::IDD, [] {
    using namespace dlg;
    using D = CVectorPtDrive;
    // The approach buttons' numbers must match kApproachButtons, since the click handler works out
    // the axis from a button's place in that array.
    return CDialogTemplate(D::IDD, "Vector Point Positioning", Column{
        Row{Group("Target Position", Grid{2, {Label("X:"), Static(D::kAxisText[0]).Width(110), Label("Y:"),
                                             Static(D::kAxisText[1]).Width(110), Label("Z:"),
                                             Static(D::kAxisText[2]).Width(110)}}),
            Group("IJK Vectors", Grid{2, {Label("I:"), Static(D::kVectorText[0]).Width(90), Label("J:"),
                                          Static(D::kVectorText[1]).Width(90), Label("K:"),
                                          Static(D::kVectorText[2]).Width(90)}})},
        Group("Approach Selector", Row{Push(1041, "-X"), Push(1043, "+X"), Push(1038, "-Y"), Push(1046, "+Y"),
                                       Push(1039, "-Z"), Push(1045, "+Z")}),
        Static(D::kPrompt).Size(320, 54),
        Row{Stretch(), Push(D::kAutoRun, "AutoRun"), DefPush(IDOK, "Accept"), Push(IDCANCEL, "Cancel")},
    });
});

constexpr const char* kPlacementSection = "Settings";
constexpr const char* kPlacementEntry = "VPDrive";

// Indexed by the value of DeviationColour, so the order here must follow the enum: black, green,
// red.
constexpr COLORREF kColours[3] = {RGB(0, 0, 0), RGB(0, 160, 0), RGB(255, 0, 0)};

} // namespace

// The limit itself is still within: against 0.005, a deviation of 0.005 is green and -0.006 is
// red.
DeviationColour ColourOfDeviation(bool watched, double deviation, double probeDeviation)
{
    if (!watched)
        return DeviationColour::kBlack;
    return std::abs(deviation) > probeDeviation ? DeviationColour::kRed : DeviationColour::kGreen;
}

IMPLEMENT_DYNAMIC(CVectorPtDrive, CDialogDefault)

BEGIN_MESSAGE_MAP(CVectorPtDrive, CDialogDefault)
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(CVectorPtDrive::kAutoRun, OnAutoRun)
    ON_CONTROL_RANGE(BN_CLICKED, CVectorPtDrive::kApproachButtons[2], CVectorPtDrive::kApproachButtons[3],
                     OnSelectApproachAxis)
END_MESSAGE_MAP()

CVectorPtDrive::CVectorPtDrive(VectorPointCommands& area, CWnd* parent) : CDialogDefault(IDD, parent), m_area(area) {}

BOOL CVectorPtDrive::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    // Decided once, when the window is created; a later change of machine mode does not show or
    // hide the button in an open dialog.
    if (CWnd* autoRun = GetDlgItem(static_cast<int>(kAutoRun)))
        autoRun->ShowWindow(m_area.IsDcc() ? SW_SHOW : SW_HIDE);
    CWindowPlacement placement;
    m_restoredPos = ReadWindowPlacement(placement, kPlacementSection, kPlacementEntry);
    if (m_restoredPos)
        ApplyWindowPlacement(*this, placement);
    return TRUE;
}

void CVectorPtDrive::SaveWindowPos()
{
    if (GetSafeHwnd())
        (void)WriteWindowPlacement(GetWindowPlacementOf(*this), kPlacementSection, kPlacementEntry);
}

void CVectorPtDrive::DoDataExchange(CDataExchange* pDX)
{
    CDialogDefault::DoDataExchange(pDX);
    for (size_t i = 0; i < 3; ++i) {
        DDX_Text(pDX, static_cast<int>(kAxisText[i]), m_axisText[i]);
        DDX_Text(pDX, static_cast<int>(kVectorText[i]), m_vectorText[i]);
    }
    DDX_Text(pDX, static_cast<int>(kPrompt), m_prompt);
}

HBRUSH CVectorPtDrive::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC && pWnd && pDC) {
        for (size_t i = 0; i < 3; ++i) {
            const CWnd* text = GetDlgItem(static_cast<int>(kAxisText[i]));
            // Compared by window handle, because two CWnd objects can stand for the same control.
            if (!text || text->m_hWnd != pWnd->m_hWnd)
                continue;
            const DeviationColour c = m_frozen ? DeviationColour::kBlack
                                               : ColourOfDeviation(m_watched[i], m_deviation[i], m_probeDeviation);
            pDC->SetTextColor(kColours[static_cast<int>(c)]);
            pDC->SetBkColor(GetSysColor(COLOR_BTNFACE));
            // Made on first use and kept as a member: the returned brush is used after this
            // handler ends, so a local one would be gone too early.
            if (!m_brushes[i].GetSafeHandle())
                m_brushes[i].CreateSysColorBrush(COLOR_BTNFACE);
            return m_brushes[i];
        }
    }
    return CDialogDefault::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CVectorPtDrive::OnAutoRun()
{
    m_area.RunTargetedProbe();
}

void CVectorPtDrive::OnSelectApproachAxis(UINT id)
{
    int axis = -1;
    // Buttons come in minus/plus pairs, so half the index is the axis: 1046 is at index 3 and
    // gives 1, Y. The sign is not kept.
    for (size_t b = 0; b < 6; ++b)
        if (kApproachButtons[b] == id)
            axis = static_cast<int>(b / 2);
    // The message map passes the whole range 1038 to 1046, which also holds numbers that are no
    // approach button, such as 1040.
    if (axis < 0)
        return;
    m_approachAxis = axis;
    for (size_t i = 0; i < 3; ++i)
        m_watched[i] = static_cast<int>(i) != axis;
    m_area.UpdatePrompt();
    Invalidate();
}

// Hides instead of calling the base handler, which would end a dialog that was opened modeless.
// The area's target and session stay as they are.
void CVectorPtDrive::OnOK()
{
    ShowWindow(SW_HIDE);
}

void CVectorPtDrive::OnCancel()
{
    ShowWindow(SW_HIDE);
}

void CVectorPtDrive::ShowTarget(Vec3 display)
{
    // Keeps position reports from overwriting the target until MeasureTargetedPoint lifts the
    // freeze.
    m_frozen = true;
    for (size_t i = 0; i < 3; ++i)
        m_axisText[i] = Format("%.*lf", g_globalData.Display().Precision(), display[i]);
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

void CVectorPtDrive::ClearTexts()
{
    // A point that is still to find its target or direction shows none rather than those of
    // the point before it; frozen, no deviation from a stale target fills the axis texts.
    m_frozen = true;
    for (size_t i = 0; i < 3; ++i) {
        m_axisText[i].clear();
        m_vectorText[i].clear();
    }
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

void CVectorPtDrive::SetApproachVector(Vec3 normalPcs)
{
    for (size_t i = 0; i < 3; ++i) {
        m_vectorText[i] = Format("%.*lf", g_globalData.Display().Precision(), normalPcs[i]);
        // A component that rounds to nothing is 0, not "-0.0000" from a trace of noise.
        if (m_vectorText[i].front() == '-' && m_vectorText[i].find_first_not_of("-0.") == std::string::npos)
            m_vectorText[i].erase(0, 1);
    }
    // Each new normal replaces an approach axis the operator had picked by hand.
    SelectDominantAxis(normalPcs);
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

// For a normal of (0.1, 0.2, 0.97) the approach axis is 2, so X and Y are watched and Z stays
// black.
void CVectorPtDrive::SelectDominantAxis(Vec3 normalPcs)
{
    m_approachAxis = NormalDominantAxis(normalPcs);
    for (size_t i = 0; i < 3; ++i)
        m_watched[i] = static_cast<int>(i) != m_approachAxis;
}

void CVectorPtDrive::ShowDeviation(Vec3 display)
{
    if (m_frozen)
        return;
    for (size_t i = 0; i < 3; ++i) {
        // The unrounded number is kept for the colour: 0.00504 may read 0.005 and still be red
        // against a limit of 0.005.
        m_deviation[i] = display[i];
        m_axisText[i] = Format("%.*lf", g_globalData.Display().Precision(), display[i]);
    }
    if (GetSafeHwnd()) {
        UpdateData(FALSE);
        Invalidate();
    }
}

void CVectorPtDrive::SetPrompt(const std::string& text)
{
    m_prompt = text;
    if (GetSafeHwnd())
        UpdateData(FALSE);
}
