// The main frame: the hub of the program that owns the current part program and carries
// the run and measuring state. A plain object, as the framework's window objects are: its
// window exists only once it is created, so the logic on it runs without any window.
// The methods of each area live in that area's mainframe_<area>.cpp.
#pragma once

class CJostrel;
class CObList;

class CMainFrame {
public:
    CMainFrame() = default;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Run-time settings from and to the application profile (mainframe_settings.cpp).
    /// "SYSTEM SETTINGS", the laser entries of "PROBE SYSTEM", the presets, and the
    /// interface-type rule for automatic direction sensing.
    void LoadSystemSettings();
    /// The stylus-rack state of "PROBE SYSTEM".
    void LoadProbeRackSettings();
    /// The axis scale factors of "COMP SETTINGS", then the non-linear table.
    void LoadCompSettings();
    /// "DCC Settings".
    void LoadDccSettings();
    /// Empties and refills the X, Y and Z compensation tables from "Lerror.DAT".
    void LoadNonLinearComp();
    /// The savers return false when the profile could not be written.
    bool SaveSystemSettings();
    bool SaveProbeSystemSettings();
    bool SaveCompSettings();
    bool SaveDccSettings();

    // Fits of hit lists (geometry/fit/mainframe_fit.cpp). Inches; hits in machine coordinates.
    /// Circle in the PCS plane of least spread of the hits (g_currentPcs); centre in machine
    /// coordinates. 1 with `g_planeCode` set to the plane ('2', '4', '6'); -1 for a null list
    /// or 2 hits or fewer; 0 when the fit finds no circle. Outputs change only on 1.
    int FitCircle(const CObList* hits, double& radius, double centre[3]);
    /// Line through the hits of `g_hitList` in the PCS plane of the code; end points in the
    /// PCS. 0.0 for 2 hits, else the hits' spread along the plane's normal axis; 999.0,
    /// outputs unchanged, without 2 hits or with code 0.
    double FitLine2D(double start[3], double end[3], char planeCode);
    /// Plane of `g_hitList` (machine coordinates): unit normal with Z up, the foot of the
    /// perpendicular from the origin, the sum of squared distances and, when asked, the
    /// flatness (largest minus smallest distance). Subtype 515 (516) moves the point to the
    /// highest (lowest) hit. 0 without 3 hits (4 with option bit 28) unless code is 'E'.
    int FitHitPlane(double normal[3], double point[3], double& sumSquares, char code, int subtype,
                    double* flatness = nullptr);
    /// Cylinder of the hits: 0, or -1 (outputs unchanged) for a null list, 5 hits or fewer
    /// or a failed fit. Axis point nearest the hits' centroid, unit direction from the first
    /// hits towards the last, length along the axis, form error.
    int FitCylinder(const CObList* hits, double& diameter, double axisPoint[3], double direction[3],
                    double& length, double& formError);
    /// Cone of the hits: 0, or -1 (outputs unchanged) for a null list, 6 hits or fewer, a
    /// failed fit or no slope. Included angle in radians; the axis points level with the
    /// lowest and highest hit along the direction.
    int FitCone(const CObList* hits, double& includedAngle, double apex[3], double direction[3], double lowest[3],
                double highest[3], double& length, double& formError);

    // Feature computations (machine/measure/mainframe_compute.cpp).
    /// Largest minus smallest distance of the hits (hit_tp) from the centre (machine
    /// coordinates): in space for code '9'; otherwise in PCS pcs with '2' dropping Z, '4' Y
    /// and '6' X. 0 for a null or empty list.
    double RadialFormError(const double centre[3], const CObList* points, char code, short pcs);
    /// Turns a plane normal (machine coordinates) out of the material, against the probing
    /// direction `g_probeDirection` along its dominant axis in the current PCS; a probing
    /// direction of another axis becomes that axis' default ('6', '9' or '2').
    void OrientPlaneNormal(double normal[3]);

    CJostrel* m_jostrel = nullptr;      ///< the controller control; none before creation
    int m_crossHatch = 0;
    bool m_reverseHitVector = false;
    bool m_mmController = false;        ///< the controller reports interface type 35
    int m_dccMachine = 0;               ///< the controller drives the axes
    bool m_motionRibbon = false;        ///< the motor controls are shown
};
