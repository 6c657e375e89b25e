// Points from a vector-point file: opening it (the unit and the missing header values
// asked), its blocks in the defaults dialog, and walking a block entry by entry up to its
// next point.
#include "vectorpoints/vector_point_commands.h"

#include "machine/measuring_session.h"
#include "machine/motion_service.h"
#include "machine/probing/taught_path.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/measure_globals.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/settings_globals.h"
#include "model/step_table.h"
#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/message_box.h"
#include "platform/ui/progress_ctrl.h"
#include "vectorpoints/vector_dcc_point.h"
#include "vectorpoints/vector_point_frame.h"
#include "vectorpoints/vector_point_texts.h"

namespace {

// String table numbers: the first is loaded for the refusal message, the others go to AskValue as
// its prompts.
constexpr unsigned kNotVectorPointFile = 272;
constexpr unsigned kEnterNewValue = 624;
constexpr unsigned kAskStandOff = 229;
constexpr unsigned kAskOvertravel = 232;
constexpr unsigned kAskUpper = 2400;
constexpr unsigned kAskLower = 2401;
constexpr unsigned kAskProbeDev = 2402;

const char* const kEndOfBlock = "You have reached the end of this data group in the Vector Point file.";

} // namespace

using vectorpoint::kNextPoint;
using vectorpoint::ToController;
using vectorpoint::ToMachine;

