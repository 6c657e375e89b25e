// What the CAD area asks of the program around it: the part program and its results, the
// file dialogs of the main window, the graphic window's selection and redraw, the run.
// The shell implements it over the main frame; tests script one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CWnd;
class FeatureStore;
class ent_tp;

class ICadHost {
public:
    virtual ~ICadHost() = default;

    /// Parent of the area's dialogs; may be null.
    [[nodiscard]] virtual CWnd* GetMainWindow() = 0;
    /// The part program and its feature creators.
    [[nodiscard]] virtual FeatureStore& GetStore() = 0;
    /// The main window's common file dialog for IGES files; false when cancelled.
    [[nodiscard]] virtual bool PromptIgesFile(bool open, std::string& path) = 0;
    /// Records a program step (code, value, text) and returns it; null when refused.
    virtual ent_tp* AddProgramStep(int code, double value, const std::string& text) = 0;
    /// Appends the feature's result lines to the results list.
    virtual void ShowFeatureResult(ent_tp* feature) = 0;
    virtual void SaveRecoveryCopy() = 0;
    /// During a run: the next run step after a finished feature or step.
    virtual void AdvanceAfterFeature() = 0;
    /// During a run: the stored feature's settings into the new one.
    virtual void CopyRunFeatureSettings(ent_tp* feature) = 0;
    virtual void SetCurrentCommand(int command) = 0;

    /// The graphic window's selected pick ids.
    [[nodiscard]] virtual std::vector<std::uint32_t> GetSelectedPickIds() = 0;
    /// The model changed (loaded, moved, dropped): rebuild its display, fitting the view
    /// to it when asked.
    virtual void CadModelChanged(bool fitView) = 0;
    /// Redraws the graphic window (features and model).
    virtual void RefreshGraphics() = 0;
    /// The graphic window's progress caption; empty resets it.
    virtual void SetGraphicCaption(const std::string& text) = 0;
    /// The modeless two-line message box shown while a file is read; empty line 2 keeps it.
    virtual void ShowBusyMessage(const std::string& line1, const std::string& line2) = 0;
    virtual void CloseBusyMessage() = 0;

    /// Replaces the main window's accelerator table (101 on-line, 257 off-line).
    virtual void UseAccelerators(unsigned tableId) = 0;
    /// Reloads the feature palette and construction bar pictures of the mode the format
    /// word holds now (off-line or on-line), lays the window out again and repaints it.
    virtual void UpdateToolBarImages() = 0;

    /// The open part program's file name with extension; empty when unsaved.
    [[nodiscard]] virtual std::string GetProgramFileName() = 0;
};
