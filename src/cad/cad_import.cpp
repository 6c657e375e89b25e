// The CAD area's routing, the IGES import with its replay, and the mirror, rotate and
// revert commands.
#include "cad/cad_commands.h"

#include "cad/cad_alignment.h"
#include "cad/cad_host.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "kernel/iges_io.h"
#include "kernel/iges_units.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/main_object.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/services/run_progress.h"
#include "model/option_bits.h"
#include "platform/local_path.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"

#include <cstring>
#include <filesystem>
#include <numbers>

namespace {

// A status of this file's own: the read succeeded, but under another name. Callers must accept it
// beside IW_SUCCESS.
constexpr long kLocated = 996;
// The two values m_unitChoice takes from the operator's answer; 0 means no choice has been made.
constexpr int kInchFlag = 1;
constexpr int kMillimetreFlag = 2;

// The busy box for the length of a read, closed on every way out.
class BusyBox {
public:
    BusyBox(ICadHost& host, const std::string& path) : m_host(host)
    {
        m_host.ShowBusyMessage(LoadString(10005), Format(LoadString(942).c_str(), path.c_str()));
    }
    ~BusyBox() { m_host.CloseBusyMessage(); }
    // A copy would close the same box a second time from its own destructor.
    BusyBox(const BusyBox&) = delete;
    BusyBox& operator=(const BusyBox&) = delete;

private:
    ICadHost& m_host;
};
constexpr double kDegree = std::numbers::pi / 180.0;

// Twelve consecutive ids count from kMirrorCadYz: offsets 0 to 2 are mirrors and 3 to 11 are
// turns. OnTransformCadModel indexes its tables by this offset, so ids, tables and this range must
// change together.
bool IsTransformId(unsigned id)
{
    return (id >= cmd::kMirrorCadYz && id <= cmd::kMirrorCadYz + 11) || id == cmd::kRevertCadOriginal;
}

bool IsFeatureFromCadId(unsigned id)
{
    return (id >= cmd::kPlaneFromCad && id <= cmd::kSphereFromCad) || id == cmd::kLineFromCad ||
           id == cmd::kCircleFromCad;
}

// Makes the path absolute and resolves links and ".." parts, also when its last parts do not exist
// yet. If that resolution fails, the path comes back as it was given.
std::string Resolved(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path : p.string();
}

} // namespace

// The host and services are borrowed and must outlive this object. An empty backup folder makes
// the store use its own folder under the program data.
CadCommands::CadCommands(ICadHost& host, IProgramDocument& document, IMainWindowService& window,
                         IOperatorDialogs& dialogs, IRunProgress& run,
                         IMeasuredCommand& measured, std::string backupFolder)
    : m_host(host), m_document(document), m_window(window), m_dialogs(dialogs), m_run(run), m_measured(measured),
      m_store(std::move(backupFolder))
{
}

// Destroying the store withdraws the published model and deletes its backup file.
CadCommands::~CadCommands() = default;

bool CadCommands::IsRunning() const
{
    return m_run.Context().IsProceeding();
}

// Returns false, leaving enabled untouched, for ids that do not belong to this area. Import stays
// enabled while a model is loaded; OnImportIges then refuses with a message.
bool CadCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    if (id == cmd::kImportIges || id == cmd::kExport || id == cmd::kExportFittedClouds || id == cmd::kTakeOffline) {
        enabled = true;
        return true;
    }
    // The DXF export is reached through the Export Selector.
    if (id == cmd::kExportDxfPoints) {
        enabled = false;
        return true;
    }
    if (IsTransformId(id) || IsFeatureFromCadId(id) || id == cmd::kCadOrient || id == cmd::kCadAlign ||
        id == cmd::kCadOrigin) {
        enabled = m_store.HasModel();
        return true;
    }
    return false;
}

// False tells the caller that the id is not handled here. Once an id is recognised the answer is
// true even if the work fails, as with the transform, whose status is dropped.
bool CadCommands::OnCommand(unsigned id)
{
    if (id == cmd::kImportIges) {
        OnImportIges();
        return true;
    }
    if (id == cmd::kExport) {
        OnExport();
        return true;
    }
    if (id == cmd::kTakeOffline) {
        OnTakeCmmOffline();
        return true;
    }
    if (id == cmd::kExportFittedClouds) {
        OnExportFittedDataClouds();
        return true;
    }
    if (IsTransformId(id)) {
        (void)OnTransformCadModel(id);
        return true;
    }
    if (IsFeatureFromCadId(id))
        return OnFeatureFromCad(id);
    if (id == cmd::kCadOrient)
        return OnCadAlignOrient(id);
    if (id == cmd::kCadAlign)
        return OnCadAlignAlign(id);
    if (id == cmd::kCadOrigin)
        return OnCadAlignOrigin(id);
    return false;
}

