// The read-outs as the program's settings see them: the on-screen read-out window and the
// large read-out bar, shown, hidden and kept in step with `g_droOn`. The read-outs area
// implements it; System Options, the tool-bar set-up and a new program take it.
#pragma once

class IReadoutDisplay {
public:
    virtual ~IReadoutDisplay() = default;
    /// Makes the on-screen read-out match `g_droOn`.
    virtual void SyncDroWindow() = 0;
    /// Switches the on-screen read-out on or off (`g_droOn` follows); always off with the
    /// large read-out option.
    virtual void ToggleOnScreenDro() = 0;
    /// Closes the on-screen read-out when it is open; true when it was.
    virtual bool CloseOnScreenReadout() = 0;
    [[nodiscard]] virtual bool IsLargeReadoutVisible() const = 0;
    /// Shows or hides the large read-out bar (nothing before the window exists).
    virtual void ShowLargeReadout(bool show) = 0;
};
