/*
 * Edits the whisker settings in a modal dialog that opens with the values kept in the profile.
 * Perform Fit and OK both go through ReadSettings, which checks the fields and converts lengths to
 * inches. Perform Fit passes the result to the display and leaves the dialog open, while OK writes
 * the profile and closes without redrawing. The probe offset is kept in inches but the tolerances
 * as typed, so the two are loaded and saved differently.
 */
#include "scanning/whisker_plot.h"

#include "controls/window_placement.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

namespace {

using D = CWhiskerPlot;
constexpr const char* kSection = "Profile Eval";
constexpr const char* kPlacementSection = "Settings";
constexpr const char* kPlacementEntry = "WhiskerPos";

const CDialogTemplateRegistration kWhiskerPlotTemplate(D::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(D::IDD, "Profile Evaluator", Column{
        Group("Default Settings", Grid(2, {
            Label("Whisker Length"), Edit(D::kWhisker).Width(110),
            Label("Plus Tolerance"), Edit(D::kPlus).Width(110),
            Label("Minus Tolerance"), Edit(D::kMinus).Width(110),
            Check(D::kManualOffset, "Use Manual Probe Offset"), Space(0),
            Label("Probe Offset Value"), Edit(D::kOffset).Width(110),
            Check(D::kCreateVectorPoints, "Create Vector Points"), Space(0),
        })),
        Static(D::kHelpLine).Width(360),
        Row{Push(D::kPerformFit, "&Perform Fit"), Push(D::kClearAll, "&Clear All"), Stretch(),
            DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

struct HelpText {
    UINT id;
    const char* text;
};
// Rows are found by id, so their order is free.
constexpr HelpText kHelp[] = {
    {D::kWhisker, "Set the length for the Whisker display in percent"},
    {D::kOffset, "Set the fixed probe radius offset"},
    {D::kPlus, "Enter the Plus value for the profile tolerance zone."},
    {D::kMinus, "Enter the Minus value for the profile tolerance zone."},
};

std::string Fixed(double value, int decimals)
{
    return Format("%.*lf", decimals, value);
}

} // namespace

IMPLEMENT_DYNAMIC(CWhiskerPlot, CDialog)

BEGIN_MESSAGE_MAP(CWhiskerPlot, CDialog)
    ON_BN_CLICKED(CWhiskerPlot::kPerformFit, OnPerformFit)
    ON_BN_CLICKED(CWhiskerPlot::kClearAll, OnClearAll)
    ON_BN_CLICKED(CWhiskerPlot::kManualOffset, OnManualOffset)
    ON_CONTROL_RANGE(EN_SETFOCUS, CWhiskerPlot::kWhisker, CWhiskerPlot::kOffset, OnEditFocus)
    ON_CONTROL_RANGE(EN_KILLFOCUS, CWhiskerPlot::kWhisker, CWhiskerPlot::kOffset, OnEditKillFocus)
END_MESSAGE_MAP()

CWhiskerPlot::CWhiskerPlot(IWhiskerDisplay& display, CWnd* parent) : CDialog(IDD, parent), m_display(display) {}

BOOL CWhiskerPlot::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The kept offset is in inches: 0.01968504 times 25.4 shows as "0.500" with three decimals.
    // The tolerances below are kept in display units and must not be scaled.
    SetDlgItemText(kOffset, Fixed(GetProfileDouble(kSection, "Offset", 0.0) * unitFactor, precision));
    SetDlgItemText(kWhisker, Fixed(GetProfileDouble(kSection, "WLength", 100.0), 1));
    SetDlgItemText(kPlus, Fixed(GetProfileDouble(kSection, "PlusTol", 0.002), precision));
    SetDlgItemText(kMinus, Fixed(GetProfileDouble(kSection, "MinusTol", -0.002), precision));
    manualProbeOffset = GetProfileInt(kSection, "Man Probe", 0) != 0;
    createVectorPoints = GetProfileInt(kSection, "Create VP", 0) != 0;
    CheckDlgButton(kManualOffset, manualProbeOffset ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kCreateVectorPoints, createVectorPoints ? BST_CHECKED : BST_UNCHECKED);
    // A click handler does not run for a check set from code, so the edit's state is set here as
    // well as in OnManualOffset.
    if (CWnd* offset = GetDlgItem(kOffset))
        offset->EnableWindow(manualProbeOffset);
    CWindowPlacement placement;
    // Without a kept placement the window stays where the dialog opened.
    if (ReadWindowPlacement(placement, kPlacementSection, kPlacementEntry))
        ApplyWindowPlacement(*this, placement);
    return TRUE;
}

// The message map routes the id range kWhisker to kOffset here, so an edit that needs a help text
// must have its id inside that range and a row in kHelp.
void CWhiskerPlot::OnEditFocus(UINT id)
{
    for (const HelpText& h : kHelp)
        if (h.id == id)
            SetDlgItemText(kHelpLine, h.text);
}

void CWhiskerPlot::OnEditKillFocus(UINT)
{
    // When focus moves between two edits, the old one loses it before the new one gains it, so
    // this clearing does not wipe the new help text.
    SetDlgItemText(kHelpLine, "");
}

void CWhiskerPlot::OnManualOffset()
{
    manualProbeOffset = IsDlgButtonChecked(kManualOffset) == BST_CHECKED;
    if (CWnd* offset = GetDlgItem(kOffset))
        offset->EnableWindow(manualProbeOffset);
}

// The settings and the two flag members are written only after all four fields have passed, so a
// refusal leaves them unchanged.
bool CWhiskerPlot::ReadSettings(WhiskerSettings& s)
{
    struct Field {
        UINT id;
        double* value;
        const char* message;
    };
    double whisker = 0.0, plus = 0.0, minus = 0.0, offset = 0.0;
    const Field fields[] = {
        {kWhisker, &whisker, "Enter the whisker length as a number."},
        {kPlus, &plus, "Enter the plus tolerance as a number."},
        {kMinus, &minus, "Enter the minus tolerance as a number."},
        {kOffset, &offset, "Enter the probe offset as a number."},
    };
    const bool manual = IsDlgButtonChecked(kManualOffset) == BST_CHECKED;
    // Table order decides which field is reported when several are wrong; the loop stops at the
    // first.
    for (const Field& f : fields) {
        if (ParseWholeNumber(GetDlgItemText(f.id), *f.value))
            continue;
        // Only an unreadable offset becomes 0. A readable one is passed on even with the box
        // cleared, and manualOffset tells the display whether to use it.
        if (f.id == kOffset && !manual) {
            *f.value = 0.0; // not in use, and the operator cannot reach the field
            continue;
        }
        AfxMessageBox(f.message, MB_ICONEXCLAMATION);
        // Focus is set after the message box has closed, since closing it hands focus back to the
        // dialog.
        if (auto* edit = static_cast<CEdit*>(GetDlgItem(f.id))) {
            edit->SetFocus();
            edit->SetSel(0, -1);
        }
        return false;
    }
    manualProbeOffset = IsDlgButtonChecked(kManualOffset) == BST_CHECKED;
    createVectorPoints = IsDlgButtonChecked(kCreateVectorPoints) == BST_CHECKED;
    // The length is a percentage and is not converted. A plus of 0.05 with factor 25.4 becomes
    // about 0.0019685 inch; unitFactor must not be 0.
    s.whiskerLength = whisker;
    s.plusTolerance = plus / unitFactor;
    s.minusTolerance = minus / unitFactor;
    s.probeOffset = offset / unitFactor;
    s.manualOffset = manualProbeOffset;
    return true;
}

void CWhiskerPlot::OnPerformFit()
{
    WhiskerSettings s;
    if (ReadSettings(s))
        m_display.RebuildProfileList(s);
}

void CWhiskerPlot::OnClearAll()
{
    m_display.ClearProfileList();
}

void CWhiskerPlot::OnOK()
{
    WhiskerSettings s;
    if (!ReadSettings(s))
        return;
    // The profile keeps tolerances as typed, while s holds them in inches, so the texts are parsed
    // again. The results can be ignored because ReadSettings has just accepted the same texts.
    double whisker = 0.0, plus = 0.0, minus = 0.0;
    (void)ParseWholeNumber(GetDlgItemText(kWhisker), whisker);
    (void)ParseWholeNumber(GetDlgItemText(kPlus), plus);
    (void)ParseWholeNumber(GetDlgItemText(kMinus), minus);
    bool ok = WriteProfileString(kSection, "Offset", FormatFixed(s.probeOffset, 8));
    // The write stands before "&& ok" so that it still runs after an earlier one has failed.
    ok = WriteProfileString(kSection, "WLength", FormatFixed(whisker, 4)) && ok;
    ok = WriteProfileString(kSection, "PlusTol", FormatFixed(plus, 8)) && ok;
    ok = WriteProfileString(kSection, "MinusTol", FormatFixed(minus, 8)) && ok;
    // Both flags were refreshed from the check boxes by ReadSettings above.
    ok = WriteProfileInt(kSection, "Man Probe", manualProbeOffset ? 1 : 0) && ok;
    ok = WriteProfileInt(kSection, "Create VP", createVectorPoints ? 1 : 0) && ok;
    ok = WriteWindowPlacement(GetWindowPlacementOf(*this), kPlacementSection, kPlacementEntry) && ok;
    if (!ok)
        AfxMessageBox("The profile evaluator settings could not be written; they apply to this session only.",
                      MB_ICONEXCLAMATION);
    // A failed write is reported but does not keep the dialog open.
    EndDialog(IDOK);
}
