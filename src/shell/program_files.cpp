// The inspection file commands: New, Open, Save, Save As, the recent files, Load Last,
// Recover, the recovery copy, the window title and the report-header steps. A file is read in full and checked before it replaces anything, and written
// through a temporary file, so a damaged file or a failed save never costs the program.
#include "shell/program_files.h"

#include "machine/machine_link.h"
#include "model/command_ids.h"
#include "model/feature_references.h"
#include "model/feature_store.h"
#include "model/feature_subtypes.h"
#include "results/results_view.h"

#include "shell/crash_recovery.h"
#include "shell/program_change_watch.h"

#include "model/ent_tp.h"
#include "model/feature_kinds.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/main_object.h"
#include "model/option_bits.h"
#include "model/pmac_array.h"
#include "model/record_list.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "model/services/status_line.h"
#include "model/settings_globals.h"
#include "model/wcs_tp.h"
#include "platform/typed_profile.h"
#include "results/result_win.h"
#include "platform/exceptions.h"
#include "platform/local_path.h"
#include "platform/ob_list.h"
#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/soft_assert.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/cmd_target.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "shell/dro.h"
#include "platform/file_error_text.h"
#include "shell/program_file.h"
#include "shell/readout_display.h"
#include "shell/recent_file_list.h"
#include "statsout/statistics_collection.h"
#include "statsout/varnoq_db.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <span>

namespace {

constexpr const char* kSystem = "SYSTEM SETTINGS";
constexpr unsigned kStartOrFailedLoad = 10001;
constexpr unsigned kNotAbleToCreate = 1026; // "NOT ABLE TO CREATE FILE."

// File name and extension of a path; either separator counts.
std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileTitleOf(const std::string& path)
{
    std::string name = FileNameOf(path);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

std::string FolderWithSeparator(const std::string& folder)
{
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + "/";
}

} // namespace

bool SaveCommandEnabled(bool hasFeatures, bool untitled, bool modified)
{
    return untitled ? hasFeatures : modified;
}

ProgramFiles::ProgramFiles(std::unique_ptr<IProgramFilesHost> host, IStatusLine& status, IProgramDocument& document,
                           IMainWindowService& window, IReadoutDisplay& readouts, IRunProgress& run)
    : m_host(std::move(host)), m_store(m_host->Store()), m_status(status), m_document(document), m_window(window),
      m_readouts(readouts), m_run(run),
      m_watch(std::make_unique<ProgramChangeWatch>(
          m_store, status, [this] { return ProgramBytes(); }, [this] { return GetRecoveryPath(); },
          [this] { return m_run.Context().IsRunning(); }))
{
}

ProgramFiles::~ProgramFiles() = default;

bool ProgramFiles::OnUpdateCommand(unsigned id, bool& enabled) const
{
    switch (id) {
    case cmd::kFileNew:
    case cmd::kFileOpen:
    case cmd::kRecentFileFirst:
    case cmd::kRecentFile2:
    case cmd::kRecentFile3:
    case cmd::kRecentFile4:
    case cmd::kRecentFileLast:
    case cmd::kFileSave:
    case cmd::kFileSaveAs:
    case cmd::kLoadLastProgram:
    case cmd::kRecoverPart:
    case cmd::kStartSession:
        enabled = true;
        return true;
    default:
        return false;
    }
}

namespace {

// What a program-replacing command does, as the question and the refusal name it; null
// for a command that keeps the program.
const char* ReplacingAction(unsigned id)
{
    switch (id) {
    case cmd::kFileNew: return "start a new program";
    case cmd::kFileOpen:
    case cmd::kRecentFileFirst:
    case cmd::kRecentFile2:
    case cmd::kRecentFile3:
    case cmd::kRecentFile4:
    case cmd::kRecentFileLast:
    case cmd::kLoadLastProgram: return "open another program";
    case cmd::kRecoverPart: return "recover the last program";
    case cmd::kStartSession: return "start a new session";
    case cmd::kAppExit: return "exit";
    default: return nullptr;
    }
}

} // namespace

bool ProgramFiles::EndRunBeforeReplacing(unsigned commandId)
{
    const char* action = ReplacingAction(commandId);
    if (!action || !m_run.IsRunning())
        return true;
    // The run works on the program: replacing it under the run would leave the run, its
    // motion and its windows alive behind the new program.
    const std::string question = Format("A part program is running. End the run to %s?\n\n"
                                        "Yes ends the run now; No goes on with the run.",
                                        action);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
        m_status.SetStatusText(Format("The run goes on: end it (Esc) before you %s.", action));
        return false;
    }
    m_run.EndRunNow(Format("The run was ended to %s.", action));
    return !m_run.IsRunning();
}

