// "Polyline ~ Radial Scanning Parameters" (dialog 4063): a row of points along a circular
// arc, taught by three touches. The teach builds the scan's own coordinate system (table
// slot 404) from the plane of the touches; OK turns the nominal arc into a scanned-points
// feature, Execute probes the arc on a DCC machine.
#pragma once
#include "controls/dialog_default.h"
#include "model/vec3.h"
#include "scanning/radius_scan_plan.h"
#include "scanning/scan_context.h"
#include "scanning/scan_frame.h"

#include <string>
#include <vector>

class CRadiusScan : public CDialogDefault {
public:
    static constexpr UINT IDD = 4063;
    static constexpr int kTeachCommand = 578;
    static constexpr int kScanCommand = 585;
    static constexpr short kScanPcs = 404;
    static constexpr UINT kTeach = 25;
    static constexpr UINT kExecute = 28;
    static constexpr UINT kDirection = 5701;
    static constexpr UINT kRadiusText = 5307;
    static constexpr UINT kByCount = 5021;
    static constexpr UINT kByDistance = 5022;
    static constexpr UINT kHitsText = 5146;
    static constexpr UINT kPrompt = 5147;
    static constexpr UINT kHitsLabel = 5096;
    static constexpr UINT kStartText = 5240;
    static constexpr UINT kStopText = 5241;
    static constexpr UINT kStandOffText = 1006;
    static constexpr UINT kClockwise = 5083;
    static constexpr UINT kCounterClockwise = 5084;

    explicit CRadiusScan(ScanContext& context);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

    void OnSettingsChanged();
    void OnTeach();
    void OnExecute();
    /// The three touches of the teach are in: the arc, its sweep and the scan's frame.
    /// False (message 1300) when they make no arc.
    bool OnTeachCaptured();
    /// The probed arc is in: the scanned-points feature (code 585).
    void OnScanCaptured();
    /// Execute's probing of the arc is under way (no run).
    [[nodiscard]] bool IsProbing() const { return m_probing; }
    /// Continue after a drive error stopped the probing: back to the stand-off of the point
    /// under way, then its touch and the rest; a missed point (1) is passed over. False
    /// when no probing is under way.
    bool ResumeAfterError(bool pointMissed);
    /// The machine was stopped for good (the drive error's Abort, Esc, Motor Controls'
    /// Abort): the feature from the points taken, none when there are none, and the
    /// machine back in joystick mode. False when no probing is under way.
    bool EndProbing();
    /// Writes the settings unless the dialog closed by Cancel.
    void SaveSettings();

    // Members; lengths in inches, angles in degrees.
    bool m_saveOnClose = true;
    bool m_taught = false;
    bool m_execute = false;
    bool m_directionChosen = false;
    int m_directionIndex = 0;   ///< 0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z
    int m_method = 0;           ///< 0 number of hits, 1 distance between hits
    int m_previousMethod = 0;
    int m_rotation = 0;         ///< 0 clockwise, 1 counter-clockwise
    int m_hitCount = 10;
    double m_hitDistance = 0.04;
    double m_standOff = 0.0;
    double m_radius = 0.0;
    double m_startSweep = 0.0;
    double m_stopSweep = 0.0;
    double m_surfaceLevel = 0.0; ///< the arc's fixed coordinate in the scan frame: on the surface
    Vec3 m_normal;               ///< out of the material, machine
    ScanFrame m_frame;           ///< table slot 404
    std::string m_hitsText;
    std::string m_startText;
    std::string m_stopText;
    std::string m_standOffText;
    std::string m_radiusText;

private:
    void TakeControls();
    void ShowMembers();
    [[nodiscard]] double UnitFactor() const;
    [[nodiscard]] char DirectionCode() const;
    void SetupScanPcs(Vec3 point, Vec3 normal);
    /// The moves of planned points [first, end) to the controller.
    void SendPoints(std::size_t first);
    /// Leaves in the recorded path only the points that were touched.
    void TrimRecordedPath();

    /// One planned point of Execute's probing, machine coordinates with the tip offset.
    struct PlannedPoint {
        Vec3 touch;
        Vec3 standOff;
        bool passedOver = false;
    };
    std::vector<PlannedPoint> m_planned;
    std::size_t m_pathBase = 0;  ///< where the scan's records start in the recorded path
    bool m_probing = false;

    ScanContext& m_ctx;
};