void CadCommands::OnTakeCmmOffline()
{
    // The command is a toggle, so the new mode is the opposite of the current bit. The format word
    // must change first, because ShowOfflineMode displays the mode it holds.
    const bool offline = !g_formatFlags.IsBitSet(formatbit::kOffline);
    g_globalData.Format().SetOffline(offline);
    m_host.UseAccelerators(offline ? 257u : 101u);
    m_host.ShowOfflineMode();
}

bool CadCommands::GetCommandText(unsigned id, std::string& text) const
{
    if (id != cmd::kTakeOffline)
        return false;
    text = LoadString(g_formatFlags.IsBitSet(formatbit::kOffline) ? 1222u : 1223u);
    return true;
}

std::string IgesReadFailure(long status)
{
    switch (status) {
    case HW_IGES_FILE_NOT_FOUND: return "The file does not exist or cannot be opened.";
    case HW_IGES_BAD_FILE: return "The file is not a readable IGES file: its sections or records are damaged or cut short.";
    case HW_IGES_NOTHING_READ: return "The file holds no surface and no curve that could be read.";
    case HW_IGES_TRANSLATOR_FAILED: return "The IGES translator stopped on the file's data, which is damaged.";
    case HW_IGES_LOCATE_ABANDONED: return "No other file was chosen in its place.";
    // Any status without a text of its own is shown by its number. A cancelled read does not get
    // this far, since the callers leave it without a message.
    default: return Format("The IGES reader returned status %ld.", status);
    }
}