bool ProgramFiles::OnCommand(unsigned id)
{
    if (!EndRunBeforeReplacing(id))
        return true;
    switch (id) {
    case cmd::kFileNew: OnFileNew(); return true;
    case cmd::kFileOpen:
    case cmd::kRecentFileFirst:
    case cmd::kRecentFile2:
    case cmd::kRecentFile3:
    case cmd::kRecentFile4:
    case cmd::kRecentFileLast: return OnFileOpen(id);
    case cmd::kFileSave: OnFileSave(); return true;
    case cmd::kFileSaveAs: OnFileSaveAs(); return true;
    case cmd::kLoadLastProgram: OnLoadLastProgram(); return true;
    case cmd::kRecoverPart: OnRecoverPart(); return true;
    case cmd::kStartSession: OnStartSession(); return true;
    default: return false;
    }
}

void ProgramFiles::DropTaughtPoints(bool appendToTarget)
{
    if (!appendToTarget || !m_store.AppendTaughtPathToTarget())
        m_store.DiscardTaughtPath();
}

void ProgramFiles::DeleteProgram()
{
    if (!m_store.Program())
        return;
    // The taught points are meant for a motion path of this program.
    DropTaughtPoints(false);
    m_store.SetTaughtPathTarget(nullptr);
    m_store.ReplaceProgram(nullptr);
}

std::string ProgramFiles::GetRecoveryPath() const
{
    // Without an inspection folder the copy goes to the program's data folder, never the
    // working folder.
    const std::string folder = ToLocalPath(g_inspectionDir);
    return (folder.empty() ? ProgramDataFolder() : FolderWithSeparator(folder)) + LoadString(1023);
}

std::string ProgramFiles::GetProgramFileName() const
{
    return m_titlePath.empty() ? std::string() : FileNameOf(m_titlePath);
}

bool ProgramFiles::LoadProgram(const std::string& path, bool scanSteps)
{
    return LoadProgramChecked(path, scanSteps, 0) == LoadResult::kLoaded;
}

ProgramFiles::LoadResult ProgramFiles::LoadProgramChecked(const std::string& path, bool scanSteps, int minRecords)
{
    LoadedInspection file;
    try {
        file = LoadInspectionFile(path);
    } catch (const CFileException& e) {
        DebugTrace(e.what());
        AfxMessageBox(FileErrorText(e), MB_OK);
        return LoadResult::kUnreadable;
    } catch (const CArchiveException& e) {
        DebugTrace(e.what());
        AfxMessageBox(ArchiveErrorText(e, path), MB_OK);
        return LoadResult::kUnreadable;
    } catch (const std::bad_alloc&) {
        AfxMessageBox(FileErrorText(CFileException::genericException), MB_OK);
        return LoadResult::kUnreadable;
    }
    const CObList* list = file.program ? file.program->m_featureList : nullptr;
    if (minRecords > 0 && (!list || list->GetCount() < minRecords))
        return LoadResult::kTooFewRecords;

    // A save of this program that a crash cut short left its temporary file beside it.
    {
        const std::int64_t anHourAgo =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count() -
            3600;
        const std::size_t slash = path.find_last_of('/');
        (void)RemoveStaleTempFiles(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash),
                                   anHourAgo);
    }
    m_untitled = false;
    DeleteProgram();
    // A repeated run would replay the program this one replaces.
    m_host->DeleteRunList();
    m_document.LoadPcs({file.header.currentPcs, file.header.activePcs, file.header.maxPcs, file.header.pcsSerial},
                       file.pcsTable);
    m_store.ReplaceProgram(file.program.release());
    m_watch->ProgramReplaced(true);
    // Counts an older version left too high (an undone construction kept its operands)
    // would refuse their deletion for good; the records say what refers to what.
    if (m_store.Program() && m_store.Program()->m_featureList)
        RecountReferences(*m_store.Program()->m_featureList);
    m_loaded = true;
    // The last prompt ("*** Program Complete ***", a command's) was the replaced program's.
    m_status.SetStatusText(std::string());
    if (scanSteps)
        ScanProgramSteps(true);
    return LoadResult::kLoaded;
}

