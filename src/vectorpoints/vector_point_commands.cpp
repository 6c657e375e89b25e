// The Vector Point command and the import from the File menu: the defaults dialog, its
// texts read and checked, and the method it starts. The file's points, the targeted point,
// the search for the normal and the stored point have files of their own.
#include "vectorpoints/vector_point_commands.h"

#include "machine/greyed_reasons.h"
#include "machine/motion_service.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/services/operator_dialogs.h"
#include "model/services/status_line.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/services/run_progress.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "vectorpoints/vector_dcc_point.h"
#include "vectorpoints/vector_point_frame.h"
#include "vectorpoints/vector_point_texts.h"
#include "vectorpoints/vector_pt_drive.h"

#include <algorithm>

namespace {

const char* const kStartMotors = "Press < OK > to start the motors.";
const char* const kAutoDirOff = "You must have Auto Direction Sensing turned on!\nYou can enable Auto Direction in the "
                                "Enhanced Features page of System Options.";

// Removes blanks at both ends and keeps those inside. "  1.5 " has its first character at 2 and
// its last at 4, so 4 - 2 + 1 = 3 characters remain. Text made of blanks alone has to be caught
// first, as substr throws for a start of npos.
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Expects a value already in display units and writes one digit more than the display precision:
// with precision 4, 0.25 becomes "0.25000". ReadDialog parses these texts again, so a default
// finer than that is rounded once it has passed through the dialog.
std::string Number(double value)
{
    return Format("%.*lf", g_globalData.Display().Precision() + 1, value);
}

// Returns a reference into a static table, which stays valid for the whole run. The table's order
// is its own and not that of the method numbers, so a new text needs its case in the switch as
// well. The no-data method falls to the default, where the machine type picks the text.
const std::string& HelpText(VpMethod method, bool dcc)
{
    static const std::string kTexts[] = {
        "This option requires that you supply a IJK for a given vector point.\nThe data captured is not 'targeted' and "
        "is best suited for flat surfaces.",
        "This Vector Point option produces the Vector Point based on the\nXYZ Target Value you supply. The CMM will the "
        "scan the\nsurrounding area to establish the IJK.",
        "Use this option when all XYZ and IJK data is know.\nWith this data entered, you will be 'targeting' a known "
        "point.",
        "This option allows you to import a set of XZY, IJK and operation parameters\nin an ASCII file. From this data "
        "you will be able to cycle through capturing each Vector Point.",
        "Inspect to Imported CAD Model.",
        "Measures a Vector Point through a two-step process\n1) Capture 3 points used to establish the IJK\n2) Capture "
        "one Vector Point based on the established IJK.",
        "Measures a Vector Point on a DCC machine: capture the expected target, then a point above it;\nthe CMM "
        "searches the surrounding area to establish the IJK.",
    };
    switch (method) {
    case VpMethod::kIjk: return kTexts[0];
    case VpMethod::kXyz: return kTexts[1];
    case VpMethod::kIjkXyz: return kTexts[2];
    case VpMethod::kImportFile: return kTexts[3];
    case VpMethod::kCadModel: return kTexts[4];
    default: return dcc ? kTexts[6] : kTexts[5];
    }
}

} // namespace

using vectorpoint::Display;
using vectorpoint::kNextPoint;

VectorPointCommands::VectorPointCommands(VectorPointContext context) : m_ctx(context) {}

VectorPointCommands::~VectorPointCommands()
{
    // Closing the program is no point completion: the dialog's place is not kept.
    if (m_driveDlg && m_driveDlg->GetSafeHwnd())
        m_driveDlg->DestroyWindow();
    // The window is destroyed here, while the area that the dialog refers to is still whole.
    if (m_defaultsDlg && m_defaultsDlg->GetSafeHwnd())
        m_defaultsDlg->DestroyWindow();
}

bool VectorPointCommands::IsDcc() const
{
    return m_ctx.motion.IsDccMachine();
}

double VectorPointCommands::Overtravel() const
{
    return g_globalData.Motion().OverTravel();
}

