// The modal "Profile Band" settings of scanned data: band limits, whisker length,
// control tolerance, clipping and six reporting switches. For now a plain object whose
// showing goes through a replaceable driver; the window arrives with the dialog layer.
#pragma once

class CProfileBand {
public:
    /// Everything 0 and off.
    CProfileBand() = default;

    /// The band limits and whisker length in display units; call before DoModal.
    void SetBandValues(double upper, double lower, double whiskerLength);
    [[nodiscard]] double GetUpperBand() const { return upperBand; }
    [[nodiscard]] double GetLowerBand() const { return lowerBand; }
    [[nodiscard]] double GetWhiskerLength() const { return whiskerLength; }

    /// Shows the dialog modally through the installed driver: 1 (OK) when the operator
    /// confirmed, 2 (Cancel) otherwise and when no driver is installed. On OK the
    /// settings are written to the profile (SaveSettings); Cancel writes nothing.
    int DoModal();

    /// Writes section "TOLERANCE": the bands (in inches) and whisker length, the
    /// control tolerance, clipping and the six switches. False when a write was refused.
    bool SaveSettings() const;

    /// Runs the dialog for DoModal and returns its result.
    using ModalDriver = int (*)(CProfileBand& dialog);
    /// Installs the driver and returns the one it replaces.
    static ModalDriver SetModalDriver(ModalDriver driver);

    double upperBand = 0.0;         ///< display units
    double lowerBand = 0.0;         ///< display units
    double whiskerLength = 0.0;     ///< percent
    double controlTolerance = 0.0;  ///< fraction (0.7 = 70 %)
    double clipping = 0.0;          ///< fraction (5.0 = 500 %)
    bool reportVectorPoints = false;
    bool showWhiskers = false;
    bool showDisks = false;
    bool useClipping = false;
    bool displayAnalysis = false;
    bool displayOnlyOot = false;
};

/// Makes the attribute bag edit profile bands through this dialog (CDataArray::
/// EditProfileBand). Called once at start-up.
void InstallProfileBandEditor();