bool ProgramFiles::SaveProgram(bool askForName)
{
    if (!m_store.Program())
        return false;
    // The target changes only once the program is written there: a failed Save As leaves
    // the next Save where the title says.
    std::string path = m_programPath;
    if ((askForName || path.empty()) && !PromptFileName(false, path, 'G'))
        return false;
    const bool isRecoveryCopy = path == GetRecoveryPath();

    KX_ASSERT(Pcs().Max() >= 0 && Pcs().Max() < kPcsTableSize, m_document.HoldPcsMaxWithinTable());
    const InspectionFileHeader header{Pcs().Active(), Pcs().Max(), Pcs().Current(), Pcs().Serial()};
    std::string reason;
    try {
        SaveInspectionFile(path, header, Pcs().Entries(static_cast<std::size_t>(Pcs().Max()) + 1),
                           m_store.Program());
    } catch (const CFileException& e) {
        DebugTrace(e.what());
        reason = FileErrorReasonText(e);
    } catch (const CArchiveException& e) {
        DebugTrace(e.what());
        reason = FileErrorText(CFileException::genericException);
    }
    if (!reason.empty()) {
        // The recovery copy is written behind the operator's back: its failure must not
        // read as a failed Save of the program.
        if (isRecoveryCopy) {
            AfxMessageBox(Format("The recovery copy of the program could not be written:\n%s\n%s\n\n"
                                 "The program itself is unchanged on disk; save it with File > Save.",
                                 path.c_str(), reason.c_str()),
                          MB_OK | MB_ICONEXCLAMATION);
        } else {
            // One message with the file and the system's reason, as every other save gives.
            AfxMessageBox(Format("%s\n%s\n%s\nThe file on disk is unchanged.", LoadString(kNotAbleToCreate).c_str(),
                                 path.c_str(), reason.c_str()),
                          MB_OK | MB_ICONEXCLAMATION);
        }
        return false;
    }

    if (!isRecoveryCopy) {
        // After a run the results have no file of their own: they are the program of the
        // title, whose statistics database the run filled.
        const std::string& from = m_programPath.empty() ? m_titlePath : m_programPath;
        if (!m_untitled && !from.empty() && from != path && from != GetRecoveryPath())
            OfferStatisticsTags(from, path);
        m_programPath = path;
        m_untitled = false;
        m_store.Program()->m_modified = 0;
        m_titlePath = m_programPath;
        CRecentFileList recent;
        recent.Read();
        recent.Add(m_programPath);
        recent.Write();
        RefreshRecentFileMenu();
    }
    return true;
}

void ProgramFiles::OfferStatisticsTags(const std::string& from, const std::string& to)
{
    const std::string oldDatabase = StatisticsDatabasePath(from);
    const std::string newDatabase = StatisticsDatabasePath(to);
    if (oldDatabase.empty() || newDatabase.empty() || oldDatabase == newDatabase)
        return;
    const int tags = CountProgramTags(oldDatabase, m_store.Program() ? m_store.Program()->m_featureList : nullptr);
    if (tags == 0)
        return;
    const std::string question =
        Format("The statistics database of \"%s\" holds %d Varnoq tag%s of this program's features.\n"
               "Copy %s to the statistics database of \"%s\", so that its runs are charted in Varnoq?\n"
               "The values measured so far stay with \"%s\".",
               FileNameOf(from).c_str(), tags, tags == 1 ? "" : "s", tags == 1 ? "it" : "them", FileNameOf(to).c_str(),
               FileNameOf(from).c_str());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const TagCopyResult copied = CopyStatisticsTags(oldDatabase, newDatabase);
    if (!copied.error.empty())
        AfxMessageBox(Format("The Varnoq tags were not copied to\n%s\n%s", newDatabase.c_str(), copied.error.c_str()),
                      MB_OK | MB_ICONEXCLAMATION);
}

