// What the CAD area asks of the program around it besides the shared services: the graphic
// window's selection and model display, the busy message, the accelerators and bars, the run.
// The shell implements it over the main frame; tests script one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ent_tp;

class ICadHost {
public:
    virtual ~ICadHost() = default;

    /// During a run: the stored feature's settings into the new one.
    virtual void CopyRunFeatureSettings(ent_tp* feature) = 0;

    /// The graphic window's selected pick ids.
    [[nodiscard]] virtual std::vector<std::uint32_t> GetSelectedPickIds() = 0;
    /// The model changed (loaded, moved, dropped): rebuild its display, fitting the view
    /// to it when asked.
    virtual void CadModelChanged(bool fitView) = 0;
    /// The graphic window's progress caption; empty resets it.
    virtual void SetGraphicCaption(const std::string& text) = 0;
    /// The modeless two-line message box shown while a file is read; empty line 2 keeps it.
    virtual void ShowBusyMessage(const std::string& line1, const std::string& line2) = 0;
    virtual void CloseBusyMessage() = 0;
    /// While a file is read: the busy box's bar shows the share done (0 to 100) and the
    /// window stays responsive; false once the operator asked to stop the read.
    [[nodiscard]] virtual bool ShowImportProgress(int percent) = 0;

    /// Replaces the main window's accelerator table (101 on-line, 257 off-line).
    virtual void UseAccelerators(unsigned tableId) = 0;
    /// Shows the mode the format word holds now (off-line or on-line): the feature palette
    /// and construction bar pictures, the window laid out again and repainted, the status
    /// strip's mode.
    virtual void ShowOfflineMode() = 0;
};
