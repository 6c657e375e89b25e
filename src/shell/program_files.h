// The inspection file commands: New, Open, Save, Save As, the recent files, Load Last,
// Recover, the recovery copy, the window title and the report-header steps. An area object
// of the main window; it reaches the rest of the program through its host.
#pragma once
#include "platform/ui/command_area.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <cstdint>

class CCmdUI;
class CMenu;
class FeatureStore;
class IMainWindowService;
class IProgramDocument;
class IReadoutDisplay;
class IRunProgress;
class IStatusLine;
class MachineLink;
class ProgramChangeWatch;
class ResultsView;

class IProgramFilesHost {
public:
    virtual ~IProgramFilesHost() = default;
    /// The program, its numbering and the taught motion points.
    [[nodiscard]] virtual FeatureStore& Store() = 0;
    [[nodiscard]] virtual MachineLink& Machine() = 0;
    [[nodiscard]] virtual ResultsView& Results() = 0;
    /// The main window exists.
    [[nodiscard]] virtual bool HasWindow() const = 0;
    /// The window's menu bar; null without a window.
    [[nodiscard]] virtual CMenu* GetMenu() = 0;
    virtual void DrawMenuBar() = 0;
    virtual void SetWindowTitle(const std::string& title) = 0;
    /// Frees the run's copy of the program.
    virtual void DeleteRunList() = 0;
    /// Frees the live feature profiler.
    virtual void DeleteProfiler() = 0;
    /// The system, DCC, compensation and rack settings back from the profile.
    virtual void LoadSettings() = 0;
    virtual void ResetCoordinateSystems() = 0;
    /// Offers the home sequence when the machine is not homed.
    virtual void OfferHoming() = 0;
    /// The report header dialog for a new program.
    virtual void OpenReportHeader() = 0;
    virtual void ResetGraphics() = 0;
    /// Leaves the off-line mode: the on-line keys and tool-bar pictures come back.
    virtual void GoOnline() = 0;
    /// The fast-start launcher for a new program (the fast access option is on).
    virtual void OpenFastStart() = 0;
};

/// File > Save: a program with a file can be saved once it was changed; an untitled one
/// once it holds a feature (Save then asks for the name).
[[nodiscard]] bool SaveCommandEnabled(bool hasFeatures, bool untitled, bool modified);

class ProgramFiles : public ICommandArea {
public:
    /// The status line, the document, the main window and the read-outs outlive the commands.
    ProgramFiles(std::unique_ptr<IProgramFilesHost> host, IStatusLine& status, IProgramDocument& document,
                 IMainWindowService& window, IReadoutDisplay& readouts, IRunProgress& run);
    ~ProgramFiles() override;
    ProgramFiles(const ProgramFiles&) = delete;
    ProgramFiles& operator=(const ProgramFiles&) = delete;