bool ProgramFiles::PromptFileName(bool open, std::string& path, char fileKind)
{
    const std::string inspectionFolder = ToLocalPath(g_inspectionDir);
    auto spcFolder = [] { return ToLocalPath(GetProfileString(kSystem, "Default SPC Dir", LoadString(7))); };
    std::string description;
    std::string pattern;
    std::string extension;
    std::string folder;
    std::string title;
    switch (fileKind) {
    case 'G':
        description = LoadString(188), pattern = LoadString(136), extension = "PDX", folder = inspectionFolder;
        break;
    case 'A':
        description = LoadString(191), pattern = LoadString(1012), extension = "ASC", folder = ToLocalPath(LoadString(9));
        break;
    case 'S':
        description = LoadString(191), pattern = LoadString(1012), extension = "ASC", folder = spcFolder();
        break;
    case 'T':
        description = LoadString(191), pattern = LoadString(635), extension = "txt", folder = spcFolder();
        break;
    case 'C':
        description = LoadString(191), pattern = LoadString(635), extension = "csv", folder = spcFolder();
        break;
    case 'I':
        // Its own title: the inspection file's would ask for a program.
        title = open ? "Import IGES Model" : "Export IGES Model";
        description = LoadString(714), pattern = LoadString(715), extension = "igs";
        folder = ToLocalPath(open ? GetProfileString(kSystem, "Default CAD Import Dir", LoadString(9))
                                  : GetProfileString(kSystem, "Default CAD Export Dir", LoadString(10)));
        break;
    case 'V': {
        // Vector-point files: where the last one came from, else the user's data folder.
        description = "Vector Point files", pattern = "*.txt;*.vpt;*.dat", extension = "txt";
        const std::string last = GetProfileString(kSystem, "Last Vector File", "");
        folder = last.empty() ? ProgramDataFolder() : std::filesystem::path(last).parent_path().string();
        break;
    }
    default:
        pattern = LoadString(136), folder = inspectionFolder;
        break;
    }
    // A type without a description of its own shows its pattern.
    const std::string filter = (description.empty() ? pattern : description) + "|" + pattern + "||";
    DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    if (open)
        flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    // Saving proposes the name of the path given.
    const std::string proposed = open ? std::string() : std::filesystem::path(path).filename().string();
    CFileDialog dialog(open, extension.empty() ? nullptr : extension.c_str(), proposed.c_str(), flags, filter.c_str(),
                       nullptr);
    dialog.m_ofn.lpstrTitle = title.empty() ? LoadString(open ? 16 : 284) : title;
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK || dialog.GetPathName().empty())
        return false;
    path = dialog.GetPathName();
    UpdateTitle();
    return true;
}

void ProgramFiles::SaveRecoveryCopy()
{
    m_watch->CopyNow();
}

std::vector<std::uint8_t> ProgramFiles::ProgramBytes() const
{
    KX_ASSERT(Pcs().Max() >= 0 && Pcs().Max() < kPcsTableSize, m_document.HoldPcsMaxWithinTable());
    const InspectionFileHeader header{Pcs().Active(), Pcs().Max(), Pcs().Current(), Pcs().Serial()};
    return WriteInspectionFile(header, Pcs().Entries(static_cast<std::size_t>(Pcs().Max()) + 1), m_store.Program());
}

void ProgramFiles::ShowTitleWithoutFolder()
{
    m_titleWithoutFolder = m_titlePath;
    UpdateTitle();
}

void ProgramFiles::UpdateTitle()
{
    std::string title = LoadString(101);
    if (!m_titlePath.empty()) {
        std::string shown;
        if (m_titlePath == m_titleWithoutFolder)
            shown = FileNameOf(m_titlePath);
        else if (m_titlePath.size() <= 40)
            shown = m_titlePath;
        else if (FileNameOf(m_titlePath).size() > 40)
            shown = FileNameOf(m_titlePath);
        else
            shown = "..." + m_titlePath.substr(m_titlePath.size() - 40);
        title += Format(" < %s >", shown.c_str());
    }
    if (GetProfileInt(kSystem, "AutoCycle Mode", 0) != 0)
        title += LoadString(109);
    m_title = title;
    m_host->SetWindowTitle(title);
}

void ProgramFiles::ScanProgramSteps(bool takeFlags)
{
    if (!m_store.Program() || !m_store.Program()->m_featureList)
        return;
    CObList* list = m_store.Program()->m_featureList;
    m_store.ResetNumbering();
    m_store.CountElements();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const POSITION here = pos;
        auto* f = static_cast<ent_tp*>(list->GetNext(pos));
        if (KindUses(f->m_kind, kinduse::kNumbered)) {
            m_store.CountReadFeature(f->m_featureNumber);
        } else if (f->m_kind == Kind::StylusChange) {
            if (f->m_subtype != subtype::kDefaultStylusList)
                m_store.RaiseLastFeatureNumber(f->m_featureNumber);
        } else if (f->m_kind == Kind::PcsState) {
            // The reader has checked that both name entries of the table.
            m_document.ResumePcsAt(f->m_geometry.pcsState.currentPcs, f->m_geometry.pcsState.activePcs);
            g_graphicDisplayMode = f->m_geometry.pcsState.displayMode;
            DeleteFeatureRecord(list, &f, here);
        }
    }
    if (!m_run.Context().IsRunning())
        m_document.TakeHeaderFromProgram();
    if (takeFlags) {
        m_document.MendPcsCounts();
        if (const ent_tp* last = m_store.GetNthFeature(-1, true))
            g_globalData.Format().TakeFromFeature(last->m_formatFlags.GetWord());
    }
}