// The return value says whether the command belongs to this area; enabled is written only in that
// case.
bool VectorPointCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    if (id == cmd::kVectorPoint) {
        const Stylus_tp* tip = g_stylusDb.GetCurrentTip();
        // No active tip counts as acceptable. When there is one, its type must be 0, the type that
        // WhyDisabled calls a ball tip.
        enabled = !m_ctx.run.Context().IsRunning() && g_optionFlags.IsBitSet(optionbit::kAutoDirection) &&
                  !g_optionFlags.IsBitSet(optionbit::kEditLock) && (!tip || g_stylusDb.GetCurrentTipType() == 0);
        return true;
    }
    if (id == cmd::kImportVectorPoints) {
        enabled = !m_ctx.run.Context().IsRunning() && !g_optionFlags.IsBitSet(optionbit::kEditLock);
        return true;
    }
    return false;
}

// Walks through the conditions of OnUpdateCommand to find the one that failed, so a condition
// added there needs its text here. A command of another area or an enabled one gives an empty
// text.
std::string VectorPointCommands::WhyDisabled(unsigned id) const
{
    bool enabled = false;
    if (!OnUpdateCommand(id, enabled) || enabled)
        return {};
    if (m_ctx.run.Context().IsRunning())
        return greyed::kRunning;
    if (g_optionFlags.IsBitSet(optionbit::kEditLock))
        return greyed::kEditLock;
    if (!g_optionFlags.IsBitSet(optionbit::kAutoDirection))
        return "Needs auto sensing: System Options (F9) > Enhanced Features > Enable Auto Sensing.";
    // Everything else has been ruled out by now, so the tip is the remaining reason. The import
    // command does not get this far, since it is disabled by a run or the edit lock alone.
    return "Needs a ball tip: make a ball tip the active stylus.";
}

bool VectorPointCommands::OnCommand(unsigned id)
{
    if (id == cmd::kVectorPoint || id == cmd::kVectorPointStep) {
        OnVectorPoint();
        return true;
    }
    if (id == cmd::kImportVectorPoints) {
        OnImportVectorPoints();
        return true;
    }
    return false;
}

void VectorPointCommands::OnVectorPoint()
{
    if (!g_optionFlags.IsBitSet(optionbit::kAutoDirection)) {
        AfxMessageBox(kAutoDirOff, MB_OK | MB_ICONEXCLAMATION);
        // After the warning, the default option decides: when it is off the command ends here, and
        // when it is on, sensing is switched on again and the dialog opens.
        if (!g_optionFlags.IsBitSet(optionbit::kAutoDirectionDefault)) {
            m_ctx.status.SetStatusText("");
            return;
        }
        g_globalData.Options().SetAutoDirection(true);
    }
    ShowDefaults();
}

void VectorPointCommands::OnImportVectorPoints()
{
    std::string path;
    // Leaving the file prompt without a choice changes nothing: the dialog is not opened and an
    // open file stays open.
    if (!m_ctx.dialogs.PromptFileName(true, path, 'V'))
        return;
    // Must come before the method is set: the first call creates the dialog and loads the stored
    // defaults, which would replace the import method again.
    ShowDefaults();
    m_defaults.method = VpMethod::kImportFile;
    m_defaultsDlg->m_text[CVectorDCCPoint::kFileName] = path;
    (void)OpenFile(path);
    // Runs whether or not the file could be opened, so the dialog shows the import method and the
    // path in either case.
    LoadDialogFromDefaults();
}

void VectorPointCommands::ShowDefaults()
{
    // The defaults are loaded along with the dialog object, once. Later calls go on with the
    // values in memory, even after the dialog was hidden.
    if (!m_defaultsDlg) {
        m_defaultsDlg = std::make_unique<CVectorDCCPoint>(*this, m_ctx.dialogs.GetMainWindow());
        m_defaults = VectorPointDefaults::Load();
        m_autorun = false;
    }
    // The window is checked apart from the object, which can exist without one, and is created
    // again when needed.
    if (!m_defaultsDlg->GetSafeHwnd()) {
        m_defaultsDlg->Create(CVectorDCCPoint::IDD, m_ctx.dialogs.GetMainWindow());
        m_defaultsDlg->CenterWindow();
    }
    LoadDialogFromDefaults();
    // Shows the window without activating it, so the keyboard focus stays where it was.
    m_defaultsDlg->ShowWindow(SW_SHOWNOACTIVATE);
}

