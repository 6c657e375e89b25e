/*
 * Edits the profile band settings in a modal dialog and keeps them in the caller's settings, the
 * dialog's members and the profile. InstallProfileBandEditor registers EditWithDialog, which
 * copies the settings into a CProfileBand, runs it and copies them back on OK. Tolerance and
 * clipping are fractions outside the dialog (0.7, 5.0) and percents while it is open (70, 500):
 * PrepareValues converts one way and OnOK the other. The focus handlers tidy fields as they are
 * left, and OnOK checks them again before it changes a member. The report path goes its own way,
 * straight into the first record's attributes.
 */
#include "scanning/profile_band.h"

#include "model/attribute_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/main_object.h"
#include "model/profile_band_hook.h"
#include "model/services/program_document.h"
#include "model/unit_scale.h"
#include "platform/number_text.h"
#include "platform/ob_list.h"
#include "platform/profile.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

#include <cctype>
#include <cmath>
#include <utility>

namespace {

using D = CProfileBand;
constexpr const char* kSection = "TOLERANCE";
// In percent; PrepareValues applies the same limit as the factor 5.0, so the two must change
// together.
constexpr double kMinClippingPercent = 500.0;

const CDialogTemplateRegistration kProfileBandTemplate(D::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(D::IDD, "WhiskerPlot - Profile Band", Column{
        Group("Profile Band Settings", Grid(2, {
            Label("Upper Limit :"), Edit(D::kUpper).Width(110),
            Label("Lower Limit :"), Edit(D::kLower).Width(110),
            Label("Whisker Length in Percent :"), Edit(D::kWhisker).Width(110),
            Label("Percent of Control Tolerance :"), Edit(D::kPercent).Width(110),
            Label("Clipping Filter (%) :"), Edit(D::kClipping).Width(110),
        })),
        Group("Reporting Controls", Grid(2, {
            Check(D::kDisplayAnalysis, "Display Analysis"), Check(D::kShowWhiskers, "Show Whiskers"),
            Check(D::kShowDisks, "Show as Disks"), Check(D::kReportVectorPoints, "Report Vector Points"),
            Check(D::kUseClipping, "Activate Filtering"), Check(D::kDisplayOnlyOot, "Display only OOT"),
        })),
        Static(D::kHelpLine).Width(420),
        OkCancel(),
    });
});

struct HelpText {
    UINT id;
    const char* text;
};
// Rows are found by control id in OnEditFocus; a field without a row leaves the previous help on
// show.
constexpr HelpText kHelp[] = {
    {D::kUpper, "Enter the Plus value for the profile tolerance zone."},
    {D::kLower, "Enter the Minus value for the profile tolerance zone."},
    {D::kWhisker, "Set the length for the Whisker display in percent"},
    {D::kPercent, "Establishes the internal tolerance limit for production controls based on a percent limit of "
                  "the customer allowable tolerance limit.\nThe default value is 70%."},
    {D::kClipping, "Clipping Filter: Based on a percent of upper/lower tolerance, clips data points exceeding and "
                   "removes them from calculations. Range: Minimum 500%."},
};

// A plain pointer that is not owned here: the document must stay valid for as long as the editor
// can be opened.
IProgramDocument* s_document = nullptr;

