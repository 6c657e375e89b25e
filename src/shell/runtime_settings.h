// The run-time settings: the system, probe-system, compensation and DCC entries of the
// application profile moved into the program-wide globals and the frame's machine fields
// and back, and the non-linear compensation tables read from "Lerror.DAT".
#pragma once
#include <memory>

class IRuntimeSettingsHost;

class IMotionService;
class IProgramDocument;
class IRunProgress;
struct MeasuringContext;

class RuntimeSettings {
public:
    /// The motion and run services, the document and the measuring codes outlive the settings.
    RuntimeSettings(std::unique_ptr<IRuntimeSettingsHost> host, IMotionService& motion, IRunProgress& run,
                    IProgramDocument& document, MeasuringContext& measuring);
    ~RuntimeSettings();
    RuntimeSettings(const RuntimeSettings&) = delete;
    RuntimeSettings& operator=(const RuntimeSettings&) = delete;

    /// "SYSTEM SETTINGS", the laser entries of "PROBE SYSTEM", the presets, and the
    /// interface-type rule for automatic direction sensing.
    void LoadSystemSettings();
    /// The stylus-rack state of "PROBE SYSTEM".
    void LoadProbeRackSettings();
    /// The axis scale factors of "COMP SETTINGS", then the non-linear table.
    void LoadCompSettings();
    /// "DCC Settings".
    void LoadDccSettings();
    /// Empties and refills the X, Y and Z compensation tables from "Lerror.DAT"; an axis
    /// with a damaged value is reported and left uncompensated.
    void LoadNonLinearComp();
    /// The savers return false when the profile could not be written.
    [[nodiscard]] bool SaveSystemSettings();
    [[nodiscard]] bool SaveProbeSystemSettings();
    [[nodiscard]] bool SaveCompSettings();
    [[nodiscard]] bool SaveDccSettings();

private:
    std::unique_ptr<IRuntimeSettingsHost> m_host;
    IMotionService& m_motion;
    IRunProgress& m_run;
    IProgramDocument& m_document;
    MeasuringContext& m_measuring;
};
