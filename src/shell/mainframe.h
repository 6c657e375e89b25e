// The main frame: the hub of the program that owns the current part program and carries
// the run and measuring state. A plain object, as the framework's window objects are: its
// window exists only once it is created, so the logic on it runs without any window.
// The methods of each area live in that area's mainframe_<area>.cpp.
#pragma once

class CJostrel;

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

    CJostrel* m_jostrel = nullptr;      ///< the controller control; none before creation
    int m_crossHatch = 0;
    bool m_reverseHitVector = false;
    bool m_mmController = false;        ///< the controller reports interface type 35
    int m_dccMachine = 0;               ///< the controller drives the axes
    bool m_motionRibbon = false;        ///< the motor controls are shown
};