// The bag's editor: hands its values to the dialog and takes them back on OK.
bool EditWithDialog(ProfileBandSettings& s)
{
    CProfileBand dlg;
    dlg.m_document = s_document;
    dlg.SetBandValues(s.upperBand, s.lowerBand, s.whiskerLength);
    dlg.controlTolerance = s.controlTolerance;
    dlg.clipping = s.clipping;
    dlg.displayAnalysis = s.displayAnalysis;
    dlg.displayOnlyOot = s.displayOnlyOot;
    dlg.showDisks = s.showDisks;
    dlg.useClipping = s.useClipping;
    dlg.showWhiskers = s.showWhiskers;
    dlg.reportVectorPoints = s.reportVectorPoints;
    // After a cancel the dialog's members still hold percents, so nothing may be copied back from
    // them; only OnOK turns them into fractions again.
    if (dlg.DoModal() != IDOK)
        return false;
    s.upperBand = dlg.GetUpperBand();
    s.lowerBand = dlg.GetLowerBand();
    s.whiskerLength = dlg.GetWhiskerLength();
    s.controlTolerance = dlg.controlTolerance;
    s.clipping = dlg.clipping;
    s.displayAnalysis = dlg.displayAnalysis;
    s.displayOnlyOot = dlg.displayOnlyOot;
    s.showDisks = dlg.showDisks;
    s.useClipping = dlg.useClipping;
    s.showWhiskers = dlg.showWhiskers;
    s.reportVectorPoints = dlg.reportVectorPoints;
    return true;
}

// Gives null when there is no document, program or feature list, or when the list is empty, so
// callers need a single test. The cast relies on the list holding ent_tp records.
ent_tp* FirstRecord(IProgramDocument* document)
{
    MainObject* program = document ? document->GetProgram() : nullptr;
    if (!program || !program->m_featureList || program->m_featureList->IsEmpty())
        return nullptr;
    return static_cast<ent_tp*>(program->m_featureList->GetHead());
}

std::string Fixed(double value, int decimals)
{
    return Format("%.*lf", decimals, value);
}

} // namespace

// A value up to and including 1 is taken as a fraction and a larger one as a percent: 0.75 and
// 75.9 both give "75 %", and 1 gives "100 %".
std::string ProfilePercentText(double value)
{
    return Fixed(std::floor(value > 1.0 ? value : 100.0 * value), 0) + " %";
}

std::optional<double> ReadPercentField(const std::string& text)
{
    std::string number = text;
    // The cast to unsigned char is needed because isspace is undefined for negative char values.
    while (!number.empty() && std::isspace(static_cast<unsigned char>(number.back())))
        number.pop_back();
    // One percent sign is dropped after the trailing blanks. The dialog's own "70 %" leaves "70 "
    // with a blank, which ParseWholeNumber has to accept.
    if (!number.empty() && number.back() == '%')
        number.pop_back();
    double value = 0.0;
    if (!ParseWholeNumber(number, value))
        return std::nullopt;
    return value;
}

std::optional<double> AcceptedClippingPercent(double percent)
{
    // Written as a negated comparison so that a NaN is refused too. The limit is tested before
    // rounding down: 499.9 is refused, 500.9 becomes 500.
    if (!(percent >= kMinClippingPercent))
        return std::nullopt;
    return std::floor(percent);
}

IMPLEMENT_DYNAMIC(CProfileBand, CDialog)

BEGIN_MESSAGE_MAP(CProfileBand, CDialog)
    ON_EN_CHANGE(CProfileBand::kUpper, OnUpperChanged)
    ON_EN_KILLFOCUS(CProfileBand::kPercent, OnPercentKillFocus)
    ON_EN_KILLFOCUS(CProfileBand::kClipping, OnClippingKillFocus)
    ON_CONTROL_RANGE(EN_SETFOCUS, CProfileBand::kUpper, CProfileBand::kClipping, OnEditFocus)
    ON_BN_CLICKED(CProfileBand::kDisplayAnalysis, OnDisplayAnalysis)
    ON_BN_CLICKED(CProfileBand::kReportVectorPoints, OnReportVectorPoints)
END_MESSAGE_MAP()

CProfileBand::CProfileBand(CWnd* parent) : CDialog(IDD, parent) {}

void CProfileBand::SetBandValues(double upper, double lower, double whisker)
{
    upperBand = upper;
    lowerBand = lower;
    whiskerLength = whisker;
}

