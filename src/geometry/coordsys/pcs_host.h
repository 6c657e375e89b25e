// What the coordinate-system commands ask of the program around them besides the shared
// services: the main window's command state, the results list, the graphic window and
// the controller's joystick. The shell implements it over the main frame; tests
// script one.
#pragma once
#include <vector>

class CWnd;
class ent_tp;

class IPcsHost {
public:
    virtual ~IPcsHost() = default;

    /// The command of the last step shown in the results list.
    [[nodiscard]] virtual int GetPreviousCommand() = 0;
    /// Lists the step in the results list; the current command becomes the previous one.
    virtual void ShowStep(ent_tp* step) = 0;
    /// Invalidates the main window and zooms the graphic window to fit.
    virtual void RedrawAndZoom() = 0;
    /// The features the operator selected in the results list or the 3-D view, in the
    /// list's order; empty when none is selected.
    [[nodiscard]] virtual std::vector<ent_tp*> GetSelectedFeatures() = 0;
    /// The rows (nine doubles) the joystick moves along.
    virtual void SetJoystickMatrix(const double rows[9]) = 0;
    /// The PCS serial the graphic window shows alone; -1 all.
    [[nodiscard]] virtual int GetPcsLayerFilter() = 0;
    /// Shows the PCS serial alone (-1 all) in the graphic window and redraws it.
    virtual void ShowPcsLayer(int serial) = 0;
    /// A new, empty scanned cloud in the current PCS as the program's last feature; null
    /// when none could be made.
    virtual ent_tp* CreateScanCloud() = 0;
    /// The point of a CAD pick as a CAD-pick step stores it (the face or curve's pick name
    /// and which of its preview points, 1 or 2), machine inches; false when no CAD model is
    /// loaded or the model has no such entity or point.
    [[nodiscard]] virtual bool RepickCadPoint(double entity, double previewNumber, double point[3]) = 0;
    /// The window's position kept in "Settings" under the key.
    virtual void RestorePlacement(CWnd& window, const char* key) = 0;
    virtual void SavePlacement(CWnd& window, const char* key) = 0;
};