// The counterpart of ReadDialog: turns m_defaults into texts and has the dialog show them. Typed
// entries that were not read into m_defaults before are replaced, apart from the few left alone
// below.
void VectorPointCommands::LoadDialogFromDefaults()
{
    CVectorDCCPoint* d = m_defaultsDlg.get();
    if (!d)
        return;
    using D = CVectorDCCPoint;
    // Lengths are kept in inches and multiplied by this factor for display; at 25.4 a diameter of
    // 0.25 is shown as 6.35. ReadDialog divides by the same factor.
    const double u = Display();
    const VectorPointDefaults& v = m_defaults;
    d->m_method = static_cast<int>(v.method);
    d->m_paraxial = v.evaluation == VpEvaluation::kParaxial;
    // These methods take no target, so the fields are blanked, and ReadDialog reads blanks as 0.
    // For an import the X, Y and Z texts are left as they are.
    if (v.method == VpMethod::kIjk || v.method == VpMethod::kCadModel || v.method == VpMethod::kNoData) {
        d->m_text[D::kX] = d->m_text[D::kY] = d->m_text[D::kZ] = "";
    } else if (v.method != VpMethod::kImportFile) {
        d->m_text[D::kX] = Number(v.target.x * u);
        d->m_text[D::kY] = Number(v.target.y * u);
        d->m_text[D::kZ] = Number(v.target.z * u);
    }
    // With an import file open, the normal in the fields is not overwritten by the default one.
    if (v.method != VpMethod::kImportFile || !m_file) {
        // Direction components have no unit: they are not scaled and get six decimals whatever the
        // display precision is.
        d->m_text[D::kI] = Format("%.6lf", v.ijk.x);
        d->m_text[D::kJ] = Format("%.6lf", v.ijk.y);
        d->m_text[D::kK] = Format("%.6lf", v.ijk.z);
    }
    d->m_text[D::kStepX] = Number(v.step.x * u);
    d->m_text[D::kStepY] = Number(v.step.y * u);
    d->m_text[D::kStepZ] = Number(v.step.z * u);
    // The step count is not part of the defaults and lives in the dialog's text, so an existing
    // entry is kept and an empty one becomes 1.
    if (d->m_text[D::kStepCount].empty())
        d->m_text[D::kStepCount] = "1";
    d->m_text[D::kStandOff] = Number(v.standOff * u);
    d->m_text[D::kHits] = std::to_string(v.hitCount);
    d->m_text[D::kDiameter] = Number(v.searchDiameter * u);
    d->m_text[D::kUpper] = Number(v.upper * u);
    d->m_text[D::kLower] = Number(v.lower * u);
    d->m_text[D::kProbeDev] = Number(v.probeDev * u);
    d->m_lastFile = v.lastFile;
    d->m_help = m_file && v.method == VpMethod::kImportFile ? kNextPoint : HelpText(v.method, IsDcc());
    d->ApplyMethodState();
}

void VectorPointCommands::SetHelp(const std::string& text)
{
    if (!m_defaultsDlg)
        return;
    // Stored in the member as well as shown, because the next UpdateData(FALSE) writes the member
    // and would bring the old text back.
    m_defaultsDlg->m_help = text;
    if (m_defaultsDlg->GetSafeHwnd())
        m_defaultsDlg->SetDlgItemText(CVectorDCCPoint::kHelp, text);
}