void CProfileBand::PrepareValues()
{
    // An upper band of zero means no band was given, so the lower one is replaced as well. The
    // profile value is scaled by UnitScale: 0.01 at a scale of 25.4 gives 0.254 and -0.254.
    if (upperBand == 0.0) {
        upperBand = GetProfileDouble(kSection, "Profile Band High", 0.01) * UnitScale();
        lowerBand = -upperBand;
    }
    if (whiskerLength == 0.0)
        whiskerLength = GetProfileDouble(kSection, "Whisker", 500.0);
    // A negative tolerance takes the fixed 0.7, while zero asks the profile first.
    if (controlTolerance < 0.0)
        controlTolerance = 0.7;
    else if (controlTolerance == 0.0)
        controlTolerance = GetProfileDouble(kSection, "Ctrl Tol", 0.7);
    // Values above 1 are taken to be percents already; 0.7 becomes 70.
    if (controlTolerance <= 1.0)
        controlTolerance *= 100.0;
    // Anything up to the factor 5.0, an unset zero included, is raised to it, which shows as the
    // minimum of 500 %.
    if (clipping <= 5.0)
        clipping = 5.0;
    clipping *= 100.0;
}

std::string CProfileBand::Caption(const std::string& name) const
{
    return Format("WhiskerPlot - Profile Band (%s)", name.c_str());
}

BOOL CProfileBand::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Setting an edit's text from code also sends EN_CHANGE; the flag keeps OnUpperChanged from
    // answering while the fields are being filled.
    m_loading = true;
    PrepareValues();
    SetDlgItemText(kUpper, Fixed(upperBand, 6));
    SetDlgItemText(kLower, Fixed(lowerBand, 6));
    SetDlgItemText(kWhisker, Fixed(whiskerLength, 1));
    SetDlgItemText(kPercent, Fixed(std::floor(controlTolerance), 0) + " %");
    SetDlgItemText(kClipping, Fixed(std::floor(clipping), 0) + " %");
    const ent_tp* first = FirstRecord(m_document);
    // The empty bag stands in when there is no record or it has no attributes, so the lookups
    // below need no null test and the name stays empty.
    const CDataArray& bag = CDataArray::OrEmpty(first ? first->m_attributes : nullptr);
    std::string name = bag.GetText(attr::kReportPointsPath, 0);
    if (name.empty())
        name = bag.GetText(attr::kCadFileName, 0);
    SetWindowText(Caption(name));
    CheckDlgButton(kDisplayAnalysis, displayAnalysis ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kShowWhiskers, showWhiskers ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kShowDisks, showDisks ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kReportVectorPoints, reportVectorPoints ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kUseClipping, useClipping ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kDisplayOnlyOot, displayOnlyOot ? BST_CHECKED : BST_UNCHECKED);
    // Reads the Display Analysis box itself, so it has to follow the line that checks that box.
    EnableDisplaySwitches();
    m_loading = false;
    return TRUE;
}

void CProfileBand::TakeSwitches()
{
    displayAnalysis = IsDlgButtonChecked(kDisplayAnalysis) == BST_CHECKED;
    showWhiskers = IsDlgButtonChecked(kShowWhiskers) == BST_CHECKED;
    showDisks = IsDlgButtonChecked(kShowDisks) == BST_CHECKED;
    reportVectorPoints = IsDlgButtonChecked(kReportVectorPoints) == BST_CHECKED;
    useClipping = IsDlgButtonChecked(kUseClipping) == BST_CHECKED;
    displayOnlyOot = IsDlgButtonChecked(kDisplayOnlyOot) == BST_CHECKED;
}

// Disks and whiskers can only be switched while the analysis is displayed. Disabling a box does
// not clear it, so TakeSwitches still picks up its last state.
void CProfileBand::EnableDisplaySwitches()
{
    const BOOL on = IsDlgButtonChecked(kDisplayAnalysis) == BST_CHECKED;
    for (UINT id : {kShowDisks, kShowWhiskers})
        if (CWnd* box = GetDlgItem(static_cast<int>(id)))
            box->EnableWindow(on);
}

