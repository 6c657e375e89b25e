#include "vectorpoints/vector_point_commands.h"

#include "cad/cad_entities.h"
#include "machine/measuring_session.h"
#include "machine/motion_service.h"
#include "machine/probing/taught_path.h"
#include "model/feature_store.h"
#include "model/pmac_array.h"
#include "model/cad_model.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/pcs_transform.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/settings_globals.h"
#include "model/step_replayers.h"
#include "model/stylus_db.h"
#include "model/unit_scale.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/message_box.h"
#include "platform/ui/progress_ctrl.h"
#include "platform/ui/win_constants.h"
#include "tolerance/copy_tolerances.h"
#include "tolerance/tolerance_items.h"
#include "vectorpoints/cad_nominal.h"
#include "vectorpoints/vector_dcc_point.h"
#include "vectorpoints/vector_pt_drive.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

constexpr unsigned kMeasureText = 1031;
constexpr unsigned kVectorPointWord = 55;
constexpr unsigned kNotVectorPointFile = 272;
constexpr unsigned kEnterNewValue = 624;
constexpr unsigned kAskStandOff = 229;
constexpr unsigned kAskOvertravel = 232;
constexpr unsigned kAskUpper = 2400;
constexpr unsigned kAskLower = 2401;
constexpr unsigned kAskProbeDev = 2402;
constexpr unsigned kCadCommandText = 938;
constexpr unsigned kIjkApproximationText = 264;

const char* const kBadIjk = "The IJK values you have entered have incorrect values.";
const char* const kNotUnit = "The IJK values that are entered do not represent a unit vector of 1.00.\nDo you wish to "
                             "continue <Ok>\nor return to re-enter IJK values < Cancel>";
const char* const kStartMotors = "Press < OK > to start the motors.";
const char* const kNextPoint = "Press < OK > to retreive and process the next Vector Point in the data file.";
const char* const kEndOfBlock = "You have reached the end of this data group in the Vector Point file.";
const char* const kAutoDirOff = "You must have Auto Direction Sensing turned on!\nYou can enable Auto Direction in the "
                                "Enhanced Features page of System Options.";

Vec3 ToMachine(Vec3 pcs, bool point)
{
    double in[3], out[3];
    pcs.ToArray(in);
    PcsToMachine(out, in, g_currentPcs, point);
    return Vec3::FromArray(out);
}

Vec3 ToPcs(Vec3 machine, bool point)
{
    double in[3], out[3];
    machine.ToArray(in);
    MachineToPcs(out, in, g_currentPcs, point);
    return Vec3::FromArray(out);
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

double Display()
{
    return UnitScale();
}

std::string Number(double value)
{
    return Format("%.*lf", g_displayPrecision + 1, value);
}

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

VectorPointCommands::VectorPointCommands(VectorPointContext context) : m_ctx(context) {}

VectorPointCommands::~VectorPointCommands()
{
    // Closing the program is no point completion: the dialog's place is not kept.
    if (m_driveDlg && m_driveDlg->GetSafeHwnd())
        m_driveDlg->DestroyWindow();
    if (m_defaultsDlg && m_defaultsDlg->GetSafeHwnd())
        m_defaultsDlg->DestroyWindow();
}

bool VectorPointCommands::IsDcc() const
{
    return m_ctx.motion.IsDccMachine();
}

double VectorPointCommands::Overtravel() const
{
    return g_dccOverTravel;
}

bool VectorPointCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    if (id == cmd::kVectorPoint) {
        const Stylus_tp* tip = g_stylusDb.GetCurrentTip();
        enabled = g_runState == 0 && g_optionFlags.IsBitSet(optionbit::kAutoDirection) &&
                  !g_optionFlags.IsBitSet(optionbit::kEditLock) && (!tip || g_stylusDb.GetCurrentTipType() == 0);
        return true;
    }
    if (id == cmd::kImportVectorPoints) {
        enabled = g_runState == 0 && !g_optionFlags.IsBitSet(optionbit::kEditLock);
        return true;
    }
    return false;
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
        if (!g_optionFlags.IsBitSet(optionbit::kAutoDirectionDefault)) {
            m_ctx.status.SetStatusText("");
            return;
        }
        g_optionFlags.SetBit(optionbit::kAutoDirection);
    }
    ShowDefaults();
}

void VectorPointCommands::OnImportVectorPoints()
{
    std::string path;
    if (!m_ctx.dialogs.PromptFileName(true, path, 'V'))
        return;
    ShowDefaults();
    m_defaults.method = VpMethod::kImportFile;
    m_defaultsDlg->m_text[CVectorDCCPoint::kFileName] = path;
    (void)OpenFile(path);
    LoadDialogFromDefaults();
}

