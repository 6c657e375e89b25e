// What the tool-bar set-up needs of the main frame: the visibility of its bars and strips,
// the motor-controls flag, the on-screen read-out and a fresh layout.
#pragma once

class CWnd;

/// The frame's bars the set-up switches, by their resource ids.
namespace toolbar_id {
inline constexpr unsigned kGraphic = 879;
inline constexpr unsigned kPcs = 308;
inline constexpr unsigned kFeature = 310;
inline constexpr unsigned kConstruction = 312;
inline constexpr unsigned kRun = 314;
inline constexpr unsigned kEdit = 316;
} // namespace toolbar_id

class IToolBarConfigHost {
public:
    virtual ~IToolBarConfigHost() = default;
    /// The parent of the dialog.
    virtual CWnd* DialogParent() = 0;
    [[nodiscard]] virtual bool IsToolBarVisible(unsigned barId) const = 0;
    virtual void ShowToolBar(unsigned barId, bool show) = 0;
    [[nodiscard]] virtual bool IsControllerStripVisible() const = 0;
    virtual void ShowControllerStrip(bool show) = 0;
    [[nodiscard]] virtual bool IsMotorControlsVisible() const = 0;
    /// The frame's motor-controls flag, then the bar shown or hidden by it.
    virtual void SetMotorControls(bool show) = 0;
    /// Lays the frame's children out again at the next paint.
    virtual void Relayout() = 0;
};