void CProfileBand::OnUpperChanged()
{
    if (m_loading)
        return;
    double upper = 0.0;
    // A new upper limit makes the band symmetric: 0.02 puts -0.020000 in the lower field. A
    // different lower limit therefore has to be typed after the upper one, and half-typed text
    // that is no number leaves the lower field alone.
    if (ParseWholeNumber(GetDlgItemText(kUpper), upper))
        SetDlgItemText(kLower, Fixed(-upper, 6));
}

// Rewrites the percent field in its standard form, so a typed 0.75 becomes "75 %". Returns false
// and leaves the text untouched when it is no number.
bool CProfileBand::ReformatPercent()
{
    const std::optional<double> value = ReadPercentField(GetDlgItemText(kPercent));
    if (!value)
        return false;
    SetDlgItemText(kPercent, ProfilePercentText(*value));
    return true;
}

void CProfileBand::OnPercentKillFocus()
{
    (void)ReformatPercent(); // a text that is no number stays for OK to refuse
}

// Accepts and rewrites a valid clipping percent; anything else is reset to the minimum, marked in
// m_clippingRefused and given the focus. The mark matters because the field holds a valid "500 %"
// afterwards, and OnOK could not otherwise tell that the operator's entry was replaced.
bool CProfileBand::CheckClipping()
{
    const std::optional<double> value = ReadPercentField(GetDlgItemText(kClipping));
    const std::optional<double> accepted = value ? AcceptedClippingPercent(*value) : std::nullopt;
    if (accepted) {
        SetDlgItemText(kClipping, Fixed(*accepted, 0) + " %");
        return true;
    }
    SetDlgItemText(kClipping, "500 %");
    m_clippingRefused = true;
    SystemBeep(8000, 100);
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(kClipping))) {
        edit->SetFocus();
        edit->SetSel(0, -1);
    }
    return false;
}

void CProfileBand::OnClippingKillFocus()
{
    if (!m_loading)
        (void)CheckClipping();
}

void CProfileBand::OnEditFocus(UINT id)
{
    for (const HelpText& h : kHelp)
        if (h.id == id)
            SetDlgItemText(kHelpLine, h.text);
}

void CProfileBand::OnDisplayAnalysis()
{
    TakeSwitches();
    EnableDisplaySwitches();
}

void CProfileBand::OnReportVectorPoints()
{
    // The member is refreshed from the box first, since the test below uses it; clearing the box
    // asks for no file.
    TakeSwitches();
    if (!reportVectorPoints)
        return;
    ent_tp* first = FirstRecord(m_document);
    if (!first) {
        AfxMessageBox("The program has no record yet to keep the report file's name.", MB_ICONEXCLAMATION);
        return;
    }
    const CDataArray& bag = CDataArray::OrEmpty(first->m_attributes);
    std::string name = bag.GetText(attr::kReportPointsPath, 0);
    if (name.empty())
        name = bag.GetText(attr::kCadFileName, 0);
    // FALSE makes this a save dialog, so the chosen file need not exist, and an existing one
    // prompts before it is accepted.
    CFileDialog dialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "ASCII text (*.txt)|*.txt|", this);
    if (name.empty()) {
        dialog.m_fileName = "*.txt";
    } else {
        // The name is split at its last slash: "parts/a.txt" opens the folder "parts" with "a.txt"
        // filled in. A name without a slash is used whole and sets no folder.
        const std::size_t slash = name.find_last_of('/');
        if (slash != std::string::npos)
            dialog.m_ofn.lpstrInitialDir = name.substr(0, slash);
        dialog.m_fileName = slash == std::string::npos ? name : name.substr(slash + 1);
    }
    if (dialog.DoModal() != IDOK)
        return;
    if (!first->m_attributes)
        first->m_attributes = new CDataArray;
    // Its own attribute: the CAD file name of the first record stays as it is.
    first->m_attributes->SetText(attr::kReportPointsPath, dialog.GetPathName());
    SetWindowText(Caption(dialog.GetPathName()));
}