void VectorPointCommands::ShowDefaults()
{
    if (!m_defaultsDlg) {
        m_defaultsDlg = std::make_unique<CVectorDCCPoint>(*this, m_ctx.dialogs.GetMainWindow());
        m_defaults = VectorPointDefaults::Load();
        m_autorun = false;
    }
    if (!m_defaultsDlg->GetSafeHwnd()) {
        m_defaultsDlg->Create(CVectorDCCPoint::IDD, m_ctx.dialogs.GetMainWindow());
        m_defaultsDlg->CenterWindow();
    }
    LoadDialogFromDefaults();
    m_defaultsDlg->ShowWindow(SW_SHOWNOACTIVATE);
}

void VectorPointCommands::LoadDialogFromDefaults()
{
    CVectorDCCPoint* d = m_defaultsDlg.get();
    if (!d)
        return;
    using D = CVectorDCCPoint;
    const double u = Display();
    const VectorPointDefaults& v = m_defaults;
    d->m_method = static_cast<int>(v.method);
    d->m_paraxial = v.evaluation == VpEvaluation::kParaxial;
    if (v.method == VpMethod::kIjk || v.method == VpMethod::kCadModel || v.method == VpMethod::kNoData) {
        d->m_text[D::kX] = d->m_text[D::kY] = d->m_text[D::kZ] = "";
    } else if (v.method != VpMethod::kImportFile) {
        d->m_text[D::kX] = Number(v.target.x * u);
        d->m_text[D::kY] = Number(v.target.y * u);
        d->m_text[D::kZ] = Number(v.target.z * u);
    }
    if (v.method != VpMethod::kImportFile || !m_file) {
        d->m_text[D::kI] = Format("%.6lf", v.ijk.x);
        d->m_text[D::kJ] = Format("%.6lf", v.ijk.y);
        d->m_text[D::kK] = Format("%.6lf", v.ijk.z);
    }
    d->m_text[D::kStepX] = Number(v.step.x * u);
    d->m_text[D::kStepY] = Number(v.step.y * u);
    d->m_text[D::kStepZ] = Number(v.step.z * u);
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
    m_defaultsDlg->m_help = text;
    if (m_defaultsDlg->GetSafeHwnd())
        m_defaultsDlg->SetDlgItemText(CVectorDCCPoint::kHelp, text);
}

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
    const double diameter = v[D::kDiameter] / u;
    if (diameter > kMaxSearchDiameter + 1e-9 || diameter < kMinSearchDiameter - 1e-9) {
        AfxMessageBox("The value you used for the diameter is out of range.\nPlease enter a value between 0.250\" - "
                      "0.500\" (inch) or 6.35 - 12.7 (mm).",
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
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
    m_defaults.ijk = {v[D::kI], v[D::kJ], v[D::kK]};
    m_defaults.step = Vec3{v[D::kStepX], v[D::kStepY], v[D::kStepZ]} / u;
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
    m_defaults.method = VpMethodFrom(m_defaultsDlg->m_method);
    if (m_defaults.method == VpMethod::kIjk || m_defaults.method == VpMethod::kIjkXyz)
        m_defaults.ijk = VectorPointDefaults::Load().ijk;
    LoadDialogFromDefaults();
}

void VectorPointCommands::OnDefaultsOk()
{
    if (!ReadDialog())
        return;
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
            m_autorun = m_stepsLeft > 1;
            (void)MeasureTargetedPoint(m_defaults.target, m_defaults.ijk, false);
            if (m_target)
                (void)RunTargetedProbe();
        } else if (m_stepsLeft <= 1) {
            AdvanceByStep();
        }
    } else if (m_defaults.method == VpMethod::kImportFile && m_file) {
        m_autorun = true;
        (void)NextFilePoint();
    }
}

void VectorPointCommands::AdvanceByStep()
{
    if (m_defaults.method == VpMethod::kImportFile)
        return;
    m_defaults.target += m_defaults.step;
    (void)m_defaults.SaveTarget();
    LoadDialogFromDefaults();
}

void VectorPointCommands::OnClearSteps()
{
    m_defaults.step = {};
    (void)m_defaults.Save();
    LoadDialogFromDefaults();
}