void CadCommands::OnImportIges()
{
    if (m_store.HasModel()) {
        AfxMessageBox("Only 1 Iges file can be opened at a time !", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::string path;
    if (!m_dialogs.PromptFileName(true, path, 'I'))
        return;
    // ImportFile asks for a unit only while this is 0, so a choice left from an earlier file would
    // otherwise be applied to this one without a question.
    m_unitChoice = 0;
    // The path is passed by reference: if the operator locates the file elsewhere, it holds the
    // new name afterwards, and the program step records that one.
    const long status = ReadIgesModel(path);
    // A read the operator stopped needs no message.
    if (status == HW_IGES_CANCELLED)
        return;
    // A file located under another name was read all the same: it is recorded with
    // the name it was found under.
    if (status != IW_SUCCESS && status != kLocated) {
        AfxMessageBox(Format("%s\n%s\n%s", LoadString(1003).c_str(), path.c_str(), IgesReadFailure(status).c_str()),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The step keeps the unit the operator chose for a file whose own unit is unknown,
    // so that a run reads it the same way.
    if (ent_tp* step = m_document.AddProgramStep(static_cast<int>(cmd::kImportIges), m_unitChoice, path))
        m_window.ShowFeatureResult(step);
    m_host.CadModelChanged(true);
}

// Both the interactive import and the replay read through here. It may set m_unitChoice, which the
// callers then store in the program step. Cancelling the unit question returns before the store is
// touched, so the present model stays.
long CadCommands::ImportFile(const std::string& path, bool replace, HwIgesImport& info)
{
    int flag = 0;
    std::string name;
    // A unit the file states but this program does not know is the operator's to choose;
    // a run reads it as the step recorded, or in inches.
    if (m_unitChoice == 0 && !IsRunning() && HwIgesReadGlobal(path, flag, name) == IW_SUCCESS &&
        IgesUnitInches(flag, name) <= 0.0) {
        const int answer = AfxMessageBox(
            Format("The IGES file\n%s\nstates a unit this program does not know (unit flag %d, unit name \"%s\").\n\n"
                   "Read its lengths as millimetres (Yes) or as inches (No)?\nCancel reads nothing.",
                   path.c_str(), flag, name.c_str()),
            MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return HW_IGES_CANCELLED;
        m_unitChoice = answer == IDYES ? kMillimetreFlag : kInchFlag;
    }
    HwIgesReadOptions options;
    // With no choice made the reader's default stands. A choice of millimetres passes 1/25.4, the
    // inches in one millimetre.
    if (m_unitChoice > 0)
        options.inchesPerUnknownUnit = IgesUnitInches(m_unitChoice, "");
    // Called back while the store reads; a false answer from the host is how the operator's stop
    // reaches the reader.
    options.progress = [this](int percent) { return m_host.ShowImportProgress(percent); };
    return m_store.Import(path, replace, &info, options);
}

// Gives IW_SUCCESS, kLocated or a failure status, and changes path only together with kLocated. It
// neither records a step nor refreshes the display; that is left to the caller.
long CadCommands::ReadIgesModel(std::string& path)
{
    const bool running = IsRunning();
    const BusyBox busy(m_host, path);
    HwIgesImport info;
    // A run replays its import: the model it finds is replaced, never merged.
    long status = ImportFile(path, running, info);
    // A run gets the bare status back, without being held up by the questions below.
    if (status != IW_SUCCESS && !running) {
        // Only a missing file can be looked for elsewhere. If the operator declines, the status
        // stays "not found"; if the file dialog is cancelled, it becomes "abandoned", which has
        // its own text.
        if (status == HW_IGES_FILE_NOT_FOUND) {
            if (AfxMessageBox(Format(LoadString(995).c_str(), path.c_str()), MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
                std::string chosen;
                if (!m_dialogs.PromptFileName(true, chosen, 'I'))
                    return HW_IGES_LOCATE_ABANDONED;
                status = ImportFile(chosen, false, info);
                if (status == IW_SUCCESS) {
                    path = chosen;
                    status = kLocated;
                }
            }
        } else if (status != HW_IGES_LOCATE_ABANDONED && status != HW_IGES_CANCELLED && info.faceCount == 0 &&
                   info.curveCount == 0) {
            // Shown only when the reader counted neither a face nor a curve.
            AfxMessageBox(Format("%s\n%s\n%s", LoadString(994).c_str(), path.c_str(), IgesReadFailure(status).c_str()),
                          MB_OK | MB_ICONEXCLAMATION);
        }
    }
    return status;
}

bool CadCommands::IsInCadFolders(const std::string& path) const
{
    // Both sides are resolved before the comparison, so a link or ".." cannot make a path outside
    // the folders look as if it were inside.
    const std::string resolved = Resolved(path);
    for (const char* key : {"Default CAD Import Dir", "Default CAD Export Dir"}) {
        const unsigned defaultId = std::strcmp(key, "Default CAD Import Dir") == 0 ? 9u : 10u;
        std::string folder = Resolved(ToLocalPath(GetProfileString("SYSTEM SETTINGS", key, LoadString(defaultId))));
        // An empty name would become "/" below and match every absolute path.
        if (folder.empty())
            continue;
        // The closing slash keeps the match to whole folder names: without it "/data/cad" would
        // also accept "/data/cad2/part.igs".
        if (folder.back() != '/')
            folder += '/';
        if (resolved.compare(0, folder.size(), folder) == 0)
            return true;
    }
    return false;
}

// Reads the model again from a stored import step, replacing the present one. True lets the
// program go on, also after the operator refuses the path; false means the model could not be
// read.
bool CadCommands::ReplayImportStep(ent_tp& step)
{
    std::string path = Resolved(step.m_geometry.step.text);
    // The path comes from a program file: read outside the CAD folders only when the
    // operator agrees.
    // A refusal leaves the model as it is and lets the rest of the program go on.
    if (!IsInCadFolders(path) &&
        AfxMessageBox(Format("The program reads its CAD model from\n%s\noutside the CAD folders.\nRead it?",
                             path.c_str()),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return true;
    HwIgesImport info;
    // Starting from the recorded unit, ImportFile asks again only if the step holds 0 and no run
    // is on.
    m_unitChoice = step.m_geometry.step.value;
    long status = 0;
    {
        // The inner block closes the busy box before the question about a missing file appears.
        const BusyBox busy(m_host, path);
        status = ImportFile(path, true, info);
    }
    if (status == HW_IGES_FILE_NOT_FOUND && !IsRunning() &&
        AfxMessageBox(Format(LoadString(995).c_str(), path.c_str()), MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
        std::string chosen;
        if (m_dialogs.PromptFileName(true, chosen, 'I')) {
            const BusyBox busy(m_host, chosen);
            // If this second read fails, status still says "not found", so the step ends with
            // false.
            if (ImportFile(chosen, true, info) == IW_SUCCESS) {
                status = kLocated;
                path = chosen;
            }
        }
    }
    // A file whose unit the operator has just chosen reads that way from now on.
    if (step.m_geometry.step.value != m_unitChoice && (status == IW_SUCCESS || status == kLocated)) {
        step.m_geometry.step.value = static_cast<std::int16_t>(m_unitChoice);
        if (MainObject* program = m_document.GetStore().Program())
            program->m_modified = true;
    }
    // The text field has a fixed size and needs room for the closing zero, hence the strict
    // comparison: a field of 260 bytes takes at most 259 characters. A longer path is still used
    // for this read but is not offered for storing.
    if (status == kLocated && path.size() < sizeof step.m_geometry.step.text &&
        AfxMessageBox(Format("Store the new CAD file\n%s\nin the program?", path.c_str()), MB_YESNO | MB_ICONQUESTION) ==
            IDYES) {
        std::memcpy(step.m_geometry.step.text, path.c_str(), path.size() + 1);
        if (MainObject* program = m_document.GetStore().Program())
            program->m_modified = true;
    }
    // A read the operator stopped leaves the model as it was; a run cannot go on without it.
    if (status == HW_IGES_CANCELLED)
        return !IsRunning();
    if (status != IW_SUCCESS && status != kLocated)
        return false;
    m_host.CadModelChanged(true);
    return true;
}

// Mirrors, turns or reverts the loaded model. The axes come from the PCS current at the time of
// the call and are not stored in the step, so the same id acts along other axes under another PCS.
long CadCommands::OnTransformCadModel(unsigned id, bool recording)
{
    if (!m_store.HasModel())
        return IW_SUCCESS;
    // Revert reloads the backup written at import, which drops the mirrors and turns made since.
    // It returns here, so it adds no program step whatever recording says.
    if (id == cmd::kRevertCadOriginal) {
        const long status = m_store.Revert();
        m_host.CadModelChanged(true);
        return status;
    }
    const CadPcsFrame pcs = PcsFrameOf(Pcs().Current());
    const IwVector3d origin(0, 0, 0);
    IwAxis2Placement placement;
    long status = IW_SUCCESS;
    // The subtraction is unsigned, so an id below kMirrorCadYz would wrap to a huge index and read
    // past kTurns. Callers must pass ids that IsTransformId accepts.
    const unsigned index = id - cmd::kMirrorCadYz;
    if (index <= 2) {
        // The mirror plane passes through the machine origin, spanned by two PCS axes.
        static const int kPlaneAxes[3][2] = {{1, 2}, {0, 2}, {0, 1}};
        // For index 1 the plane is spanned by PCS axes 0 and 2, so the model is mirrored along Y.
        // If the placement cannot be built, the model is left alone and that status is returned.
        status = placement.SetCanonical(origin, pcs.axes[kPlaneAxes[index][0]], pcs.axes[kPlaneAxes[index][1]]);
        if (status == IW_SUCCESS)
            status = m_store.Mirror(placement);
    } else {
        // A turn about a PCS axis through the machine origin.
        struct Turn {
            int axis;
            double degrees;
        };
        static const Turn kTurns[9] = {{0, 180}, {1, 180}, {2, 180}, {2, 90}, {2, -90},
                                       {1, -90}, {1, 90},  {0, -90}, {0, 90}};
        // The three mirrors come first, hence the offset: index 6 picks entry 3, a turn of 90
        // degrees about the PCS Z axis, passed on as about 1.5708 radians.
        const Turn& turn = kTurns[index - 3];
        status = placement.RotateAboutAxis(turn.degrees * kDegree, pcs.axes[turn.axis]);
        if (status == IW_SUCCESS)
            status = m_store.Transform(placement);
    }
    // The view is not fitted again, unlike after an import or a revert, so the operator keeps the
    // present zoom.
    m_host.CadModelChanged(false);
    if (recording) {
        if (ent_tp* step = m_document.AddProgramStep(static_cast<int>(id), 0.0, ""))
            m_window.ShowFeatureResult(step);
    }
    return status;
}
