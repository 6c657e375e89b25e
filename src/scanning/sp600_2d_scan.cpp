/*
 * Runs the set-up of a planar analogue scan: loads the stored settings, checks what was typed,
 * sends the controller its coded numbers and later the code that starts the motion. OnInitDialog
 * fills the text members and mirrors them into the controls. OnOK reads them back, validates them
 * all and only then stores and sends. What it sent stays in m_sentDiameterMm and m_sentCodes,
 * which SendStartCode needs, so that call belongs after a successful OnOK. Lengths are stored in
 * inches, while the diameter goes out in millimetres.
 */
#include "scanning/sp600_2d_scan.h"

#include "machine/measuring_session.h"
#include "machine/motion_service.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/services/status_line.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/unit_scale.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "scanning/touch_command.h"

#include <algorithm>
#include <cmath>

namespace {

// Strips trailing blanks, then one unit mark, and parses the rest as a single number: `0.08" `
// becomes 0.08. The mark is dropped and converts nothing; OnOK decides the unit by Metric().
bool ReadDiameterText(std::string text, double& value)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    // The size test comes first because size() - 2 would wrap around on a shorter text.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "mm") == 0)
        text.resize(text.size() - 2);
    else if (!text.empty() && text.back() == '"')
        text.pop_back();
    return ParseWholeNumber(text, value);
}

constexpr unsigned kApproachFormat = 822;
constexpr double kMmPerInch = 25.4;

const CDialogTemplateRegistration kSp6002dScanTemplate(CSP600_2DScan::IDD, [] {
    using namespace dlg;
    using D = CSP600_2DScan;
    return CDialogTemplate(D::IDD, "Setup 2D Scan", Column{
        Row{Push(D::kPlusX, "&6 - +X"), Push(D::kPlusY, "&9 - +Y"), Push(D::kMinusX, "&4 - -X"),
            Push(D::kMinusY, "&2 - -Y")},
        Static(D::kApproachText).Width(300),
        Row{Label("Probe Dia. :").Width(100), Edit(D::kProbeDiameter).Width(100)},
        Row{Label("Scan Speed :").Width(100), Edit(D::kSpeed).Width(100)},
        Row{Label("+Z Step :").Width(100), Edit(D::kStep).Width(100)},
        Row{Label("No. of Steps :").Width(100), Edit(D::kCount).Width(100)},
        Group("Pitch Factor", Row{Radio(D::kPitch1, "1").Group(), Radio(D::kPitch2, "2"), Radio(D::kPitch4, "4")}),
        OkCancel(),
    });
});

} // namespace

BOOL CSP600_2DScan::OnInitDialog()
{
    // The base set-up runs before this dialog reads its own values and fills its controls.
    CAnalogueScanSetup::OnInitDialog();
    const double unit = UnitScale(&g_formatFlags);
    m_approach = GetProfileInt(kSection, "Scan Approach", 1);
    m_pitchIndex = std::clamp(GetProfileInt(kSection, "Pitch", 0), 0, 2);
    // The dialog starts a scan of its own only when it opened with no command under way; otherwise
    // OnOK leaves the session's command as it is, and SendStartCode acts on that one.
    m_startScan = m_ctx.session.Command() == 0;
    const Stylus_tp* tip = g_stylusDb.GetCurrentTip();
    // The tip's diameter for display: millimetres with 4 decimals, or inches with 5 and a mark.
    const double diameter = tip ? tip->m_diameter : 0.0;
    // Without a current tip the diameter shows as zero. A tip of 0.08 in reads 2.0320mm or
    // 0.08000", a form ReadDiameterText takes back.
    m_probeDiameterText = Metric() ? Format("%.*lfmm", 4, diameter * 25.4) : Format("%.*lf\"", 5, diameter);
    m_speedText = SpeedText();
    // The step is stored in inches and scaled for display: the default 0.04 with a scale of 25.4
    // shows as 1.016.
    m_stepText = Format("%.*lf", 3, GetProfileDouble(kSection, "Scan Step Value", 0.04) * unit);
    m_countText = Format("%d", GetProfileInt(kSection, "Scan Step Count", 1));
    if (GetSafeHwnd()) {
        SetDlgItemText(kProbeDiameter, m_probeDiameterText);
        SetDlgItemText(kSpeed, m_speedText);
        SetDlgItemText(kStep, m_stepText);
        SetDlgItemText(kCount, m_countText);
        // The index 0, 1 or 2 stands for pitch factor 1, 2 or 4; it is the index, not the factor,
        // that is stored and checked.
        CheckRadioButton(kPitch1, kPitch4, m_pitchIndex == 2 ? kPitch4 : m_pitchIndex == 1 ? kPitch2 : kPitch1);
    }
    UpdateApproachText();
    return TRUE;
}

void CSP600_2DScan::UpdateApproachText()
{
    // Indexed by m_approach in the order +X, +Y, -X, -Y, which is not the numeric order of the
    // string ids. An index outside the table shows the +Y text.
    static constexpr UINT kLabels[4] = {1447, 1449, 1448, 1450};
    const UINT label = m_approach >= 0 && m_approach < 4 ? kLabels[m_approach] : 1449;
    if (GetSafeHwnd())
        SetDlgItemText(kApproachText, Format(LoadString(kApproachFormat).c_str(), LoadString(label).c_str()));
}