void CProfileBand::RefuseField(UINT id, const std::string& message)
{
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    // The focus is set after the message box has closed, and the whole text is selected so that
    // typing replaces it.
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(id))) {
        edit->SetFocus();
        edit->SetSel(0, -1);
    }
}

void CProfileBand::OnOK()
{
    // Comes first because it also turns a typed fraction into a percent: 0.75 becomes "75 %", and
    // the division by 100 further down brings back 0.75.
    if (!ReformatPercent()) {
        RefuseField(kPercent, "Enter the percent of control tolerance as a number.");
        return;
    }
    // A clipping value refused as the focus left it (on the way to OK too) was reset: the
    // operator sees the reset before anything is kept.
    const bool refusedBefore = std::exchange(m_clippingRefused, false);
    if (!CheckClipping() || refusedBefore) {
        // CheckClipping may have set the mark again just now; clearing it lets the next OK go
        // through with the value then shown.
        m_clippingRefused = false;
        return;
    }
    // Parsed into locals so that a refused field leaves all the members as they were.
    double upper = 0.0, lower = 0.0, whisker = 0.0;
    if (!ParseWholeNumber(GetDlgItemText(kUpper), upper)) {
        RefuseField(kUpper, "Enter the upper limit as a number.");
        return;
    }
    if (!ParseWholeNumber(GetDlgItemText(kLower), lower)) {
        RefuseField(kLower, "Enter the lower limit as a number.");
        return;
    }
    if (!ParseWholeNumber(GetDlgItemText(kWhisker), whisker)) {
        RefuseField(kWhisker, "Enter the whisker length as a number.");
        return;
    }
    upperBand = upper;
    lowerBand = lower;
    whiskerLength = whisker;
    // Both percent fields were found to be numbers above, so the fallback values are not expected
    // here. "70 %" gives 0.7 and "500 %" gives 5.0.
    controlTolerance = ReadPercentField(GetDlgItemText(kPercent)).value_or(0.0) / 100.0;
    clipping = std::floor(ReadPercentField(GetDlgItemText(kClipping)).value_or(kMinClippingPercent)) / 100.0;
    TakeSwitches();
    // A failed write does not hold the dialog open: the values still go back to the caller through
    // IDOK.
    if (!SaveSettings())
        AfxMessageBox("The profile band settings could not be written; they apply to this session only.",
                      MB_ICONEXCLAMATION);
    EndDialog(IDOK);
}

// Writes the members to the profile and must run after OnOK has made fractions of the percents.
// Returns false if any write failed.
bool CProfileBand::SaveSettings() const
{
    const double unit = UnitScale();
    bool ok = true;
    const auto number = [&](const char* key, double value, int decimals) {
        // The write stands before "&& ok" so that an earlier failure does not skip the remaining
        // keys.
        ok = WriteProfileString(kSection, key, FormatFixed(value, decimals)) && ok;
    };
    const auto flag = [&](const char* key, bool on) { ok = WriteProfileInt(kSection, key, on ? 1 : 0) && ok; };
    // The limits are divided by the scale and so kept independent of the display unit: 0.254 at a
    // scale of 25.4 is written as 0.01.
    number("ProfileBand1", upperBand / unit, 8);
    number("ProfileBand2", lowerBand / unit, 8);
    number("WhiskerLength", whiskerLength, 8);
    // The key PrepareValues reads when the caller gives a tolerance of zero.
    number("Ctrl Tol", controlTolerance, 6);
    flag("BuildVec", displayAnalysis);
    number("TolBandPercent", controlTolerance, 8);
    number("Clipping", clipping, 4);
    flag("ShowDisks", showDisks);
    flag("UseClipping", useClipping);
    flag("ShowWhiskers", showWhiskers);
    flag("Display OOT", displayOnlyOot);
    flag("Rprt", reportVectorPoints);
    return ok;
}

void InstallProfileBandEditor(IProgramDocument* document)
{
    // Set before the editor is registered, so the editor finds its document from the first call; a
    // later call replaces the document.
    s_document = document;
    SetProfileBandEditor(&EditWithDialog);
}