    /// The file commands run whenever they are sent; the menu's rules stay in the frame's map.
    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    /// Reads the file into the current program, replacing it, and sets the coordinate-system
    /// table from it. A file that cannot be read or is damaged is reported and changes
    /// nothing. True when the program was replaced.
    bool LoadProgram(const std::string& path, bool scanSteps);
    enum class LoadResult { kLoaded, kUnreadable, kTooFewRecords };
    /// As LoadProgram; a file that reads but holds fewer than minRecords records also
    /// changes nothing (and is not reported here).
    LoadResult LoadProgramChecked(const std::string& path, bool scanSteps, int minRecords);
    /// Writes the program to the program path (asking for the path first when told to, or
    /// when there is none), through a temporary file, so a failed save keeps the old file.
    /// False when cancelled or failed (the failure is reported).
    bool SaveProgram(bool askForName);
    /// The common file dialog for a file kind ('G' inspection files, 'A' ASCII import,
    /// 'S', 'T', 'C' SPC files, 'I' IGES); true with the chosen path in `path`.
    bool PromptFileName(bool open, std::string& path, char fileKind);
    /// Starts an empty program (57600 File New, 10001 start-up or failed load). False when
    /// the operator kept the program, and for a program started in full; true when the new
    /// program ended without a feature list.
    bool NewProgram(unsigned commandId);
    /// Brings "RECOVER.TMP" in the inspection folder up to date now, unless option bit 31 is
    /// set; every change is copied after its action without it.
    void SaveRecoveryCopy();
    /// Marks and copies every change of the program, once per operator action.
    [[nodiscard]] ProgramChangeWatch& ChangeWatch() { return *m_watch; }
    /// The program as Save writes it. Throws CArchiveException.
    [[nodiscard]] std::vector<std::uint8_t> ProgramBytes() const;
    /// Sets the title from the title path and the automatic-cycle mode.
    void UpdateTitle();
    /// The title shows the program's file name without its folder until the path changes.
    void ShowTitleWithoutFolder();
    /// Recounts the features and takes the header texts after a load; with takeFlags also
    /// the format word of the last measurable feature.
    void ScanProgramSteps(bool takeFlags);
    /// Writes the header texts into the program's header steps, then the recovery copy.
    void StoreReportHeader();
    /// Frees the program and the taught points meant for it.
    void DeleteProgram();
    /// File name with extension of the title path; empty when there is none.
    [[nodiscard]] std::string GetProgramFileName() const;
    /// The inspection folder followed by "RECOVER.TMP".
    [[nodiscard]] std::string GetRecoveryPath() const;
    /// The window title as last set.
    [[nodiscard]] const std::string& GetTitle() const { return m_title; }

    /// Every command that replaces the program (New, Open, the recent files, Load Last,
    /// Recover, Start Session, Exit) passes here first: without a run, true; during a run
    /// the operator is asked to end it, and only Yes ends it (true). No keeps the run and the
    /// program, and the status line says why the command did nothing (false).
    bool EndRunBeforeReplacing(unsigned commandId);

    /// 57601 and 5084 ask for a file, 57616 to 57620 open a recent file, 2204 opens the
    /// program path. Always true (the command was handled).
    bool OnFileOpen(unsigned commandId);
    void OnFileNew();
    void OnFileSave();
    void OnFileSaveAs();
    void OnLoadLastProgram();
    /// Load Last is enabled while no run is active.
    [[nodiscard]] bool CanLoadLastProgram() const;
    void OnRecoverPart();
    void OnStartSession();

    /// The texts of the recent-file items (57616 to 57620) of the File menu.
    void RefreshRecentFileMenu();
    /// Save As and Print need a feature; Save follows SaveCommandEnabled.
    void OnUpdateFileSave(CCmdUI* ui);
    void OnUpdateLoadLastProgram(CCmdUI* ui);
    void OnUpdateRecentFile(CCmdUI* ui);

    std::string m_programPath;          ///< where Save writes
    /// Runs after a program was opened from a file (the library checks its linked blocks).
    std::function<void()> m_afterOpen;
    std::string m_titlePath;            ///< the program as last opened or saved
    std::string m_titleWithoutFolder;   ///< the path whose title shows only its file name
    bool m_untitled = true;             ///< Save asks for a name
    bool m_loaded = false;              ///< the last load raised no error

private:
    void DropTaughtPoints(bool appendToTarget);
    /// The program was saved from `from` to another path: the Varnoq tags of its features
    /// would stay behind in the old name's statistics database; the operator is asked
    /// whether they follow it.
    void OfferStatisticsTags(const std::string& from, const std::string& to);

    std::unique_ptr<IProgramFilesHost> m_host;
    FeatureStore& m_store; ///< the frame's, which outlives this
    IStatusLine& m_status;
    IProgramDocument& m_document; ///< its header texts change only through it
    IMainWindowService& m_window;
    IReadoutDisplay& m_readouts;
    IRunProgress& m_run;
    std::string m_title;
    std::unique_ptr<ProgramChangeWatch> m_watch;
};