BOOL CSP600_2DScan::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        // A direction takes effect in m_approach at once, but reaches the profile only through
        // OnOK.
        case kPlusX: m_approach = 0; UpdateApproachText(); return TRUE;
        case kPlusY: m_approach = 1; UpdateApproachText(); return TRUE;
        case kMinusX: m_approach = 2; UpdateApproachText(); return TRUE;
        case kMinusY: m_approach = 3; UpdateApproachText(); return TRUE;
        default: break;
        }
    }
    return CAnalogueScanSetup::OnCommand(wParam, lParam);
}

void CSP600_2DScan::TakeControls()
{
    // With no window the text members keep what they hold, so OnOK can run on values set directly.
    if (!GetSafeHwnd())
        return;
    m_probeDiameterText = GetDlgItemText(kProbeDiameter);
    m_speedText = GetDlgItemText(kSpeed);
    m_stepText = GetDlgItemText(kStep);
    m_countText = GetDlgItemText(kCount);
    m_pitchIndex = IsDlgButtonChecked(kPitch4) ? 2 : IsDlgButtonChecked(kPitch2) ? 1 : 0;
}

void CSP600_2DScan::OnOK()
{
    TakeControls();
    AnalogueTwoDFields fields;
    fields.speed = m_speedText;
    fields.step = m_stepText;
    fields.count = m_countText;
    fields.metric = Metric();
    fields.pitchIndex = m_pitchIndex;
    fields.tip = g_stylusDb.GetCurrentTipNumber();
    AnalogueTwoDSetup setup;
    if (const auto refused = CheckTwoDFields(fields, setup)) {
        // Indexed by the field number in the refusal, so the order here must match the numbering
        // CheckTwoDFields uses.
        static constexpr UINT kFieldIds[5] = {kSpeed, kStep, kCount, kPitch1, kProbeDiameter};
        AfxMessageBox(refused->message, MB_ICONEXCLAMATION);
        FocusRefusedField(*this, kFieldIds[refused->field], false);
        return;
    }
    // The diameter text is the tip's diameter in display units, shown with its unit; typed
    // with or without it, it is one number ("2,03mm" or "2x" is none).
    double diameter = 0.0;
    if (!ReadDiameterText(m_probeDiameterText, diameter)) {
        AfxMessageBox(AFX_IDP_PARSE_REAL, MB_ICONEXCLAMATION);
        FocusRefusedField(*this, kProbeDiameter, true);
        return;
    }
    // SendProbeDiameter gets millimetres: 0.08 in inch mode goes out as 2.032.
    if (!Metric())
        diameter *= kMmPerInch;
    WriteProfileInt(kSection, "Scan Approach", m_approach);
    m_ctx.motion.SendProbeDiameter(diameter);
    for (short code : setup.codes)
        m_ctx.motion.SendScanCode(code);
    // Kept because SendStartCode runs later and describes the scan from these values, not from the
    // controls.
    m_sentDiameterMm = diameter;
    m_sentCodes = setup.codes;
    SaveSpeed(setup.speedInches);
    WriteProfileInt(kSection, "Pitch", m_pitchIndex);
    (void)WriteProfileDouble(kSection, "Scan Step Value", setup.stepInches, 4);
    WriteProfileInt(kSection, "Scan Step Count", setup.count);
    if (m_startScan)
        BeginScanCommand();
    if (GetSafeHwnd())
        EndDialog(IDOK);
}

// Picks the start code by the session's command: a scan of its own gets the full scan record and
// motion mode, a circle measurement only the bare approach number 0 to 3. Under other commands
// nothing is sent.
void CSP600_2DScan::SendStartCode()
{
    const int command = m_ctx.session.Command();
    if (command == cmd::kSp600ScanComplete) {
        // The controller scans in program motion; the machine goes back to the mode it has
        // now when the scan ends.
        AnalogueScanSetup scan;
        // Must be read before SetMotionMode(1) below, or the mode to return to would be the scan's
        // own.
        scan.modeAfter = m_ctx.motion.GetMotionMode();
        // The four codes are indexed below as speed, pitch, step and count, the order in which
        // OnOK sent them. With fewer than four the record is not marked 2-D and its code fields
        // stay untouched.
        scan.twoD = m_sentCodes.size() >= 4;
        scan.approach = m_approach;
        scan.diameterMm = m_sentDiameterMm;
        if (scan.twoD) {
            scan.speedCode = m_sentCodes[0];
            scan.pitchCode = m_sentCodes[1];
            scan.stepCode = m_sentCodes[2];
            scan.countCode = m_sentCodes[3];
        }
        m_ctx.motion.BeginAnalogueScan(scan);
        m_ctx.motion.SetMotionMode(1);
        m_ctx.session.SetHitsToGo(0);
        m_ctx.status.SetStatusText("Scanning (2-D): the scan closes at its end; <F5> closes it sooner, <Esc> abandons it.");
        // Sent last, when the scan record, motion mode and hit count are in place. Approach 2 (-X)
        // gives the base code plus 2.
        m_ctx.motion.SendScanCode(static_cast<short>(scancode::kStartTwoD + m_approach));
    } else if (command == cmd::kMeasureCircle || command == cmd::kMeasureCircleMulti) {
        m_ctx.motion.SendScanCode(static_cast<short>(m_approach));
    }
}