void ProgramFiles::StoreReportHeader()
{
    if (!m_store.Program())
        return;
    const bool running = m_run.Context().IsRunning();
    const std::uint32_t format = g_formatFlags.GetWord();
    const std::string unitText = LoadString((format & Bitflags::kMetric) ? 1226 : 1064) + "/" +
                                 LoadString((format & Bitflags::kPolar) ? 1067 : 1066);
    const ReportHeaderTexts& header = m_document.HeaderTexts();
    const std::pair<int, const std::string*> entries[] = {
        {1061, &header.DrawingNumber()}, {1062, &header.PartName()},  {1063, &unitText},
        {1072, &header.SerialNumber()},  {1073, &header.Operator()},  {1074, &header.InspectionDate()},
        {1075, &header.Note()},          {2301, &header.FixtureText(7)}, {2302, &header.FixtureText(8)},
        {2303, &header.FixtureText(9)},
    };
    for (const auto& [key, text] : entries) {
        const std::string value = *text; // the entry may be the working copy itself
        m_store.Program()->CreateHeaderEntries(key, value, true, {}, running);
    }
    m_store.Program()->CreateHeaderEntries(1648, FileTitleOf(m_titlePath), true, {}, running);
}

bool ProgramFiles::NewProgram(unsigned commandId)
{
    // Asked before anything is reset, so Cancel, or a save that does not happen, leaves
    // the program and the settings as they were.
    if (m_store.Program() && m_store.Program()->m_modified == 1 && commandId == cmd::kFileNew
        && !g_optionFlags.HasAny(CMMflags::kFastAccessMenus)) {
        const int answer = AfxMessageBox(LoadString(57603), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDYES && !SaveProgram(m_untitled))
            return false;
    }

    // A new program starts on-line, with that mode's keys and bars.
    if (g_formatFlags.IsBitSet(formatbit::kOffline))
        m_host->GoOnline();
    m_run.ResetForNewProgram();
    g_reportFilter = ReportFlags(); // every feature class shown
    DropTaughtPoints(false);
    m_store.SetTaughtPathTarget(nullptr);
    m_host->DeleteProfiler();
    {
        CProfileWriteBatch batch;
        WriteProfileInt("Showcode", "Printhits", 0);
        WriteProfileInt("Showcode", "Print Motion", 0);
    }
    m_untitled = true;
    m_programPath.clear();
    m_titlePath.clear();

    m_host->LoadSettings();

    std::uint32_t format = g_formatFlags.GetWord();
    format &= ~(Bitflags::kFromHits | Bitflags::kOffline | Bitflags::kMmc | Bitflags::kLmc | Bitflags::kRfs
                | Bitflags::kDeleted);
    format |= Bitflags::kBilateral | Bitflags::kNotPrinted;
    g_globalData.Format().Take(format);
    g_globalData.Options().SetOutOfTolerance(false);
    g_globalData.Options().SetIpCapture(false);

    m_store.RestartFeatureIds();
    m_store.EndEntryCopy();
    g_hardProbeSupport = GetProfileBool("PROBE SYSTEM", "Hard Probe Support", false);

    m_host->Machine().ForgetTaughtPositions();
    g_globalData.Display().FollowUnits((format & Bitflags::kMetric) != 0);

    m_document.SwitchRotary(false);
    WriteProfileInt(kSystem, "AutoCycle Mode", 0);
    m_document.SetTolerancing(false);
    m_host->Machine().Session().SetCommand(0);
    m_host->Machine().ClearHits();
    m_status.SetStatusText(std::string());
    m_host->ResetCoordinateSystems();
    UpdateTitle();

    if (m_store.Program()) {
        m_store.Program()->DeleteAllFeatures();
        m_store.Program()->m_modified = 0;
    }
    m_store.ResetNumbering();
    m_store.AddFeature(m_store.CreateHeaderRecord());
    m_store.Program()->m_modified = 0;
    m_watch->ProgramReplaced(false);
    m_document.StartNewHeader();
    m_store.Program()->CreateHeaderEntries(0, std::string(), false);
    // The header entries keep the hidden bit (0x40) they were made with; the program's word
    // drops it, or every feature measured next would copy it and hide its values.
    g_globalData.Format().ClearNotPrinted();
    if (!m_store.Program()->m_featureList)
        return true;
    if (m_store.Program()->m_featureList->IsEmpty()) {
        DeleteProgram();
        return true;
    }
    m_host->Machine().CloseGenMsgBox();
    if (m_host->Results().m_resultWin)
        m_host->Results().m_resultWin->RemoveAllLines();
    m_host->Results().RebuildResultList(true, false);
    m_readouts.SyncDroWindow();
    if (g_dro)
        g_dro->UpdateReadout();
    m_host->OfferHoming();
    m_window.RestoreMainMenu();
    // The old program's picture goes before anything is asked about the new one.
    m_run.ForgetFeature();
    m_host->ResetGraphics();
    // The report header opens each new program in the window: the operator names the part,
    // or loads, recovers or runs a program from there.
    if (m_host->HasWindow() && !g_optionFlags.HasAny(CMMflags::kFastAccessMenus))
        m_host->OpenReportHeader();
    m_run.ForgetFeature();
    m_host->ResetGraphics();
    if (m_host->HasWindow() && g_optionFlags.HasAny(CMMflags::kFastAccessMenus))
        m_host->OpenFastStart();
    return false;
}

