// The self-closing message box: two lines of text and a progress bar in a small window
// that takes no input and no focus. It stays until its owner closes it, or closes itself
// after about five seconds while its bar fills. At most one exists, `g_genMsgBox`.
#pragma once
#include "platform/ui/dialog.h"
#include "platform/ui/progress_ctrl.h"

#include <string>

class CGenMsgBox : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    /// Control ids of the template "GenMsgBox".
    static constexpr UINT kLine1 = 2170;
    static constexpr UINT kLine2 = 2171;
    static constexpr UINT kProgress = 5397;
    /// The timer of the auto close, its first delay and its step, and the count at which
    /// the box closes (milliseconds of the schedule).
    static constexpr UINT_PTR kCloseTimer = 2;
    static constexpr UINT kFirstTickMs = 100;
    static constexpr UINT kTickMs = 50;
    static constexpr double kCloseAtMs = 5000.0;

    CGenMsgBox();
    ~CGenMsgBox() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    /// Line 1 and line 2 from the string table (id 0: empty), the bar from 0 to 5000, a
    /// beep (8000 Hz, 100 ms) when asked, and with autoClose the timer that closes the box.
    void Start(UINT textId1, UINT textId2, BOOL beep, BOOL autoClose);
    /// Line 1 from the string table unless the id is 0; line 2 always.
    void SetTextById(UINT textId, const std::string& text);
    /// Line 1 unless the text is empty; line 2 always.
    void SetText(const std::string& text1, const std::string& text2);
    /// Stops the timer; when this is the open box, destroys its window and lets
    /// `g_genMsgBox` go. The object itself is freed later, never inside its own message.
    void Close();

    void OnTimer(UINT_PTR id);

    [[nodiscard]] double GetElapsed() const { return m_elapsed; }
    [[nodiscard]] int GetProgress() const { return m_progress.GetSafeHwnd() ? m_progress.GetPos() : 0; }

    double m_elapsed = 0.0; ///< milliseconds of the auto-close schedule

private:
    CProgressCtrl m_progress;
};

/// The open box, or null.
extern CGenMsgBox* g_genMsgBox;