void VectorPointCommands::OnBrowseFile()
{
    CloseFile();
    std::string path;
    if (!m_ctx.dialogs.PromptFileName(true, path, 'V'))
        return;
    if (m_defaultsDlg)
        m_defaultsDlg->m_text[CVectorDCCPoint::kFileName] = path;
    SetHelp("Press < OK > to setup the selected Vector Point data file.");
    if (m_defaultsDlg && m_defaultsDlg->GetSafeHwnd())
        m_defaultsDlg->UpdateData(FALSE);
}

void VectorPointCommands::OnReloadLastFile()
{
    CloseFile();
    if (m_defaults.lastFile.empty())
        return;
    if (m_defaultsDlg)
        m_defaultsDlg->m_text[CVectorDCCPoint::kFileName] = m_defaults.lastFile;
    (void)OpenFile(m_defaults.lastFile);
    LoadDialogFromDefaults();
}

// ---- The file ---------------------------------------------------------------------------

bool VectorPointCommands::OpenFile(const std::string& path)
{
    CloseFile();
    std::ifstream in(path, std::ios::binary);
    std::string text;
    std::string error;
    if (!in) {
        error = "The file cannot be opened.";
    } else {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0);
        if (size < 0 || static_cast<std::size_t>(size) > kMaxVectorPointFileBytes) {
            error = "The file is larger than 8 MB.";
        } else {
            text.resize(static_cast<std::size_t>(size));
            in.read(text.data(), size);
            if (!in)
                error = "The file could not be read.";
        }
    }
    VpParseResult parsed;
    if (error.empty()) {
        parsed = ParseVectorPointFile(text);
        error = parsed.error;
    }
    if (!parsed.file) {
        AfxMessageBox(LoadString(kNotVectorPointFile) + "\n\n" + path + "\n" + error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_defaults.lastFile = path;
    (void)WriteProfileString("SYSTEM SETTINGS", "Last Vector File", path);
    VectorPointFile file = std::move(*parsed.file);

    // The unit: declared, or confirmed by the operator; the display follows the file.
    const bool displayMetric = g_formatFlags.IsBitSet(formatbit::kMetric);
    bool metric = displayMetric;
    if (file.header.metric) {
        metric = *file.header.metric;
        if (metric != displayMetric)
            m_ctx.host.ToggleInchMetric();
    } else if (m_ctx.host.ConfirmFileUnit(metric)) {
        if (metric != g_formatFlags.IsBitSet(formatbit::kMetric))
            m_ctx.host.ToggleInchMetric();
    }
    m_fileUnit = metric ? 25.4 : 1.0;
    const double u = m_fileUnit;
    const auto value = [&](const std::optional<double>& given, double inchDefault, unsigned prompt, double low) {
        if (given)
            return *given / u;
        double v = inchDefault * u;
        if (!m_ctx.dialogs.AskValue(low, v, 32767.0, g_displayPrecision, prompt, kEnterNewValue, v))
            v = inchDefault * u;
        return v / u;
    };
    m_defaults.upper = value(file.header.upper, 0.001, kAskUpper, -32767.0);
    m_defaults.lower = value(file.header.lower, -0.001, kAskLower, -32767.0);
    m_defaults.probeDev = value(file.header.probeDev, 0.0002, kAskProbeDev, 0.0);
    if (IsDcc()) {
        m_fileStandOff = value(file.header.standOff, 0.2, kAskStandOff, 0.0);
        g_dccOverTravel = value(file.header.overtravel, 0.1, kAskOvertravel, 0.0);
    }
    m_file = std::move(file);
    m_filePath = path;
    m_block = 0;
    m_entry = 0;
    m_done = 0;
    m_defaults.method = VpMethod::kImportFile;
    FillBlockList();
    SetHelp(kNextPoint);
    return true;
}

void VectorPointCommands::CloseFile()
{
    m_file.reset();
    if (m_defaultsDlg && m_defaultsDlg->GetSafeHwnd())
        if (auto* combo = dynamic_cast<CComboBox*>(m_defaultsDlg->GetDlgItem(static_cast<int>(CVectorDCCPoint::kBlocks))))
            combo->ResetContent();
}

void VectorPointCommands::FillBlockList()
{
    if (!m_defaultsDlg || !m_defaultsDlg->GetSafeHwnd() || !m_file)
        return;
    auto* combo = dynamic_cast<CComboBox*>(m_defaultsDlg->GetDlgItem(static_cast<int>(CVectorDCCPoint::kBlocks)));
    if (combo) {
        // A file at the size limit holds over a million blocks: the list asks for the names
        // it shows instead of keeping a copy of each.
        combo->SetVirtualItems(static_cast<int>(m_file->blocks.size()), [this](int i) {
            return m_file && i < static_cast<int>(m_file->blocks.size()) ? m_file->blocks[static_cast<size_t>(i)].name
                                                                          : std::string();
        });
        combo->SetCurSel(m_block);
    }
    OnSelectBlock(m_block);
}

void VectorPointCommands::OnSelectBlock(int index)
{
    if (!m_file || index < 0 || index >= static_cast<int>(m_file->blocks.size()))
        return;
    m_block = index;
    m_entry = 0;
    m_done = 0;
    if (!m_defaultsDlg || !m_defaultsDlg->GetSafeHwnd())
        return;
    const int points = m_file->blocks[static_cast<size_t>(index)].PointCount();
    if (auto* bar = dynamic_cast<CProgressCtrl*>(m_defaultsDlg->GetDlgItem(static_cast<int>(CVectorDCCPoint::kProgress)))) {
        bar->SetRange32(0, points);
        bar->SetPos(0);
    }
    m_defaultsDlg->SetDlgItemText(CVectorDCCPoint::kBlockPoints, std::to_string(points));
}

void VectorPointCommands::EndOfBlock()
{
    m_autorun = false;
    m_ctx.session.SetCommand(0);
    m_ctx.session.SetHitsToGo(-1);
    m_ctx.status.SetStatusText("");
    m_entry = 0;
    m_done = 0;
    SetHelp(kEndOfBlock);
    if (IsDcc())
        m_ctx.motion.SetMotionMode(0);
    OnSelectBlock(m_block);
}

bool VectorPointCommands::NextFilePoint()
{
    if (!m_file || m_file->blocks.empty())
        return false;
    const VpBlock& block = m_file->blocks[static_cast<size_t>(m_block)];
    const double u = m_fileUnit;
    while (m_entry < block.entries.size()) {
        const VpEntry& e = block.entries[m_entry++];
        switch (e.kind) {
        case VpEntryKind::kMessage:
            m_ctx.document.ShowFeatureResult(m_ctx.document.AddProgramStep(1148, 0.0, e.text));
            break;
        case VpEntryKind::kUpper: m_defaults.upper = e.value / u; break;
        case VpEntryKind::kLower: m_defaults.lower = e.value / u; break;
        case VpEntryKind::kProbeDev: m_defaults.probeDev = e.value / u; break;
        case VpEntryKind::kStandOff:
            if (IsDcc())
                m_fileStandOff = e.value / u;
            break;
        case VpEntryKind::kOvertravel:
            if (IsDcc())
                g_dccOverTravel = e.value / u;
            break;
        case VpEntryKind::kIntermediate:
            if (IsDcc())
                MoveToIntermediatePoint(e.xyz / u);
            break;
        case VpEntryKind::kPoint:
            if (MeasureTargetedPoint(e.xyz / u, e.ijk, true)) {
                if (m_autorun)
                    (void)RunTargetedProbe();
                return true;
            }
            break;
        }
    }
    EndOfBlock();
    return false;
}

void VectorPointCommands::MoveToIntermediatePoint(Vec3 pcs)
{
    if (!m_ctx.motion.CanDrive() || !m_ctx.motion.CheckReady())
        return;
    if (m_ctx.motion.GetMotionMode() != 1)
        m_ctx.motion.SetMotionMode(1);
    double p[3];
    ToMachine(pcs, true).ToArray(p);
    m_ctx.motion.MoveBlendedTagged(p, 0.0);
    // The clearance point goes into the next point's path, so a run passes it too.
    double at[3];
    pcs.ToArray(at);
    AppendTaughtPoint(m_ctx.document.GetStore().TaughtPath(), 0, at, 0.0);
}

// ---- Targeted point ---------------------------------------------------------------------

void VectorPointCommands::EnsurePositioning()
{
    if (!m_driveDlg)
        m_driveDlg = std::make_unique<CVectorPtDrive>(*this, m_ctx.dialogs.GetMainWindow());
    if (!m_driveDlg->GetSafeHwnd()) {
        m_driveDlg->Create(CVectorPtDrive::IDD, m_ctx.dialogs.GetMainWindow());
        if (!m_driveDlg->RestoredWindowPos())
            m_driveDlg->CenterWindow();
    }
}

void VectorPointCommands::ClosePositioning()
{
    if (m_driveDlg && m_driveDlg->GetSafeHwnd()) {
        m_driveDlg->SaveWindowPos();
        m_driveDlg->DestroyWindow();
    }
    m_driveDlg.reset();
}

bool VectorPointCommands::MeasureTargetedPoint(Vec3 surfacePcs, Vec3 normalPcs, bool fromFile)
{
    const double length = Norm(normalPcs);
    if (!fromFile && length > 0.0 && (length > 1.01 || length < 0.99) &&
        AfxMessageBox(kNotUnit, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
        SetHelp(kBadIjk);
        return false;
    }
    const Vec3 n = Unit(normalPcs);
    if (Norm(n) == 0.0) {
        SetHelp(kBadIjk);
        return false;
    }
    const bool dcc = IsDcc();
    Target t;
    t.surface = ToMachine(surfacePcs, true);
    t.normal = Unit(ToMachine(n, false));
    const double standOff = fromFile ? m_fileStandOff : m_defaults.standOff;
    const auto moves = TargetedPointMoves(t.surface, t.normal, g_stylusDb.GetCurrentTipRadius(), standOff, Overtravel());
    if (!moves) {
        SetHelp(kBadIjk);
        return false;
    }
    t.standOff = moves->standOff;
    t.hasStandOff = dcc;
    m_target = t;
    m_cadNominal.reset();
    m_ctx.host.SetVectorPointNormal(t.normal);

    EnsurePositioning();
    m_driveDlg->m_frozen = false;
    m_driveDlg->m_probeDeviation = m_defaults.probeDev * Display();
    m_driveDlg->SetApproachVector(n);
    m_ctx.session.Begin(dcc ? cmd::kVectorPointTargeted : cmd::kVectorPointTargetedByHand);
    m_ctx.session.SetRequiredHits(1);
    g_probeDirection = '5';
    UpdatePrompt();
    if (!m_autorun)
        m_driveDlg->ShowWindow(SW_SHOWNOACTIVATE);
    m_ctx.session.SetHitsToGo(1);
    m_ctx.status.SetStatusText(LoadString(kMeasureText) + " " + LoadString(kVectorPointWord));
    if (!m_autorun && dcc)
        m_ctx.motion.SetMotionMode(0);
    return true;
}

bool VectorPointCommands::RunTargetedProbe()
{
    if (!m_target || !m_target->hasStandOff || !m_ctx.motion.CanDrive())
        return false;
    if (!m_ctx.motion.CheckReady())
        return false;
    if (m_ctx.motion.GetMotionMode() != 1)
        m_ctx.motion.SetMotionMode(1);
    const auto moves = TargetedPointMoves(m_target->surface, m_target->normal, g_stylusDb.GetCurrentTipRadius(),
                                          Norm(m_target->standOff - m_target->surface) -
                                              g_stylusDb.GetCurrentTipRadius(),
                                          Overtravel());
    if (!moves)
        return false;
    double a[3], e[3];
    moves->standOff.ToArray(a);
    moves->end.ToArray(e);
    m_ctx.motion.SetProbeSpeed(g_probingSpeed);
    m_ctx.motion.SetPointCount(1);
    m_ctx.motion.MoveBlendedTagged(a, 0.0);
    m_ctx.motion.ProbeAt(e, 0.0);
    m_ctx.motion.MoveBlendedTagged(a, 0.0);
    return true;
}

void VectorPointCommands::UpdatePrompt()
{
    if (!m_driveDlg)
        return;
    std::string prompt;
    switch (m_ctx.session.Command()) {
    case cmd::kVectorPointTargeted: prompt = "Move CMM to Standoff Target Position and Press AutoRun."; break;
    case cmd::kVectorPointTargetedByHand: {
        const std::array<char, 3> l = PromptAxisLetters(m_driveDlg->m_approachAxis);
        prompt = Format("Move CMM to\nTarget Axis %c / %c.\nCapture Point in %c.", l[0], l[1], l[2]);
        break;
    }
    case cmd::kVectorPointCaptureTarget: prompt = "Move CMM to Capture the expected XYZ Target Point."; break;
    case cmd::kVectorPointIpWait: prompt = "Move CMM to a point above the XYZ and press <IP>"; break;
    case cmd::kVectorPointSearch:
        prompt = "Capturing Data Points to Calculate the IJK component for the Vector Point.";
        break;
    default: break;
    }
    m_driveDlg->SetPrompt(prompt);
}

bool VectorPointCommands::TargetedPathPoints(double standOff[3], double nominal[3])
{
    if (!m_target || !m_target->hasStandOff)
        return false;
    m_target->standOff.ToArray(standOff);
    m_target->surface.ToArray(nominal);
    return true;
}

void VectorPointCommands::OnVectorPointPosition(const double point[3])
{
    if (!m_driveDlg || !m_driveDlg->GetSafeHwnd() || !m_driveDlg->IsWindowVisible() || !m_target)
        return;
    const double r = g_stylusDb.GetCurrentTipRadius();
    const Vec3 reference = m_target->hasStandOff ? m_target->standOff : m_target->surface + r * m_target->normal;
    m_driveDlg->ShowDeviation((Vec3::FromArray(point) - reference) * Display());
}

bool VectorPointCommands::OnVectorPointPendant()
{
    if (g_runState != 0)
        return false;
    if (m_defaultsDlg && m_defaultsDlg->GetSafeHwnd() && m_defaultsDlg->IsWindowVisible()) {
        if (IsDcc() && (m_defaults.method == VpMethod::kIjkXyz || m_defaults.method == VpMethod::kImportFile))
            RunSelectedMethod();
        else if (m_defaultsDlg->UpdateData(TRUE))
            OnDefaultsOk();
        return true;
    }
    if (m_driveDlg && m_target)
        return RunTargetedProbe();
    return false;
}

// ---- IJK only, the search, the CAD model ------------------------------------------------

void VectorPointCommands::StartIjkOnly()
{
    const Vec3 n = Unit(m_defaults.ijk);
    if (Norm(n) == 0.0) {
        SetHelp(kBadIjk);
        return;
    }
    m_target.reset();
    m_cadNominal.reset();
    const Vec3 machine = Unit(ToMachine(n, false));
    m_ctx.host.SetVectorPointNormal(machine);
    m_ctx.session.Begin(cmd::kVectorPointKnownNormal);
    m_ctx.session.SetRequiredHits(1);
    g_probeDirection = ApproachDirectionKey(n);
    m_ctx.host.CompleteFeature();
    if (m_defaultsDlg && m_defaultsDlg->GetSafeHwnd())
        m_defaultsDlg->ShowWindow(SW_HIDE);
}

void VectorPointCommands::StartSearch(std::optional<Vec3> targetPcs)
{
    m_target.reset();
    m_cadNominal.reset();
    m_searchFrame.reset();
    if (!IsDcc()) {
        // A manual machine: touches on the surface for the plane that gives the normal.
        m_ctx.session.Begin(cmd::kVectorPointIjkApproximation);
        m_ctx.session.SetRequiredHits(SearchHitCount(m_defaults.hitCount));
        g_probeDirection = '5';
        g_planeCode = 0;
        m_ctx.host.CompleteFeature();
        m_ctx.status.SetStatusText(LoadString(kIjkApproximationText));
        return;
    }
    EnsurePositioning();
    m_driveDlg->m_probeDeviation = m_defaults.probeDev * Display();
    m_targetTouched = false;
    if (targetPcs) {
        m_searchTarget = ToMachine(*targetPcs, true);
        m_driveDlg->ShowTarget(*targetPcs * Display());
        m_ctx.session.Begin(cmd::kVectorPointIpWait);
    } else {
        m_driveDlg->ShowTarget({});
        m_ctx.session.Begin(cmd::kVectorPointCaptureTarget);
    }
    m_ctx.session.SetRequiredHits(1);
    g_probeDirection = '5';
    UpdatePrompt();
    m_driveDlg->ShowWindow(SW_SHOWNOACTIVATE);
    m_ctx.status.SetStatusText(m_ctx.session.Command() == cmd::kVectorPointCaptureTarget
                                   ? "Move CMM to Capture the expected XYZ Target Point."
                                   : "Move CMM to a point above the XYZ and press <IP>");
}

bool VectorPointCommands::OnVectorPointSignal(int command, int code, const double point[3])
{
    const Vec3 p = Vec3::FromArray(point);
    switch (command) {
    case cmd::kVectorPointCaptureTarget:
        if (code != 1)
            return false;
        m_searchTarget = p;
        m_targetTouched = true;
        if (m_driveDlg)
            m_driveDlg->ShowTarget(ToPcs(p, true) * Display());
        m_ctx.session.Begin(cmd::kVectorPointIpWait);
        m_ctx.session.SetRequiredHits(1);
        UpdatePrompt();
        m_ctx.status.SetStatusText("Move CMM to a point above the XYZ and press <IP>");
        return true;
    case cmd::kVectorPointIpWait:
        if (code == 2)
            (void)RunSearchPattern(p);
        return true; // a touch here is no vector point
    case cmd::kInspectAgainstCad: {
        if (code != 1)
            return false;
        // The nominal: the picked face's point nearest the ball centre, and its normal.
        const IwBrep* model = GetCadModel();
        const std::vector<std::uint32_t> picks = m_ctx.host.SelectedPickIds();
        if (!model || !IsCadFaceSelected(picks)) {
            AfxMessageBox("Pick one face of the CAD model in the graphic window before taking the point.",
                          MB_OK | MB_ICONEXCLAMATION);
            return true;
        }
        const auto nominal = NominalOnCadFace(*model, static_cast<int>(picks.front() - cadpick::kFaceFirst), p);
        if (!nominal) {
            AfxMessageBox("The picked face gives no nominal for this point.", MB_OK | MB_ICONEXCLAMATION);
            return true;
        }
        m_target.reset();
        m_cadNominal = ToPcs(nominal->point, true);
        m_ctx.host.SetVectorPointNormal(nominal->normal);
        m_ctx.host.SetCadNominal(*m_cadNominal);
        return false;
    }
    default:
        return false;
    }
}

bool VectorPointCommands::RunSearchPattern(Vec3 captured)
{
    std::array<Vec3, 3> saved{Unit(ToMachine({1, 0, 0}, false)), Unit(ToMachine({0, 1, 0}, false)),
                              Unit(ToMachine({0, 0, 1}, false))};
    const SearchFrameResult frame = BuildSearchFrame(captured, m_searchTarget, saved);
    if (!frame.frame) {
        // Refused before any move: the operator captures another point above the target.
        AfxMessageBox(frame.error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!m_ctx.motion.CanDrive() || !m_ctx.motion.CheckReady())
        return false;
    m_searchFrame = frame.frame;
    g_vecPointStandOff = frame.frame->distance;
    if (m_driveDlg)
        m_driveDlg->SetApproachVector(ToPcs(frame.frame->direction, false));
    const int count = SearchHitCount(m_defaults.hitCount);
    m_ctx.session.Begin(cmd::kVectorPointSearch);
    m_ctx.session.SetRequiredHits(count);
    g_probeDirection = '5';
    g_planeCode = 0;
    UpdatePrompt();
    m_ctx.host.CompleteFeature();
    if (m_ctx.motion.GetMotionMode() != 1)
        m_ctx.motion.SetMotionMode(1);
    m_ctx.motion.SetProbeSpeed(g_probingSpeed);
    m_ctx.motion.SetPointCount(count);
    for (const SearchTouch& t : SearchTouches(*frame.frame, count, m_defaults.searchDiameter, Overtravel())) {
        double s[3], e[3];
        t.start.ToArray(s);
        t.end.ToArray(e);
        m_ctx.motion.MoveBlendedTagged(s, 0.0);
        m_ctx.motion.ProbeAt(e, 0.0);
        m_ctx.motion.MoveBlendedTagged(s, 0.0);
    }
    return true;
}

bool VectorPointCommands::OnVectorPointPlane(int command, const double normal[3])
{
    Vec3 n = Unit(Vec3::FromArray(normal));
    if (Norm(n) == 0.0)
        return false;
    if (command == cmd::kVectorPointSearch && m_searchFrame) {
        if (Dot(n, m_searchFrame->direction) < 0.0)
            n = -n;
        MeasureAfterSearch(n);
        return true;
    }
    if (command == cmd::kVectorPointIjkApproximation) {
        m_ctx.host.SetVectorPointNormal(n);
        m_ctx.session.SetCommand(cmd::kVectorPointAfterPlane);
        m_ctx.session.SetRequiredHits(1);
        g_probeDirection = ApproachDirectionKey(ToPcs(n, false));
        m_ctx.session.SetHitsToGo(1);
        m_ctx.status.SetStatusText(LoadString(kMeasureText) + " " + LoadString(kVectorPointWord));
        return true;
    }
    return false;
}

void VectorPointCommands::MeasureAfterSearch(Vec3 normal)
{
    Target t;
    t.surface = m_searchTarget;
    // A target captured by a touch is where the ball's centre stood: the surface lies one
    // tip radius behind it along the normal the search found.
    if (m_targetTouched) {
        t.surface = m_searchTarget - g_stylusDb.GetCurrentTipRadius() * normal;
        if (m_driveDlg)
            m_driveDlg->ShowTarget(ToPcs(t.surface, true) * Display());
    }
    t.normal = normal;
    const auto moves = PointAfterSearchMoves(t.surface, normal, g_stylusDb.GetCurrentTipRadius(), m_defaults.standOff,
                                             Overtravel());
    if (!moves)
        return;
    t.standOff = moves->standOff;
    t.hasStandOff = true;
    m_target = t;
    m_searchFrame.reset();
    m_ctx.host.SetVectorPointNormal(normal);
    if (m_driveDlg)
        m_driveDlg->SetApproachVector(ToPcs(normal, false));
    m_ctx.session.Begin(cmd::kVectorPointAfterSearch);
    m_ctx.session.SetRequiredHits(1);
    double a[3], e[3];
    moves->standOff.ToArray(a);
    moves->end.ToArray(e);
    m_ctx.motion.SetPointCount(1);
    m_ctx.motion.MoveBlendedTagged(a, 0.0);
    m_ctx.motion.ProbeAt(e, 0.0);
    m_ctx.motion.MoveBlendedTagged(a, 0.0);
}

void VectorPointCommands::StartCadModel()
{
    if (!GetCadModel()) {
        AfxMessageBox("No CAD model is loaded: import one before inspecting to it.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_target.reset();
    m_ctx.session.Begin(cmd::kInspectAgainstCad);
    m_ctx.session.SetRequiredHits(1);
    g_probeDirection = '5';
    m_ctx.session.SetHitsToGo(1);
    m_ctx.status.SetStatusText(LoadString(kCadCommandText));
    if (m_defaultsDlg && m_defaultsDlg->GetSafeHwnd())
        m_defaultsDlg->ShowWindow(SW_HIDE);
}

// ---- The stored point -------------------------------------------------------------------

void VectorPointCommands::OnVectorPointStored(ent_tp& record, int command)
{
    if (g_runState != 0) {
        // The stored point's nominal, band and evaluation go with the new measurement.
        if (g_runFeature && g_runFeature != &record) {
            CopyTolerances(&record, g_runFeature);
            record.m_directionCode = g_runFeature->m_directionCode;
            m_ctx.document.RebuildResultList(false);
            m_ctx.document.RefreshGraphics();
        }
        ClosePositioning();
        return;
    }
    // Its nominal: the target, the CAD face's point, or where it was measured.
    Vec3 nominal = Vec3::FromArray(record.m_location);
    if (m_target)
        nominal = ToPcs(m_target->surface, true);
    else if (m_cadNominal && command == cmd::kInspectAgainstCad)
        nominal = *m_cadNominal;
    const double u = record.GetUnitScale();
    for (int i = 0; i < 3; ++i)
        (void)SetTolerance(&record, "XYZ"[i], nominal[static_cast<size_t>(i)] * u, 0.0, 0.0);
    (void)SetTolerance(&record, 'G', 0.0, m_defaults.upper * u, m_defaults.lower * u);
    (void)SetTolerance(&record, 'R', 0.0, m_defaults.probeDev * u, 0.0);
    record.m_directionCode = m_defaults.evaluation == VpEvaluation::kNormal ? '1' : '2';
    m_ctx.document.RebuildResultList(false);
    m_ctx.document.RefreshGraphics();
    m_ctx.document.SaveRecoveryCopy();

    const bool targeted = command == cmd::kVectorPointTargeted || command == cmd::kVectorPointTargetedByHand ||
                          command == cmd::kVectorPointAfterSearch;
    if (!targeted)
        return;
    m_target.reset();
    ClosePositioning();
    m_ctx.session.SetCommand(0);
    m_ctx.session.SetHitsToGo(-1);
    m_ctx.status.SetStatusText("");
    if (m_defaultsDlg && m_defaultsDlg->GetSafeHwnd()) {
        if (auto* bar = dynamic_cast<CProgressCtrl*>(m_defaultsDlg->GetDlgItem(static_cast<int>(CVectorDCCPoint::kProgress))))
            bar->SetPos(++m_done);
    }
    if (m_defaults.method == VpMethod::kImportFile && m_file) {
        if (m_autorun)
            (void)NextFilePoint();
    } else if (m_defaults.method == VpMethod::kIjkXyz &&
               (m_defaults.step.x != 0 || m_defaults.step.y != 0 || m_defaults.step.z != 0)) {
        AdvanceByStep();
        if (m_autorun && --m_stepsLeft > 0) {
            if (MeasureTargetedPoint(m_defaults.target, m_defaults.ijk, false))
                (void)RunTargetedProbe();
        } else {
            m_autorun = false;
        }
    }
    // No further point was sent: the pendant has the machine again.
    if (!m_target && IsDcc())
        m_ctx.motion.SetMotionMode(0);
}

StepReplay VectorPointCommands::ReplayVectorPoint(ent_tp& entry)
{
    const Vec3 n = Unit(ToMachine(Vec3::FromArray(entry.m_geometry.point.direction), false));
    if (Norm(n) == 0.0)
        return StepReplay::kDone;
    m_target.reset();
    m_ctx.host.SetVectorPointNormal(n);
    return StepReplay::kDone;
}
