// "IP Generation Control" (dialog 818): a small modeless window that switches the capture
// of interim motion points from the position reports on and off. It opens suspended.
#pragma once
#include "platform/ui/dialog.h"

class CAutoIpControl : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 818;
    static constexpr UINT kCapture = 5240;
    static constexpr UINT kSuspend = 5241;
    static constexpr UINT kStatus = 5147;

    /// `frame` gets the focus back after each button, so the operator's keys keep going
    /// there; may be null.
    explicit CAutoIpControl(CWnd* frame) : CDialog(IDD, frame), m_frame(frame) {}

    /// Creates the window without activating it; false when it could not be made.
    bool Open();
    BOOL OnInitDialog() override;
    /// Either button: capture on when it was off and off when it was on (option bit 22).
    void OnToggle();
    /// Esc and the close box: the window goes, and capture with it, as when the command
    /// closes it.
    void OnCancel() override;
    [[nodiscard]] bool IsCapturing() const { return m_capture; }

private:
    void ShowState();

    CWnd* m_frame;
    bool m_capture = false;
};
