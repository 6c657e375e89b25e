// The vector-point area: the Vector Point command and its defaults dialog, the import of a
// vector-point file from the File menu, the targeted point, the search that finds an
// unknown normal, the point against the CAD model, and the tolerances the stored point
// takes. It reaches the hit handling through the machine link's vector-point events and
// a run through its step replayer.
#pragma once
#include "machine/vector_point_events.h"
#include "platform/ui/command_area.h"
#include "vectorpoints/vector_point_defaults.h"
#include "vectorpoints/vector_point_file.h"
#include "vectorpoints/vector_point_geometry.h"
#include "vectorpoints/vector_point_host.h"

#include <memory>
#include <optional>
#include <string>

class CVectorDCCPoint;
class CVectorPtDrive;
class ent_tp;
enum class StepReplay;

class VectorPointCommands : public ICommandArea, public IVectorPointEvents {
public:
    /// The services and the host must outlive the area.
    explicit VectorPointCommands(VectorPointContext context);
    ~VectorPointCommands() override;
    VectorPointCommands(const VectorPointCommands&) = delete;
    VectorPointCommands& operator=(const VectorPointCommands&) = delete;

    // ICommandArea.
    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    /// Why Vector Point or the vector-point import is greyed now, for the status line;
    /// empty when it is not.
    [[nodiscard]] std::string WhyDisabled(unsigned id) const;
    bool OnCommand(unsigned id) override;

    // IVectorPointEvents.
    bool OnVectorPointSignal(int command, int code, const double point[3]) override;
    bool OnVectorPointPlane(int command, const double normal[3]) override;
    void OnVectorPointStored(ent_tp& record, int command) override;
    bool TargetedPathPoints(double standOff[3], double nominal[3]) override;
    void OnVectorPointPosition(const double point[3]) override;
    bool OnVectorPointPendant() override;
    [[nodiscard]] bool IsDrivingPoint() const override;
    void ResumeAfterDccError() override;

    /// A stored vector point in a run: its normal for the touch's compensation.
    StepReplay ReplayVectorPoint(ent_tp& entry);

    // What the dialogs ask of the area.
    [[nodiscard]] bool IsDcc() const;
    [[nodiscard]] bool IsFileOpen() const { return m_file.has_value(); }
    void OnDefaultsOk();
    void OnDefaultsCancel();
    void OnMethodChosen();
    void RunSelectedMethod();
    void OnClearSteps();
    void OnBrowseFile();
    void OnReloadLastFile();
    void OnSelectBlock(int index);
    /// The DCC moves of the targeted point: stand-off, probing move, stand-off. False
    /// when the machine cannot drive or the operator does not start the motors.
    bool RunTargetedProbe();
    void UpdatePrompt();

    /// Opens a vector-point file: read whole, refused with the line named when damaged;
    /// the unit and the missing header values are asked. False (file closed) on refusal.
    bool OpenFile(const std::string& path);
    /// The next entries of the selected block up to its next point, which is measured;
    /// false at the end of the block (then it starts again) or without a file.
    bool NextFilePoint();

    /// The targeted point: nominal S and normal N in the current PCS, inches. False when
    /// refused (zero normal, cancelled question) before anything moves.
    bool MeasureTargetedPoint(Vec3 surfacePcs, Vec3 normalPcs, bool fromFile);

    [[nodiscard]] CVectorDCCPoint* DefaultsDialog() const { return m_defaultsDlg.get(); }
    [[nodiscard]] CVectorPtDrive* PositioningDialog() const { return m_driveDlg.get(); }
    [[nodiscard]] const VectorPointDefaults& Defaults() const { return m_defaults; }
    [[nodiscard]] const std::optional<VectorPointFile>& File() const { return m_file; }
    [[nodiscard]] int FileBlock() const { return m_block; }
    [[nodiscard]] double FileUnit() const { return m_fileUnit; }
    [[nodiscard]] bool Autorun() const { return m_autorun; }

private:
    struct Target {
        Vec3 surface;   ///< S, machine
        Vec3 normal;    ///< N, machine, unit
        Vec3 standOff;  ///< A, machine
        bool hasStandOff = false;
    };

    void OnVectorPoint();
    void OnImportVectorPoints();
    void ShowDefaults();
    void LoadDialogFromDefaults();
    /// The dialog's texts into the defaults (inches); false with a message when one is bad.
    bool ReadDialog();
    void SetHelp(const std::string& text);
    void EnsurePositioning();
    /// Keeps the dialog's place in the profile, then destroys it.
    void ClosePositioning();
    void StartIjkOnly();
    void StartSearch(std::optional<Vec3> targetPcs);
    void StartCadModel();
    bool RunSearchPattern(Vec3 captured);
    void MeasureAfterSearch(Vec3 normal);
    void MoveToIntermediatePoint(Vec3 pcs);
    void AdvanceByStep();
    void FillBlockList();
    /// Forgets the file and empties the dialog's block list, which reads the file's names.
    void CloseFile();
    void EndOfBlock();
    [[nodiscard]] double Overtravel() const;

    VectorPointContext m_ctx;
    VectorPointDefaults m_defaults;
    std::unique_ptr<CVectorDCCPoint> m_defaultsDlg;
    std::unique_ptr<CVectorPtDrive> m_driveDlg;

    std::optional<VectorPointFile> m_file;
    std::string m_filePath;
    double m_fileUnit = 1.0;
    int m_block = 0;
    std::size_t m_entry = 0;
    int m_done = 0;
    double m_fileStandOff = 0.2;

    std::optional<Target> m_target;
    Vec3 m_searchTarget;          ///< machine, of the search
    bool m_targetTouched = false; ///< the search target is a touch's ball centre, not a surface point
    std::optional<SearchFrame> m_searchFrame;
    std::optional<Vec3> m_cadNominal; ///< PCS, of the touch against the CAD model
    bool m_autorun = false;
    int m_stepsLeft = 0;
};
