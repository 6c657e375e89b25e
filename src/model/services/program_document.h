// The open part program as a document: the program and its numbering, the file it came
// from, whether it changed since it was saved, the recovery copy, the program steps the
// areas record into it, and what is saved with it beside the steps: the part coordinate
// systems, the report header texts and the tolerancing switch. Its views are the main window's (IMainWindowService). The shell
// implements it once over the main frame; tests fake it. The header texts' operations are
// the document's own and the same for every implementation, so they are written here once.
#pragma once
#include "model/coordinate_systems.h"
#include "model/report_header_texts.h"

#include <cstdint>
#include <string>
#include <vector>

class CPcsLayer;
class FeatureStore;
class MainObject;
class PcsCommands;
class ent_tp;

class IProgramDocument {
public:
    virtual ~IProgramDocument() = default;
    /// The program, its numbering and insertion point, and the record creators.
    [[nodiscard]] virtual FeatureStore& GetStore() = 0;
    /// The open program; null when there is none.
    [[nodiscard]] virtual MainObject* GetProgram() = 0;
    /// The file the program was last opened from or saved to; empty for a new program.
    [[nodiscard]] virtual std::string GetProgramPath() = 0;
    /// The features (unique ids) the operator selected for the next construction or fit;
    /// the command that takes them empties the list.
    [[nodiscard]] virtual std::vector<std::uint32_t>& GetSelectedIds() = 0;
    /// The number of the feature a command of the results list's context menu is for,
    /// while another area carries that command out; 0 at any other time.
    [[nodiscard]] virtual std::int32_t GetContextFeatureNumber() = 0;
    /// The file name with extension of the program path; empty for a new program.
    [[nodiscard]] virtual std::string GetProgramFileName() = 0;
    /// A record went in since the program was last saved; false without a program.
    [[nodiscard]] virtual bool IsModified() = 0;
    /// Writes the recovery copy of the program, unless the options turn it off.
    virtual void SaveRecoveryCopy() = 0;
    /// Writes the report header texts into the program's header steps, then the recovery
    /// copy; nothing without a program.
    virtual void StoreReportHeader() = 0;
    /// Records the program step of the command code with its value and text, as the
    /// results list builds steps; null when the code makes no step or there is no program.
    virtual ent_tp* AddProgramStep(int code, double value, const std::string& text) = 0;

    /// The part coordinate systems saved with the program (table, numbers, rotary system).
    /// Areas change them only through the operations below; the coordinate-system commands,
    /// which make the systems, are the only ones given the table itself.
    [[nodiscard]] const CoordinateSystems& Pcs() const;
    /// New features go into entry n (a replayed or inserted "use PCS" step, a working frame).
    void SelectPcs(int n);
    /// Entry n is current and active (the system before a removed "use PCS" step).
    void UsePcs(int n);
    /// The rotary work system: on as the profile holds it, or off (kept).
    void SwitchRotary(bool on);
    /// An insertion measures in the PCS of the feature it follows; its end goes back.
    void FollowInsertion(int pcs);
    void EndInsertion();
    /// The step that made the current system is removed: its entry no longer describes a
    /// system, and the numbers go back to `pcs`, the serial too when the step established it.
    void UndoPcsStep(int pcs, bool established);
    /// A program read in: its numbers and its part of the table.
    void LoadPcs(const PcsNumbers& numbers, std::span<const view_tp> entries);
    /// A program read in: its saved current and active systems, damaged counts mended, a
    /// highest entry outside the table held at the table's last.
    void ResumePcsAt(int current, int active);
    void MendPcsCounts();
    void HoldPcsMaxWithinTable();
    /// A change refused as a whole: the table and the numbers as they were.
    void RestorePcs(const CoordinateSystems::Snapshot& snapshot);
    /// The internal entry (above 399) an area keeps a working frame in.
    [[nodiscard]] view_tp& WorkingFrame(int n);
    /// The report header texts saved with the program's header steps. Only the operations
    /// below change them; StoreReportHeader writes them into the steps.
    [[nodiscard]] const ReportHeaderTexts& HeaderTexts() const;
    /// The header dialog's accept: the nine texts the operator confirmed.
    void TakeHeaderTexts(const ReportHeaderTexts::Texts& texts);
    /// The part's serial number: the fast start's, the run's count-down, a kept one.
    void SetSerialNumber(const std::string& serial);
    /// The inspection is reported with the current date and time, in the date format now set.
    void StampInspectionDate();
    /// An opened or reloaded program: the texts of its header steps, each to its field; the
    /// fields without a step keep theirs. Nothing without a program.
    void TakeHeaderFromProgram();
    /// A new program: drawing number, part name, serial number and operator as the profile
    /// keeps them, the note and the fixture texts empty; the inspection date stays.
    void StartNewHeader();
    /// Tolerances are applied to results; saved with the program as its tolerancing steps.
    /// These are the switch's only writers.
    [[nodiscard]] bool TolerancingOn() const;
    void SetTolerancing(bool on);
    void ToggleTolerancing();

private:
    friend class PcsCommands;
    friend class CPcsLayer;
    /// The table itself, for the commands that make and recall systems.
    [[nodiscard]] CoordinateSystems& EditPcs();
};