bool ProgramFiles::OnFileOpen(unsigned commandId)
{
    std::uint32_t format = g_formatFlags.GetWord();
    format = (format | Bitflags::kBilateral) & ~(Bitflags::kMmc | Bitflags::kLmc | Bitflags::kRfs);
    g_globalData.Format().Take(format);

    if (m_store.Program() && m_store.Program()->m_modified && m_store.FeatureCount() > 0) {
        const int answer = AfxMessageBox(LoadString(57603), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return true;
        if (answer == IDYES) {
            DropTaughtPoints(true);
            m_store.SetTaughtPathTarget(nullptr);
            // Always with the Save As dialog; a save that does not happen opens nothing.
            if (!SaveProgram(true))
                return true;
        }
    }

    CRecentFileList recent;
    recent.Read();
    std::string path;
    if (commandId >= cmd::kRecentFileFirst && commandId <= cmd::kRecentFileLast)
        path = recent.GetAt(static_cast<int>(commandId - cmd::kRecentFileFirst));
    else if (commandId == cmd::kLoadLastProgram)
        path = m_programPath;
    else if (!PromptFileName(true, path, 'G'))
        return true;
    if (path.empty())
        return true;

    if (!LoadProgram(path, true))
        return true; // reported; the open program stays as it was

    if (!m_store.Program() || !m_store.Program()->m_featureList || m_store.Program()->m_featureList->IsEmpty()) {
        // A file without features starts a new program, as a failed start-up load does.
        DeleteProgram();
        m_untitled = true;
        m_programPath.clear();
        m_titlePath.clear();
        NewProgram(kStartOrFailedLoad);
        m_document.SetTolerancing(false);
        UpdateTitle();
        return true;
    }
    m_store.Program()->m_modified = 1;
    m_programPath = path;
    m_titlePath = path;
    recent.Add(path);
    recent.Write();
    RefreshRecentFileMenu();
    m_document.TakeHeaderFromProgram();
    StoreReportHeader();
    m_host->ResetGraphics();
    m_host->Results().RebuildResultList(false, true);
    // A program just read is what its file holds: nothing to save until it changes.
    m_store.Program()->m_modified = 0;
    if (m_afterOpen)
        m_afterOpen(); // linked library blocks may be updated: that is a change
    UpdateTitle();
    return true;
}

void ProgramFiles::OnFileNew()
{
    NewProgram(cmd::kFileNew);
}

void ProgramFiles::OnFileSave()
{
    DropTaughtPoints(true);
    SaveProgram(m_untitled);
    UpdateTitle();
}

void ProgramFiles::OnFileSaveAs()
{
    if (m_store.FindTaughtPath() && m_store.TaughtPathTarget())
        DropTaughtPoints(true);
    SaveProgram(true);
    UpdateTitle();
    m_host->Results().RebuildResultList(true, false);
}

bool ProgramFiles::CanLoadLastProgram() const
{
    return !m_run.Context().IsRunning();
}

void ProgramFiles::OnLoadLastProgram()
{
    CRecentFileList recent;
    recent.Read();
    const std::string last = recent.GetAt(0);
    if (last.empty())
        return;
    const std::string kept = m_programPath;
    m_programPath = last;
    OnFileOpen(cmd::kLoadLastProgram);
    if (m_titlePath != last)
        m_programPath = kept; // the load failed: nothing changes
}

void ProgramFiles::OnRecoverPart()
{
    // Reading the copy is the operator's decision about it.
    HoldRecoveryCopy(false);
    const std::string kept = m_programPath;
    // The work the operator set aside at start, not the copy of what was done since.
    const std::string aside = SetAsideRecoveryCopy();
    if (!LoadProgram(aside.empty() ? GetRecoveryPath() : aside, true)) {
        m_programPath = kept;
        return; // reported; the open program stays as it was
    }
    ForgetSetAsideRecoveryCopy();
    m_programPath = kept;
    if (!m_store.Program() || !m_store.Program()->m_featureList || m_store.Program()->m_featureList->IsEmpty()) {
        DeleteProgram();
        m_untitled = true;
        m_programPath.clear();
        NewProgram(kStartOrFailedLoad);
        m_document.SetTolerancing(false);
        m_programPath = kept;
        return;
    }
    m_store.Program()->m_modified = 1;
    m_host->Results().RebuildResultList(false, true);
}

void ProgramFiles::OnStartSession()
{
    if (m_store.Program() && m_store.Program()->m_featureList) {
        m_store.Program()->DeleteAllFeatures();
        m_store.Program()->m_featureList = new CObList(10);
        m_store.Program()->m_modified = 0;
        m_watch->ProgramReplaced(false);
    }
    for (double& v : g_machinePosition)
        v = 0.0;
    NewProgram(kStartOrFailedLoad);
}

void ProgramFiles::RefreshRecentFileMenu()
{
    CMenu* menu = m_host->GetMenu();
    if (!menu)
        return;
    CMenu* file = menu->GetSubMenu(0);
    if (!file)
        return;
    // Where the entries go: the first recent-file item, or the placeholder.
    int position = -1;
    for (int i = 0; i < file->GetMenuItemCount(); ++i) {
        const UINT id = file->GetMenuItemID(i);
        if (id >= cmd::kRecentFileFirst && id <= cmd::kRecentFileLast) {
            position = i;
            break;
        }
    }
    if (position < 0)
        return;
    for (UINT id = cmd::kRecentFileFirst; id <= cmd::kRecentFileLast; ++id)
        file->DeleteMenu(id, MF_BYCOMMAND);
    CRecentFileList recent;
    recent.Read();
    if (recent.GetCount() == 0) {
        file->InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_STRING | MF_GRAYED, cmd::kRecentFileFirst, "Recent Files");
    } else {
        for (int i = 0; i < recent.GetCount(); ++i)
            file->InsertMenu(static_cast<UINT>(position + i), MF_BYPOSITION | MF_STRING, cmd::kRecentFileFirst + static_cast<UINT>(i),
                             Format("&%d %s", i + 1, recent.GetMenuText(i).c_str()));
    }
    m_host->DrawMenuBar();
}

void ProgramFiles::OnUpdateFileSave(CCmdUI* ui)
{
    const bool hasFeatures = m_store.LastFeatureNumber() >= 1;
    const bool modified = m_store.Program() && m_store.Program()->m_modified != 0;
    const bool enabled = ui->m_nID == cmd::kFileSave ? SaveCommandEnabled(hasFeatures, m_untitled, modified) : hasFeatures;
    ui->Enable(enabled);
    if (CMenu* menu = m_host->GetMenu())
        menu->EnableMenuItem(ui->m_nID, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void ProgramFiles::OnUpdateLoadLastProgram(CCmdUI* ui)
{
    ui->Enable(CanLoadLastProgram());
}

void ProgramFiles::OnUpdateRecentFile(CCmdUI* ui)
{
    CRecentFileList recent;
    recent.Read();
    ui->Enable(static_cast<int>(ui->m_nID - cmd::kRecentFileFirst) < recent.GetCount());
}
