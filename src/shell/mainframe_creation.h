// The main window's creation, step by step in the order OnCreate takes them: the status
// bar, the child windows, the machine's controls on the device clock, the control bars,
// and the areas with what ties them to the run, the results list and each other. Each step
// takes the frame and its window parts; a step that returns false ends the creation.
// Shell-internal.
#pragma once

class CMainFrame;
class IMotionService;
struct CMainFrameParts;

/// The profile section that keeps the bars' state: loaded at creation, saved when the window closes.
inline constexpr const char* kFrameBarState = "Default Menu Settings";

/// The message pane, the stylus and selection panes and the key indicators.
[[nodiscard]] bool CreateFrameStatusBar(CMainFrame& frame, CMainFrameParts& parts);
/// The status strip, the results list with its border, and the graphic window; the
/// layout places them.
void CreateFrameChildWindows(CMainFrame& frame, CMainFrameParts& parts);
/// The device clock, the controller and the head on it, the run-time settings, the
/// simulator's part and laser, and the tracking control.
[[nodiscard]] bool CreateMachineControls(CMainFrame& frame, CMainFrameParts& parts);
/// The head indexes once forth and back, so that it reports where it stands.
void IndexHeadOnce(IMotionService& motion);
/// Num Lock on; Caps Lock, Scroll Lock and Insert off.
void SetStartupKeyToggles();
/// The large read-out, the motor controls and the tool bars, docked and shown as the
/// profile keeps them; the window's place.
[[nodiscard]] bool CreateFrameControlBars(CMainFrame& frame, CMainFrameParts& parts);
/// The areas the frame routes commands to, in routing order, with the links between them.
void CreateFrameAreas(CMainFrame& frame, CMainFrameParts& parts);
