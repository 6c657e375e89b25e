// The common base of the teach-and-scan dialogs (linear, four-point boundary, radial
// contour): the taught boundary and exclusion zones, the scan path built from them, the
// stand-off and over-travel settings, and the run of the path (Part of the scan engine).
// Its state and operations work without a window, as every dialog object of the program.
#pragma once
#include "controls/dialog_default.h"
#include "scanning/scan_context.h"
#include "scanning/scan_engine.h"
#include "scanning/scan_paths.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class CScanSubClass : public CDialogDefault, protected IScanEngineHost {
public:
    /// Command ids of the teach and scan states.
    static constexpr int kTeachCorners = 526;
    static constexpr int kTeachRadial = 77;
    static constexpr int kTeachCircleZone = 115;
    static constexpr int kTeachClipPlane = 147;
    static constexpr UINT kStandOffText = 5784;
    static constexpr UINT kCloudSize = 5442;
    static constexpr UINT kClipText = 5331;
    static constexpr UINT kEstimateLabel = 5716;
    static constexpr UINT kEstimateText = 5717;
    static constexpr UINT kConstantClearance = 5048;
    static constexpr UINT kStandOffMenu = 1006;
    static constexpr UINT kOverTravelMenu = 232;

    CScanSubClass(UINT templateId, ScanContext& context, int dialogCommand);

    BOOL OnInitDialog() override;
    /// Enter never closes a scan dialog.
    void OnOK() override {}
    /// F2 backs the probe off, F5 ends an open teach (boundary and radial dialogs).
    BOOL PreTranslateMessage(MSG* pMsg) override;

    /// Runs the dialog modally; closing saves the grid distance and empties the path.
    int RunModal();
    /// What closing does (also without a window): grid distance saved, path emptied.
    virtual void OnClosed();

    // Teaching and the path (boundary, zones, path points).
    /// The boundary or zone from the hits the teach collected; false (with its message)
    /// when they do not make one. Called by the hit handler and F5.
    virtual int OnHitCaptured() = 0;
    void StartTeach(int teachCommand);
    bool ComputeLineEnds();
    /// The four corners of the main boundary, or of the box zone while box zone mode is on.
    bool ComputeFourPointBoundary();
    bool ComputeCircleBoundary();
    int BuildLinearPath(LinearDirection direction);
    int BuildBoundaryGrid();
    int BuildRadialGrid();
    int ExcludeBoxPoints(bool countOnly);
    int ExcludeCirclePoints(bool countOnly);
    void OnRemoveZone();
    void OnStandoffDistance();
    void OnOverTravelDistance();
    /// Zone teaches (boundary and radial dialogs); nothing before the boundary is taught.
    void OnTeachCircleZone();
    void OnTeachBoxZone();

    // Running the path.
    void OnExecute();
    /// The IP button while the scan waits for it.
    void OnIpButton();
    /// A touch of the running scan.
    void OnScanTouch();
    void OnPause();
    void OnRestart();
    void OnComplete();
    void OnClippingPlane();
    /// The point event that teaches the clipping plane (command 147).
    void OnClipPoint(const double machine[3]);
    void ShowClipPlane();

    /// Sends a touch of a teach command to the dialog (hit handler).
    void OnTeachTouch(int command);

    /// The prompt line (also the engine's).
    void ShowPrompt(unsigned stringId) override { CDialogDefault::ShowPrompt(stringId); }

    [[nodiscard]] const std::vector<Vec3>& Path() const { return m_path; }
    [[nodiscard]] ScanEngine& Engine() { return m_engine; }
    [[nodiscard]] int DialogCommand() const { return m_dialogCommand; }

    // The members the dialogs share; lengths in inches.
    bool m_taught = false;
    bool m_circleZoneMode = false;
    bool m_boxZoneMode = false;
    bool m_constantClearance = false;
    bool m_clipSet = false;
    double m_clipZ = -100000.0;      ///< machine Z
    double m_gridDistance = 0.1;
    LinearDirection m_linearDirection = LinearDirection::kNone;
    std::array<Vec3, 2> m_ends{};    ///< the linear scan's end points, PCS
    FourCornerArea m_boundary;       ///< the four-point boundary, PCS
    FourCornerArea m_boxZone;        ///< the four-corner exclusion zone, PCS; never the boundary
    Vec3 m_boundaryCentre;           ///< machine
    double m_boundaryRadius = 0.0;
    Vec3 m_zoneCentre;               ///< machine, at Z 0 of the PCS
    double m_zoneRadius = 0.0;
    double m_scanLevel = 0.0;        ///< PCS Z of the taught boundary
    double m_levelMachineZ = 0.0;    ///< machine Z of a point of the boundary at the scan level
    std::string m_standOffText;

protected:
    /// Refreshes the dialog's own controls after a change of the members.
    virtual void ShowMembers() {}
    /// The dialog's own controls into the members (grid distance and the like); a text
    /// that is not a number leaves its member as it was.
    virtual void TakeControls() {}
    /// Before a path is built or run: the dialog's number edits are blank or numbers, else
    /// the number message with the edit selected, and false.
    virtual bool ControlsAreNumbers() { return true; }
    /// The grid distance typed in the edit, inches; none for blank, 0 or less, or text that
    /// is not a number.
    [[nodiscard]] std::optional<double> TypedGrid(UINT edit) const;
    void ShowCloudSize(int count);
    [[nodiscard]] double UnitFactor() const;
    [[nodiscard]] Vec3 StandOffOffset() const;
    void EndTeach();

    ScanContext& m_ctx;
    std::vector<Vec3> m_path;        ///< the scan path, machine coordinates
    Vec3 m_offset;                   ///< from a path point to its stand-off position

private:
    // The engine's host.
    void RecordStandOff(Vec3 machine) override;
    void ShowEstimate(double completionSeconds) override;
    void ScanEnded() override;

    int m_dialogCommand;
    ScanEngine m_engine;
};