// Reads and parses the file, settles its unit, fills in missing header values and then selects the
// first block. Returns false after telling the operator why. The new file becomes current only
// near the end, once the questions are answered.
bool VectorPointCommands::OpenFile(const std::string& path)
{
    // The old file is closed first, so a failed open leaves no file rather than the previous one.
    CloseFile();
    std::string text;
    std::string error;
    try {
        if (const auto bytes = ReadFileBytesUpTo(path, kMaxVectorPointFileBytes))
            text.assign(bytes->begin(), bytes->end());
        else {
            AfxMessageBox(ImportTooLargeText(path, kMaxVectorPointFileBytes), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    } catch (const CFileException& e) {
        error = e.m_cause == CFileException::fileNotFound || e.m_cause == CFileException::accessDenied
                    ? "The file cannot be opened."
                    : "The file could not be read.";
    }
    VpParseResult parsed;
    // After a read error parsed stays empty, so both kinds of failure end in the one message
    // below.
    if (error.empty()) {
        parsed = ParseVectorPointFile(text);
        error = parsed.error;
    }
    if (!parsed.file) {
        AfxMessageBox(LoadString(kNotVectorPointFile) + "\n\n" + path + "\n" + error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Remembered and written at once, but only for a file that parsed; the result of the write
    // does not affect the opening.
    m_defaults.lastFile = path;
    (void)WriteProfileString("SYSTEM SETTINGS", "Last Vector File", path);
    VectorPointFile file = std::move(*parsed.file);

    // The unit: declared, or confirmed by the operator; the display follows the file.
    const bool displayMetric = g_formatFlags.IsBitSet(formatbit::kMetric);
    bool metric = displayMetric;
    if (file.header.metric) {
        metric = *file.header.metric;
        // The display is switched before the questions below, because they show values in the
        // file's unit with the display's precision.
        if (metric != displayMetric)
            m_ctx.host.ToggleInchMetric();
    } else if (m_ctx.host.ConfirmFileUnit(metric)) {
        if (metric != g_formatFlags.IsBitSet(formatbit::kMetric))
            m_ctx.host.ToggleInchMetric();
    }
    // File units per inch. Lengths from the file are divided by it, since the defaults are kept in
    // inches.
    m_fileUnit = metric ? 25.4 : 1.0;
    const double u = m_fileUnit;
    // Gives a header value in inches: the file's own, or the operator's answer. In a metric file
    // H:0.05 becomes 0.05 / 25.4, about 0.00197, and a missing H: offers 0.001 * 25.4 = 0.0254.
    const auto value = [&](const std::optional<double>& given, double inchDefault, unsigned prompt, double low) {
        if (given)
            return *given / u;
        double v = inchDefault * u;
        // AskValue writes into v, so a cancelled question sets it back to the default.
        if (!m_ctx.dialogs.AskValue(low, v, 32767.0, g_globalData.Display().Precision(), prompt, kEnterNewValue, v))
            v = inchDefault * u;
        return v / u;
    };
    m_defaults.upper = value(file.header.upper, 0.001, kAskUpper, -32767.0);
    m_defaults.lower = value(file.header.lower, -0.001, kAskLower, -32767.0);
    m_defaults.probeDev = value(file.header.probeDev, 0.0002, kAskProbeDev, 0.0);
    // Stand-off and overtravel are asked and set only in DCC mode.
    if (IsDcc()) {
        m_fileStandOff = value(file.header.standOff, 0.2, kAskStandOff, 0.0);
        g_globalData.Motion().SetOverTravel(value(file.header.overtravel, 0.1, kAskOvertravel, 0.0));
    }
    // Must come before FillBlockList, which returns at once without a file.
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
    // The block list reads names from m_file on demand, so its content is cleared along with the
    // file.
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
            // The list may ask for a name when the file is gone or has fewer blocks, so both are
            // checked again and an empty name is returned.
            return m_file && i < static_cast<int>(m_file->blocks.size()) ? m_file->blocks[static_cast<size_t>(i)].name
                                                                          : std::string();
        });
        combo->SetCurSel(m_block);
    }
    // Called even when the combo box was not found, so the walk starts at the block's beginning
    // and the point count is shown.
    OnSelectBlock(m_block);
}

void VectorPointCommands::OnSelectBlock(int index)
{
    // Also covers a file without blocks, where even index 0 is out of range.
    if (!m_file || index < 0 || index >= static_cast<int>(m_file->blocks.size()))
        return;
    // The position is reset before the dialog is looked at, so a selection takes effect with the
    // dialog closed.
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

// Stops an automatic run, clears the session's command and goes back to the start of the same
// block; m_block does not change, so the next call of NextFilePoint begins the block again.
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

// Carries out entries from the current position until a point is accepted, then returns true and
// waits for the next call. Entries after the last point are therefore handled by the call that
// ends the block and returns false.
bool VectorPointCommands::NextFilePoint()
{
    if (!m_file || m_file->blocks.empty())
        return false;
    const VpBlock& block = m_file->blocks[static_cast<size_t>(m_block)];
    const double u = m_fileUnit;
    while (m_entry < block.entries.size()) {
        // The position moves on before the entry is handled, so an entry that could not be carried
        // out is not tried again.
        const VpEntry& e = block.entries[m_entry++];
        switch (e.kind) {
        case VpEntryKind::kMessage:
            m_ctx.window.ShowFeatureResult(m_ctx.document.AddProgramStep(RecordingCode(StepId::kComment), 0.0, e.text));
            break;
        // Replaces the header's tolerance from here on, so the order of the entries decides which
        // points it applies to.
        case VpEntryKind::kUpper: m_defaults.upper = e.value / u; break;
        case VpEntryKind::kLower: m_defaults.lower = e.value / u; break;
        case VpEntryKind::kProbeDev: m_defaults.probeDev = e.value / u; break;
        case VpEntryKind::kStandOff:
            if (IsDcc())
                m_fileStandOff = e.value / u;
            break;
        case VpEntryKind::kOvertravel:
            if (IsDcc())
                g_globalData.Motion().SetOverTravel(e.value / u);
            break;
        case VpEntryKind::kIntermediate:
            if (IsDcc())
                MoveToIntermediatePoint(e.xyz / u);
            break;
        case VpEntryKind::kPoint:
            // The position is scaled to inches but the direction is not, as it has no unit. If the
            // point is refused, the loop goes on with the next entry.
            if (MeasureTargetedPoint(e.xyz / u, e.ijk, true)) {
                // In an automatic run the probing starts here; its result does not change the
                // return value.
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
    // When the machine cannot drive or is not ready, the point is skipped and is not added to the
    // taught path either.
    if (!m_ctx.motion.CanDrive() || !m_ctx.motion.CheckReady())
        return;
    if (m_ctx.motion.GetMotionMode() != 1)
        m_ctx.motion.SetMotionMode(1);
    double p[3];
    // The order matters: first from part to machine coordinates, then by the active tip's offset,
    // which is what the controller drives.
    ToController(ToMachine(pcs, true)).ToArray(p);
    m_ctx.motion.MoveBlendedTagged(p, 0.0);
    // The clearance point goes into the next point's path, so a run passes it too.
    double at[3];
    pcs.ToArray(at);
    // The path receives the part coordinates in at, not the machine position in p that was just
    // driven to.
    AppendTaughtPoint(m_ctx.document.GetStore().TaughtPath(), 0, at, 0.0);
}
