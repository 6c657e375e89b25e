// The CAD area: File > Import > Iges, mirror, rotate and revert of the model, features
// taken from CAD faces and curves, the CAD alignment (Orient, Align, Origin), and the
// exports (the Export Selector's IGES, DXF and ASCII writers, the fitted data clouds).
// It owns the CAD model and reaches the rest of the program through its host.
#pragma once
#include "cad/cad_model_store.h"
#include "model/services/run_progress.h"
#include "model/step_replayers.h"
#include "platform/ui/command_area.h"

#include <cstdint>
#include <string>
#include <vector>

class ICadHost;
class IMainWindowService;
class IMeasuredCommand;
class IOperatorDialogs;
class IProgramDocument;
class ent_tp;

/// Why an IGES read failed, one sentence for the operator per translator status.
[[nodiscard]] std::string IgesReadFailure(long status);

class CadCommands : public ICommandArea {
public:
    /// backupFolder: where the model's backup goes (empty: the program's data folder). The
    /// host and the services outlive the commands.
    CadCommands(ICadHost& host, IProgramDocument& document, IMainWindowService& window, IOperatorDialogs& dialogs,
                IRunProgress& run,
                IMeasuredCommand& measured, std::string backupFolder = {});
    ~CadCommands() override;
    CadCommands(const CadCommands&) = delete;
    CadCommands& operator=(const CadCommands&) = delete;

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;
    /// 10154 reads "Re-Engage CMM" while off-line, "Take CMM off-line" otherwise.
    [[nodiscard]] bool GetCommandText(unsigned id, std::string& text) const override;

    [[nodiscard]] CadModelStore& GetStore() { return m_store; }
    [[nodiscard]] const IwBrep* GetModel() const { return m_store.GetModel(); }

    // Import (cad_import.cpp).
    /// The import command: refused while a model is shown, asks for the file, reads it
    /// and records the import step.
    void OnImportIges();
    /// Reads the file into the model (replacing it during a run, merging otherwise).
    /// 1000; 996 when the operator located the file under another name (path then holds
    /// it); the translator's failure code otherwise (2001 missing, 2003 locating given up).
    long ReadIgesModel(std::string& path);
    /// Replays an import step (sub-id 950): the stored path is not trusted, so it is
    /// resolved and, outside the configured CAD folders, confirmed with the operator; a
    /// located replacement is stored back only when the operator agrees. The model is
    /// replaced. False when the file could not be read; a path the operator refuses reads
    /// nothing and gives true.
    bool ReplayImportStep(ent_tp& step);
    /// Mirror (1924-1926), rotate (1927-1935) or revert (936) in the current PCS;
    /// recording records the program step (not for revert). Returns the kernel status,
    /// 1000 when nothing was done.
    long OnTransformCadModel(unsigned id, bool recording = true);

    // Features from CAD (cad_features.cpp).
    /// 915-918, 953, 954: a nominal feature from the selected face or curve, or during a
    /// run from pickId. Silent when nothing fits. Always true.
    bool OnFeatureFromCad(unsigned id, std::uint32_t pickId = 0);

    /// 10154: off-line, the measure keys make features from the selected CAD entity (and
    /// j, k, l align the model); given again, back on-line.
    void OnTakeCmmOffline();

    // CAD alignment (cad_align_commands.cpp). Each returns true (handled).
    /// 920 or the repeat 960.
    bool OnCadAlignOrient(unsigned id);
    /// 921 or the repeat 968.
    bool OnCadAlignAlign(unsigned id);
    /// 922 or the repeat 959.
    bool OnCadAlignOrigin(unsigned id);
    /// Repeats the alignment a kind-939 record holds (922 first, then 921, then 920).
    void ReplayCadAlignment(ent_tp& record);

    /// The area's step replayer (cad_step_replay.cpp): the import step, the mirror and
    /// rotate steps and the alignment records, each recorded once in the result program.
    /// A file that cannot be read is told and gives kFailed.
    StepReplay ReplayStep(ent_tp& entry);

    // Exports (cad_export_commands.cpp).
    /// 998: the Export Selector.
    void OnExport();
    /// 987: appends the deviations of the scanned clouds from the model to a text file.
    void OnExportFittedDataClouds();
    /// The writers the selector runs: 1 on success, -1 otherwise.
    int ExportFeaturesAsCad(const std::vector<int>& selection, short exportPcs);
    int ExportDxfPoints(const std::string* path, const std::vector<int>& selection);
    int ExportAsciiPoints(const std::vector<int>& selection, int precision);

private:
    [[nodiscard]] bool IsRunning() const;
    /// The pick id of the alignment datum: the run feature's attribute during a run or a
    /// repeat, else the single selected face or curve; false when there is none.
    bool GetAlignmentDatum(unsigned attributeId, bool repeat, std::uint32_t& pickId);
    /// After an alignment move: redraw, then the kind-939 record (or, repeating, the
    /// caption only).
    void FinishAlignment(bool repeat, unsigned attributeId, std::uint32_t pickId, unsigned captionId,
                         const std::vector<int>& actions);
    /// The configured CAD folders hold the path (after resolving links and "..").
    [[nodiscard]] bool IsInCadFolders(const std::string& path) const;

    /// Reads path into the store with the operator's unit for a file whose own unit is
    /// unknown (asked now when none was chosen and no run is active) and the busy box's
    /// progress and stop.
    long ImportFile(const std::string& path, bool replace, HwIgesImport& info);

    ICadHost& m_host;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    IRunProgress& m_run;
    IMeasuredCommand& m_measured;
    CadModelStore m_store;
    int m_unitChoice = 0; ///< IGES unit flag chosen for the file being read; 0: the file's own
    std::string m_readDetail; ///< why the last read failed, as the reader says it; empty when it cannot say
    std::string m_confirmedCloudPath; ///< a run's fitted-cloud file the operator accepted
};
