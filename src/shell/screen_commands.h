// The screen commands: the standard views, the out-of-tolerance whiskers, the jump to a
// feature in the results list, the large read-out's coordinates, the tool bars' context
// menus and the stylus pane. An area object of the main window; it reaches the window
// through its host.
#pragma once
#include "platform/ui/win_constants.h"

#include <memory>
#include <string>

class CGraphicWin;
class CResultWin;
class IMotionService;
class IRunProgress;
class IOperatorDialogs;
class IProgramDocument;

class IScreenCommandsHost {
public:
    virtual ~IScreenCommandsHost() = default;
    /// The child windows, while the main window exists; null otherwise.
    [[nodiscard]] virtual CGraphicWin* GetGraphicWin() = 0;
    [[nodiscard]] virtual CResultWin* GetResultWin() = 0;
    /// Asks the run to restart from a feature the operator names.
    virtual void PostRestartFromFeature() = 0;
    /// The feature bar's pictures after a jump.
    virtual void UpdateFeatureBarImages() = 0;
    /// The stylus pane of the status bar; nothing without a window.
    virtual void SetStylusPaneText(const std::string& text) = 0;
};

class ScreenCommands {
public:
    /// The services outlive the commands.
    ScreenCommands(std::unique_ptr<IScreenCommandsHost> host, IProgramDocument& document, IOperatorDialogs& dialogs,
                   IMotionService& motion, IRunProgress& run);
    ~ScreenCommands();
    ScreenCommands(const ScreenCommands&) = delete;
    ScreenCommands& operator=(const ScreenCommands&) = delete;

    /// The view code a view command gives after the current one (a second Top shows the
    /// reversed top, Isometric turns through 7 to 10); -1 for other commands.
    [[nodiscard]] static int NextViewCode(unsigned commandId, int current);
    /// The standard views and the out-of-tolerance whiskers (967) of the first record.
    /// FALSE, so that the command goes on to the other handlers.
    BOOL OnGraphicView(UINT commandId);
    /// 40223 asks for a feature number and scrolls the results list to its first line;
    /// 423, and 40223 during a run on a manual machine, restart the run from a feature.
    BOOL OnJumpToFeature(UINT commandId);
    /// The context menu of the tool bars: the large read-out's (744 with machine
    /// coordinates, else 745) in large read-out mode, else 321.
    [[nodiscard]] UINT ContextMenuForBars() const;
    /// Shows the bars' context menu for a right-button press on a control bar.
    void ShowBarContextMenu(const MSG* msg);
    /// The stylus pane's text: number and diameter of a ball tip, "No Stylus" without one.
    [[nodiscard]] std::string FormatActiveStylus() const;
    void UpdateStylusPane();

private:
    std::unique_ptr<IScreenCommandsHost> m_host;
    IProgramDocument& m_document;
    IOperatorDialogs& m_dialogs;
    IMotionService& m_motion;
    IRunProgress& m_run;
};
