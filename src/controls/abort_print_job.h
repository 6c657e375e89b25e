// The modeless "Abort Printing..." window (394): what is being printed and the stage the
// job has reached. Its Cancel asks the job to stop: the printer polls IsCancelled between
// pages and ends the job, so the button always does what it says.
#pragma once
#include "platform/ui/dialog.h"

#include <string>

class CAbortPrintJob : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kTemplate = 394;
    static constexpr UINT kLine1 = 5100;
    static constexpr UINT kLine2 = 5102;

    CAbortPrintJob();

    /// Creates the window over the parent (shown at once). False when it cannot be made.
    BOOL Create(CWnd* parent);
    /// The document being printed; shown at once.
    void SetLine1(const std::string& text);
    /// The stage of the job ("Starting Document...", "Starting Page..."); shown at once.
    void SetLine2(const std::string& text);
    /// The operator asked to stop; the printer ends the job at its next check.
    [[nodiscard]] bool IsCancelled() const { return m_cancelled; }
    /// Cancel: marks the job cancelled and disables the button; the printer closes the window.
    void OnCancel() override;

    std::string m_line1;
    std::string m_line2;

private:
    bool m_cancelled = false;
};
