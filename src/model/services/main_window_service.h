// The main window as the areas drive it: its title, the results list and the graphic window
// inside it, its menu, tool bars and layout, the feature profile viewer, and the commands it
// carries out. The shell implements it once over the main frame; tests fake it. What the
// program holds is the program document's.
#pragma once

class ent_tp;

class IMainWindowService {
public:
    virtual ~IMainWindowService() = default;
    /// The main window's title from the program path and the automatic-cycle mode.
    virtual void UpdateTitle() = 0;
    /// The results list shows the result lines of a record just stored; null is ignored.
    virtual void ShowFeatureResult(ent_tp* record) = 0;
    /// The results list refilled from the program; with onlyWhenShown, only if it is on screen.
    virtual void RebuildResultList(bool onlyWhenShown) = 0;

    // The views, each a no-op while its window does not exist.
    /// The graphic window builds its pictures of the program and the CAD model again.
    virtual void RefreshGraphics() = 0;
    /// The graphic window repaints what it has built.
    virtual void RedrawGraphics() = 0;
    /// The main window repaints.
    virtual void RedrawMainWindow() = 0;
    /// The main window lays out its bars and child windows again and repaints.
    virtual void ArrangeChildWindows() = 0;
    /// The main menu and keys back after a special mode (an insertion).
    virtual void RestoreMainMenu() = 0;
    /// The main window carries out the command once the current one has returned.
    virtual void PostCommand(unsigned commandId) = 0;
    /// The main window carries out the command before this call returns.
    virtual void SendCommand(unsigned commandId) = 0;
    /// Closes the feature profile viewer; true when one was open.
    virtual bool CloseProfiler() = 0;
    /// The tool bar (310 feature palette, 312 construction) loads the pictures of the mode
    /// in force (off-line, automatic direction).
    virtual void UpdateToolBarImages(unsigned barId) = 0;
};