// Works on the dialog's texts, not on its controls, so the caller must have run UpdateData(TRUE).
// All checks come before the first assignment to m_defaults: a refused entry gives a message and
// leaves the defaults as they were.
bool VectorPointCommands::ReadDialog()
{
    using D = CVectorDCCPoint;
    CVectorDCCPoint* d = m_defaultsDlg.get();
    if (!d)
        return false;
    const double u = Display();
    static const char* const kNames[D::kFieldCount] = {"X",        "Y",          "Z",         "I",
                                                       "J",        "K",          "Step X",    "Step Y",
                                                       "Step Z",   "Step Count", "Stand Off", "No Of Hits",
                                                       "Diameter", "Upper Tol",  "Lower Tol", "Probe Dev", ""};
    // Starts at zero, which is the value a skipped empty field keeps.
    double v[D::kFieldCount] = {};
    for (int f = 0; f < D::kFileName; ++f) {
        const std::string& text = d->m_text[static_cast<size_t>(f)];
        if (text.empty() && (f <= D::kZ || (f >= D::kStepX && f <= D::kStepCount)))
            continue; // empty targets and steps read as 0
        if (!ParseVpNumber(Trim(text), v[f])) {
            AfxMessageBox(Format("\"%s\" is not a number for %s.", text.c_str(), kNames[f]), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    // Compared in inches, whatever unit was typed. The margin of 1e-9 keeps a limit such as 12.7
    // mm from being refused because its division by 25.4 is not exact.
    const double diameter = v[D::kDiameter] / u;
    if (diameter > kMaxSearchDiameter + 1e-9 || diameter < kMinSearchDiameter - 1e-9) {
        AfxMessageBox("The value you used for the diameter is out of range.\nPlease enter a value between 0.250\" - "
                      "0.500\" (inch) or 6.35 - 12.7 (mm).",
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The cast drops the fraction, and the comparison with the original then refuses 3.5, which
    // would otherwise pass as 3.
    const int hits = static_cast<int>(v[D::kHits]);
    if (hits < 3 || hits > 5 || hits != v[D::kHits]) {
        AfxMessageBox("Please enter an integer between 3 and 5 for the number of hits.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (v[D::kStandOff] < 0.0 || v[D::kProbeDev] < 0.0) {
        AfxMessageBox("The stand-off and the probe deviation cannot be negative.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_defaults.method = VpMethodFrom(d->m_method);
    m_defaults.evaluation = d->m_paraxial ? VpEvaluation::kParaxial : VpEvaluation::kNormal;
    m_defaults.target = Vec3{v[D::kX], v[D::kY], v[D::kZ]} / u;
    // The one vector not divided by u, because it is a direction. Its length is not checked here.
    m_defaults.ijk = {v[D::kI], v[D::kJ], v[D::kK]};
    m_defaults.step = Vec3{v[D::kStepX], v[D::kStepY], v[D::kStepZ]} / u;
    // An empty or zero count gives one step, and a fraction is cut off, so 2.7 gives 2.
    m_stepsLeft = std::max(1, static_cast<int>(v[D::kStepCount]));
    m_defaults.standOff = v[D::kStandOff] / u;
    m_defaults.hitCount = hits;
    m_defaults.searchDiameter = diameter;
    m_defaults.upper = v[D::kUpper] / u;
    m_defaults.lower = v[D::kLower] / u;
    m_defaults.probeDev = v[D::kProbeDev] / u;
    return true;
}

void VectorPointCommands::OnMethodChosen()
{
    if (!m_defaultsDlg)
        return;
    (void)ReadDialog();
    // Repeated because a refused ReadDialog returns before it stores the method, and the
    // operator's choice must hold even beside a bad entry.
    m_defaults.method = VpMethodFrom(m_defaultsDlg->m_method);
    // Takes the normal from the stored settings again, in place of what the fields held when the
    // method was changed.
    if (m_defaults.method == VpMethod::kIjk || m_defaults.method == VpMethod::kIjkXyz)
        m_defaults.ijk = VectorPointDefaults::Load().ijk;
    LoadDialogFromDefaults();
}

void VectorPointCommands::OnDefaultsOk()
{
    if (!ReadDialog())
        return;
    // A failed save is reported but does not stop the measurement, which uses the values in
    // memory.
    if (!m_defaults.Save())
        AfxMessageBox("The vector-point defaults could not be written to the settings.", MB_OK | MB_ICONEXCLAMATION);
    switch (m_defaults.method) {
    case VpMethod::kIjkXyz:
        (void)MeasureTargetedPoint(m_defaults.target, m_defaults.ijk, false);
        break;
    case VpMethod::kIjk:
        StartIjkOnly();
        break;
    case VpMethod::kXyz:
        StartSearch(m_defaults.target);
        break;
    case VpMethod::kImportFile: {
        const std::string path = Trim(m_defaultsDlg->m_text[CVectorDCCPoint::kFileName]);
        // OK has two meanings for an import: without an open file it opens the named one, and with
        // one it moves on to the next point. The first OK therefore loads and the following ones
        // step through.
        if (!m_file) {
            if (!path.empty())
                (void)OpenFile(path);
            LoadDialogFromDefaults();
        } else {
            (void)NextFilePoint();
        }
        break;
    }
    case VpMethod::kCadModel:
        StartCadModel();
        break;
    case VpMethod::kNoData:
        // Passing no target tells the search that the expected position is not known, unlike the
        // XYZ method above.
        StartSearch(std::nullopt);
        break;
    }
}

void VectorPointCommands::OnDefaultsCancel()
{
    CloseFile();
    m_filePath.clear();
    m_autorun = false;
    if (m_defaultsDlg) {
        // Clears the stored text; the control follows when the dialog is filled again. The dialog
        // object and the defaults survive, as the window is only hidden.
        m_defaultsDlg->m_text[CVectorDCCPoint::kFileName].clear();
        if (m_defaultsDlg->GetSafeHwnd())
            m_defaultsDlg->ShowWindow(SW_HIDE);
    }
}

void VectorPointCommands::RunSelectedMethod()
{
    if (!ReadDialog())
        return;
    if (m_defaults.method == VpMethod::kIjkXyz) {
        if (IsDcc()) {
            // Automatic running is switched on only when more than one step was asked for, so a
            // count of 1 measures a single point.
            m_autorun = m_stepsLeft > 1;
            (void)MeasureTargetedPoint(m_defaults.target, m_defaults.ijk, false);
            // Tested after the call because the targeted point can be turned down, for instance
            // when the operator cancels over a normal that is not of unit length; without a target
            // nothing is driven.
            if (m_target)
                (void)RunTargetedProbe();
        } else if (m_stepsLeft <= 1) {
            AdvanceByStep();
        }
    } else if (m_defaults.method == VpMethod::kImportFile && m_file) {
        // Needs a file that is already open; a path typed into the field is not opened from here.
        // Methods not named in this function do nothing.
        m_autorun = true;
        (void)NextFilePoint();
    }
}

void VectorPointCommands::AdvanceByStep()
{
    // Points of an import come from the file, so there is no typed target to move.
    if (m_defaults.method == VpMethod::kImportFile)
        return;
    // Adds the step to the last target, not to the first one: with X at 10 and a step of 0.5 the
    // targets run 10.5, 11, 11.5. The new target is saved, so a later session goes on from there.
    m_defaults.target += m_defaults.step;
    (void)m_defaults.SaveTarget();
    LoadDialogFromDefaults();
}

void VectorPointCommands::OnClearSteps()
{
    // Sets the three step distances to zero; the step count is a text of the dialog and keeps its
    // entry.
    m_defaults.step = {};
    (void)m_defaults.Save();
    LoadDialogFromDefaults();
}

void VectorPointCommands::OnBrowseFile()
{
    // Closes the open file before asking, so leaving the prompt without a choice also ends with no
    // file open.
    CloseFile();
    std::string path;
    if (!m_ctx.dialogs.PromptFileName(true, path, 'V'))
        return;
    if (m_defaultsDlg)
        m_defaultsDlg->m_text[CVectorDCCPoint::kFileName] = path;
    // The chosen file is named but not opened. With the method on import, the next OK opens it,
    // because the file was closed above.
    SetHelp("Press < OK > to setup the selected Vector Point data file.");
    if (m_defaultsDlg && m_defaultsDlg->GetSafeHwnd())
        m_defaultsDlg->UpdateData(FALSE);
}

void VectorPointCommands::OnReloadLastFile()
{
    // Comes before the check, so the open file is closed even when no last file is known.
    CloseFile();
    if (m_defaults.lastFile.empty())
        return;
    if (m_defaultsDlg)
        m_defaultsDlg->m_text[CVectorDCCPoint::kFileName] = m_defaults.lastFile;
    (void)OpenFile(m_defaults.lastFile);
    // Refills the dialog whether or not the file opened, so the enabled fields and the help text
    // match the result.
    LoadDialogFromDefaults();
}
